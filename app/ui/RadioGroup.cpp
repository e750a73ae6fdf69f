/*
 * A group box of radio buttons whose checked button mirrors one item index, where a negative index
 * leaves none checked. Code sets the index through SetItemIndex and clicks arrive through
 * ButtonClicked. Both raise Click only when the index changes.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "SettingsRecords.h"

TRadioGroup::TRadioGroup(const QString &Caption, const QStringList &Items, QWidget *Parent)
    : QGroupBox(Caption, Parent), FItems(Items), FButtons(new QButtonGroup(this)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 2, 8, 2);
  layout->setSpacing(0);
  for (int i = 0; i < FItems.size(); ++i) {
    auto *button = new QRadioButton(FItems[i], this);
    // Each button's id in the group is its item's position, the same index that SetItemIndex and
    // ButtonClicked work with.
    FButtons->addButton(button, i);
    layout->addWidget(button);
  }
  layout->addStretch();
  // Only the user's clicks come through here; code goes through SetItemIndex.
  connect(FButtons, &QButtonGroup::idClicked, this, &TRadioGroup::ButtonClicked);
}

void TRadioGroup::CheckButton(int32_t Index) {
  if (Index >= 0) {
    FButtons->button(Index)->setChecked(true);
    return;
  }
  // An exclusive group cannot uncheck its last checked button.
  if (QAbstractButton *checked = FButtons->checkedButton()) {
    // Exclusivity is switched off only for this one uncheck, then restored.
    FButtons->setExclusive(false);
    checked->setChecked(false);
    FButtons->setExclusive(true);
  }
}

void TRadioGroup::SetItemIndex(int32_t Index) {
  Index = SettingRanges::RadioGroupIndex(Index, Count());
  if (Index == FItemIndex) return;
  FItemIndex = Index;
  CheckButton(Index);
  emit Click();
}

void TRadioGroup::ButtonClicked(int Index) {
  if (Index == FItemIndex) return;
  FItemIndex = Index;
  emit Click();
}
