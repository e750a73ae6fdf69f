#pragma once

// The main window as the settings store sees it, for measurements and fault
// drivers that watch the files and not the window: the records and the main
// window's place are plain fields, everything else is answered with nothing.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include "ProjFile.h"

class TQuietProjFileHost : public IProjFileHost {
 public:
  TPlaySettings GetPlaySettings() const override { return Play; }
  void SetPlaySettings(const TPlaySettings &) override {}
  TVisualSettings GetVisualSettings() const override { return Visual; }
  void SetVisualSettins(const TVisualSettings &) override {}
  TTestSettings GetTestSettings() const override { return Test; }
  void SetTestSettings(const TTestSettings &) override {}
  TCustomBetSystem *BetSystem() const override { return nullptr; }
  bool SimulatorShowing() const override { return false; }
  bool IsBetSystemItem(const QString &) const override { return false; }
  void RedrawHistoryPicker() override {}
  void RedrawForecastTable() override {}
  void SetHistFileItems(const QStringList &) override {}
  void SelectHistFile(int32_t) override {}
  void SetBetSystemItems(const QStringList &) override {}
  void SetPaymentTypeItems(const QStringList &) override {}
  void btnHistReloadClick() override {}
  void ShowSettingsFileName(const QString &) override {}
  TWndPlacement MainWndPlacement() const override { return Main; }
  void SetMainWndMaximized() override {}
  void SetMainWndBounds(const TWndBounds &) override {}
  bool PlayWndPlacement(TWndPlacement &) const override { return false; }
  void SetPlayWndBounds(const TWndBounds &) override {}
  QList<QRect> AvailableScreens() const override { return {Screen}; }
  bool ExecuteFileDialog(const TFileDialogOptions &, QString &) override { return false; }
  void ShowWarning(const QString &) override {}

 protected:
  TPlaySettings Play;
  TVisualSettings Visual;
  TTestSettings Test;
  TWndPlacement Main;
  QRect Screen{0, 0, 1280, 1024};
};
