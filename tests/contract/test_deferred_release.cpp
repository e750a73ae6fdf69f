#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DeferredRelease.h"

using namespace Rovcore;

namespace {

// Each case: calls nested Depth deep and the depths at which releases are asked
// for (0: outside any call), shallowest first, so that they are asked in order.
struct TReleaseCase {
  const char *Name;
  int Depth;
  std::vector<int> AskedAt;
};

}  // namespace

TEST(DeferredRelease, RunsAtOnceOutsideAnyCallAndAfterTheOutermostCallOtherwise) {
  const TReleaseCase cases[] = {
      {"outside any call", 0, {0}},
      {"inside one call", 1, {1}},
      {"inside nested calls, innermost", 3, {3}},
      {"inside nested calls, outermost", 3, {1}},
      {"twice in one call", 1, {1, 1}},
      {"twice at different depths", 3, {2, 3}},
  };
  for (const TReleaseCase &c : cases) {
    TDeferredRelease release;
    std::string ran;
    // Enters calls down to Depth, asking at each level for the releases of that
    // level; after each level's return, checks what has run.
    std::function<void(int)> enter = [&](int Level) {
      for (size_t k = 0; k < c.AskedAt.size(); ++k) {
        if (c.AskedAt[k] != Level) continue;
        const bool now = release.Release([&ran, k] { ran += char('a' + k); });
        EXPECT_EQ(now, Level == 0) << c.Name;
        EXPECT_EQ(release.IsPending(), Level > 0) << c.Name;
      }
      if (Level == c.Depth) return;
      {
        const TDeferredRelease::TCall call(release);
        EXPECT_EQ(release.Depth(), Level + 1) << c.Name;
        enter(Level + 1);
      }
      // Every release waits for the outermost call, however deep it was asked.
      if (Level > 0) {
        EXPECT_EQ(ran, "") << c.Name << " at " << Level;
      }
    };
    enter(0);
    std::string all;
    for (size_t k = 0; k < c.AskedAt.size(); ++k) all += char('a' + k);
    EXPECT_EQ(ran, all) << c.Name;  // each once, in the order asked
    EXPECT_FALSE(release.IsPending()) << c.Name;
    EXPECT_FALSE(release.InCall()) << c.Name;
  }
}

// The usual use: an object that owns the helper is freed by the release that
// its own outermost call runs.
TEST(DeferredRelease, TheReleaseMayDestroyItsOwner) {
  struct TOwner {
    TDeferredRelease Release;
    bool *Destroyed;
    ~TOwner() { *Destroyed = true; }
  };
  bool destroyed = false;
  auto *owner = new TOwner{{}, &destroyed};
  {
    const TDeferredRelease::TCall call(owner->Release);
    owner->Release.Release([owner] { delete owner; });
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);
}

// The helper serves again once a release has run; a release asked for by a
// running release (no call on the stack any more) runs at once.
TEST(DeferredRelease, ServesAgainAfterARelease) {
  TDeferredRelease release;
  int first = 0, second = 0, inner = 0;
  {
    const TDeferredRelease::TCall call(release);
    release.Release([&] {
      ++first;
      EXPECT_TRUE(release.Release([&] { ++inner; }));
    });
  }
  EXPECT_EQ(first, 1);
  EXPECT_EQ(inner, 1);
  {
    const TDeferredRelease::TCall call(release);
    release.Release([&] { ++second; });
    EXPECT_EQ(second, 0);
  }
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 1);
}
