#pragma once

// A captioned group of radio buttons with one item index (-1: nothing selected).
// Click is raised whenever the index changes, by the user or by SetItemIndex.

#include <QGroupBox>
#include <QStringList>
#include <cstdint>

class QButtonGroup;

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString &Caption, const QStringList &Items, QWidget *Parent = nullptr);

  int32_t ItemIndex() const { return FItemIndex; }
  // Below -1 selects nothing, above the last index selects the last item; the index
  // already selected changes nothing.
  void SetItemIndex(int32_t Index);
  int32_t Count() const { return int32_t(FItems.size()); }
  QString Item(int32_t Index) const { return FItems.value(Index); }
  // The selected item's text, empty when nothing is selected.
  QString SelectedText() const { return Item(FItemIndex); }
  QString Caption() const { return title(); }

 signals:
  void Click();

 private:
  void ButtonClicked(int Index);
  void CheckButton(int32_t Index);

  QStringList FItems;
  QButtonGroup *FButtons;
  int32_t FItemIndex = -1;
};
