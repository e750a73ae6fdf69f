/*
 * Checks the yield and posting helpers. ProcessMessages calls a global hook with its context
 * pointer. The throttled hook pumps the Qt event loop on the first call and then at most once per
 * interval. TManualPoster queues closures until Pump, and TQueuedPoster delivers them through the
 * event loop of a receiver object. The hook is global, so each test that sets one resets it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <thread>

#include "ManualPoster.h"
#include "PostedMessage.h"
#include "UiYield.h"

using namespace Rovcore;

TEST(UiYield, HookSeesEveryCallWithItsContext) {
  int calls = 0;
  SetYieldHook([](void *ctx) { ++*static_cast<int *>(ctx); }, &calls);
  for (int i = 0; i < 5; ++i) ProcessMessages();
  EXPECT_EQ(calls, 5);
  ResetYieldHook();
  // After ResetYieldHook the counting hook is gone, so the count stays at 5.
  ProcessMessages();  // the default does nothing
  EXPECT_EQ(calls, 5);
}

TEST(UiYield, ThrottledHookRunsQueuedWorkWithinTheInterval) {
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  InstallThrottledEventLoopYield(5);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!ran && std::chrono::steady_clock::now() < deadline) ProcessMessages();
  ResetYieldHook();
  EXPECT_TRUE(ran);
}

TEST(UiYield, ThrottledHookSkipsTheEventLoopBetweenTicks) {
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  InstallThrottledEventLoopYield(1000);
  ProcessMessages();  // the first call pumps at once
  int ran = 0;
  QTimer::singleShot(0, [&] { ++ran; });
  // All 1000 calls come well within the 1000 interval after the first pump, so the zero-delay
  // timer never fires.
  for (int i = 0; i < 1000; ++i) ProcessMessages();
  EXPECT_EQ(ran, 0);  // no tick yet, so queued work waits
  ResetYieldHook();
}

TEST(PostedMessage, ManualPosterRunsLaterInOrder) {
  TManualPoster poster;
  std::string log;
  poster.Post([&] {
    log += "a";
    poster.Post([&] { log += "c"; });
  });
  poster.Post([&] { log += "b"; });
  EXPECT_EQ(log, "");
  // Pending counts only a and b, because c is queued while a runs.
  EXPECT_EQ(poster.Pending(), 2);
  // Pump also runs closures posted during the pump and returns the total, 3.
  EXPECT_EQ(poster.Pump(), 3);
  EXPECT_EQ(log, "abc");
}

TEST(PostedMessage, QueuedPosterRunsFromTheEventLoopAndDropsForAGoneReceiver) {
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  int ran = 0;
  auto *receiver = new QObject;
  TQueuedPoster poster(receiver);
  poster.Post([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, 1);
  poster.Post([&] { ++ran; });
  // Deleting the receiver drops the closure already posted, and a closure posted afterwards never
  // runs either.
  delete receiver;
  QCoreApplication::processEvents();
  poster.Post([&] { ++ran; });
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, 1);
}
