#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <initializer_list>
#include <vector>

#include "CustomBetSystem.h"
#include "NumberFormat.h"
#include "NumericEdit.h"
#include "StepsGrid.h"
#include "WindowControls.h"

// The widgets need one application object for the whole test program; it is made
// before the first test and deleted after the last, so that Qt releases its fonts.
class TApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { EnsureApplication(); }
  void TearDown() override { delete QApplication::instance(); }

  static void EnsureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char arg0[] = "test_progression";
    static char *argv[] = {arg0, nullptr};
    new QApplication(argc, argv);
    // What loading the plug-in library does first.
    Rovcore::SetDecimalSeparator(QLatin1Char('.'));
  }
};

inline void EnsureApplication() { TApplicationEnvironment::EnsureApplication(); }

// The settings frame's steps grid and step-count edit, found by their names.
inline TStepsGrid *StepsGrid(const QObject *Frame) { return Control<TStepsGrid>(Frame, "grdSteps"); }
inline TNumericEdit *StepsEdit(const QObject *Frame) { return Control<TNumericEdit>(Frame, "edtProgrSteps"); }

inline TTableMask MaskOf(std::initializer_list<int> Numbers) {
  TTableMask m;
  for (int n : Numbers) m.Include(n);
  return m;
}

inline TTableMask AllNumbers() {
  TTableMask m;
  for (int n = 0; n <= 36; ++n) m.Include(n);
  return m;
}

inline QByteArray ReadAll(const QString &Path) {
  QFile f(Path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

inline bool WriteAll(const QString &Path, const QByteArray &Bytes) {
  QFile f(Path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(Bytes) == Bytes.size();
}

inline QString DataFile(const char *Name) {
  return QStringLiteral(ROVANTA_TEST_DATA "/progression/") + QString::fromUtf8(Name);
}
