#pragma once

// What the simulator window reads of the main window's settings pages. The pages
// are the only store of the current settings, so the simulator asks them each time
// rather than keeping copies. The main window implements it.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "SettingsRecords.h"

class TCustomBetSystem;

// One line of a settings group: the caption of the label beside a control (its
// two leading blanks included) and what the control shows.
struct TParamLine {
  QString Caption;
  QString Value;
  bool operator==(const TParamLine &) const = default;
};

// A group panel of the page "General Settings": its caption and its lines.
struct TParamGroup {
  QString Caption;
  QList<TParamLine> Lines;
  bool operator==(const TParamGroup &) const = default;
};

// The rows of the page "Test Settings" that the simulator copies.
struct TTestSettingsView {
  int32_t SpinsInTest = 0;
  QString SpinsInTestCaption;
  QString BetSystem;
  QString BetSystemCaption;
  QStringList PaymentTypes;
  int32_t PaymentTypeIndex = -1;
};

class ISettingsSource {
 public:
  virtual ~ISettingsSource() = default;

  virtual TPlaySettings GetPlaySettings() const = 0;
  virtual TTestSettings GetTestSettings() const = 0;
  // The loaded bet system, null when none is loaded.
  virtual TCustomBetSystem *BetSystem() const = 0;

  // The three groups of "General Settings" in page order, their lines in row order:
  // numbers as plain decimal integers, the history source and the protection level
  // as shown, the check box as "True" or "False", and last the sorting group's
  // caption (with two blanks put before it, like the labels) with the selected
  // item's text.
  virtual QList<TParamGroup> ForecastParams() const = 0;
  virtual TTestSettingsView TestSettingsView() const = 0;
};
