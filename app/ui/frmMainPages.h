#pragma once

// What the pages of the main window share: their sizes and the small builders
// of their controls. Each page is built in a file of its own (frmMain*Page.cpp).

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStringList>
#include <cstdint>

#include "GroupPanel.h"
#include "NumEdit.h"
#include "SettingsRecords.h"

namespace frmMainPages {

inline constexpr int ClientSize = 521;
inline constexpr int NumEditWidth = 60;
inline constexpr int ListWidth = 180;

inline TNumEdit *NewNumEdit(const char *Name, TSettingRange Range, int32_t Value, int Width,
                            QWidget *Parent) {
  auto *edit = new TNumEdit(Range.Min, Range.Max, Value, Parent);
  edit->setObjectName(QLatin1String(Name));
  edit->setFixedWidth(Width);
  return edit;
}

inline QComboBox *NewList(const char *Name, int Width, QWidget *Parent) {
  auto *list = new QComboBox(Parent);
  list->setObjectName(QLatin1String(Name));
  list->setEditable(false);
  list->setFixedWidth(Width);
  return list;
}

inline QLabel *NewLabel(const char *Name, const char *Caption, QWidget *Parent) {
  return NewRowLabel(QLatin1String(Name), QString::fromUtf8(Caption), Parent);
}

// Replaces the items of a fixed list with Items and leaves nothing selected. The
// list starts empty or its text is about to be set by its caller, so filling it
// raises no change event of its own.
inline void FillItems(QComboBox *List, const QStringList &Items) {
  const QSignalBlocker blocker(List);
  List->clear();
  List->addItems(Items);
  List->setCurrentIndex(-1);
}

// The first item equal to Text (exactly, case-sensitively) becomes the selection;
// without one the selection stays. The list raises its change event only when its
// text changes.
inline void SelectByText(QComboBox *List, const QString &Text) {
  for (int i = 0; i < List->count(); ++i)
    if (List->itemText(i) == Text) {
      List->setCurrentIndex(i);
      return;
    }
}

}  // namespace frmMainPages
