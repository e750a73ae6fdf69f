#pragma once

// Shared by the main window's tests: one application object per test program, a
// program folder of its own for each test, and the log that the test plug-ins
// write into the application object.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <initializer_list>
#include <memory>

#include "ProgramFolder.h"

#if defined(ROVANTA_TEST_PROGRAM_APPLICATION)
// Tests of the start-up, the help requests and the error display need the
// program's own application object.
#include "RovantaApplication.h"
using TTestApplication = TRovantaApplication;
#elif defined(QT_WIDGETS_LIB)
#include <QApplication>
using TTestApplication = QApplication;
#else
using TTestApplication = QCoreApplication;
#endif

// One application object for the whole test program, made before the first test
// and destroyed after the last, so that what it holds (fonts among them) is
// released before the program ends.
class TApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "rovanta_ui_test";
    static char *argv[] = {name, nullptr};
    FApp = std::make_unique<TTestApplication>(argc, argv);
  }
  void TearDown() override { FApp.reset(); }

 private:
  std::unique_ptr<TTestApplication> FApp;
};
inline ::testing::Environment *const ApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

inline void EnsureApplication() { ASSERT_NE(QCoreApplication::instance(), nullptr); }

// What the test plug-ins saw, "<name>:<event>;" in order.
inline QString TestLog() { return qApp->property("testbs.log").toString(); }
inline void ClearTestLog() { qApp->setProperty("testbs.log", QString()); }

// A temporary program folder with a "BetSystems" folder, in effect while it lives.
class TTestProgramFolder {
 public:
  explicit TTestProgramFolder(std::initializer_list<const char *> Plugins = {}) : FOverride(FDir.path()) {
    QDir(FDir.path()).mkpath(QStringLiteral("BetSystems"));
    for (const char *name : Plugins) AddPlugin(name);
  }
  QString BetSystems() const { return FDir.path() + QStringLiteral("/BetSystems/"); }
  // A copy of the built test plug-in Name as "<As>.rbs".
  bool AddPlugin(const QString &Name, QString As = QString()) {
    if (As.isEmpty()) As = Name;
    return QFile::copy(QStringLiteral(TEST_BS_DIR "/") + Name + QStringLiteral(".rbs"),
                       BetSystems() + As + QStringLiteral(".rbs"));
  }
  bool AddFile(const QString &FileName, const QByteArray &Content) {
    QFile f(BetSystems() + FileName);
    return f.open(QIODevice::WriteOnly) && f.write(Content) == Content.size();
  }
  bool AddFolder(const QString &Name) { return QDir(BetSystems()).mkpath(Name); }

 private:
  QTemporaryDir FDir;
  TProgramFolderOverride FOverride;
};
