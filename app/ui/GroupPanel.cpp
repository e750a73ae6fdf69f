/*
 * Builds a framed panel from a caption bar of at least 20 pixels above a body widget with its own
 * vertical layout. The panel's event filter watches the caption label's resizes and regrows the
 * bar when the caption wraps. SetRolled hides the body, caps the panel's height at the bar, and in
 * a vertical splitter moves the freed height to a neighbouring pane. AddSettingRow and NewRowLabel
 * build the fixed-height rows placed in the body.
 */
#include "GroupPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int CaptionHeight = 20;
}

TGroupPanel::TGroupPanel(const QString &Caption, bool RollButton, QWidget *Parent)
    : QFrame(Parent), FCaptionText(Caption) {
  setFrameShape(QFrame::StyledPanel);
  setProperty("rovRole", QStringLiteral("groupPanel"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);

  FBar = new QWidget(this);
  QWidget *bar = FBar;
  bar->setProperty("rovRole", QStringLiteral("groupCaption"));
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setFixedHeight(CaptionHeight);
  auto *barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(6, 0, 2, 0);
  FCaption = new QLabel(Caption, bar);
  // The bar, not the caption's length, sets the panel's width; a caption longer
  // than the bar wraps and the bar grows for it.
  FCaption->setMinimumWidth(1);
  FCaption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  FCaption->setWordWrap(true);
  FCaption->setProperty("rovRole", QStringLiteral("groupCaptionText"));
  FCaption->installEventFilter(this);
  barLayout->addWidget(FCaption, 1);
  if (RollButton) {
    FRollButton = new QToolButton(bar);
    FRollButton->setAutoRaise(true);
    FRollButton->setArrowType(Qt::UpArrow);
    FRollButton->setFixedSize(CaptionHeight - 4, CaptionHeight - 4);
    connect(FRollButton, &QToolButton::clicked, this, [this] { SetRolled(!FRolled); });
    barLayout->addWidget(FRollButton);
  }
  layout->addWidget(bar);

  FBody = new QWidget(this);
  FBodyLayout = new QVBoxLayout(FBody);
  FBodyLayout->setContentsMargins(2, 2, 2, 2);
  FBodyLayout->setSpacing(1);
  layout->addWidget(FBody, 1);
}

QString TGroupPanel::Caption() const { return FCaptionText; }

bool TGroupPanel::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == FCaption && Event->type() == QEvent::Resize) ShowCaption();
  return QFrame::eventFilter(Watched, Event);
}

void TGroupPanel::ShowCaption() {
  // The wrapped caption's height at its current width plus 4, never below 20; for example, two
  // 16-pixel lines give max(20, 36) = 36.
  const int wanted = std::max(CaptionHeight, FCaption->heightForWidth(FCaption->width()) + 4);
  // A fixed height sets both minimum and maximum, so maximumHeight reads the bar's current height,
  // and an unchanged height costs nothing.
  if (wanted == FBar->maximumHeight()) return;
  FBar->setFixedHeight(wanted);
  // A rolled panel's cap must follow the bar, or a taller bar would be clipped.
  if (FRolled) setMaximumHeight(RolledHeight());
}

// The bar, plus the outer layout's 1-pixel margins above and below, plus the frame width at top
// and bottom.
int TGroupPanel::RolledHeight() const { return FBar->maximumHeight() + 2 + 2 * frameWidth(); }

void TGroupPanel::SetRolled(bool Rolled) {
  // The arrow is set even when the state is unchanged, so it always matches Rolled.
  if (FRollButton) FRollButton->setArrowType(Rolled ? Qt::DownArrow : Qt::UpArrow);
  if (Rolled == FRolled) return;
  auto *splitter = qobject_cast<QSplitter *>(parentWidget());
  // Only a vertical splitter trades heights; anywhere else, only the maximum height changes.
  if (splitter && splitter->orientation() != Qt::Vertical) splitter = nullptr;
  const int index = splitter ? splitter->indexOf(this) : -1;
  QList<int> sizes = splitter ? splitter->sizes() : QList<int>();
  // The height to restore on unrolling is the splitter's size for this pane, or the widget's
  // height outside a splitter.
  if (Rolled) FUnrolledHeight = index >= 0 ? sizes[index] : height();
  FRolled = Rolled;
  FBody->setVisible(!Rolled);
  const int rolledHeight = RolledHeight();
  setMaximumHeight(Rolled ? rolledHeight : QWIDGETSIZE_MAX);
  if (index < 0 || sizes.size() < 2) return;
  // The next pane takes the difference, or the previous one when this is the last pane.
  const int neighbour = index + 1 < sizes.size() ? index + 1 : index - 1;
  const int target = Rolled ? rolledHeight : std::max(FUnrolledHeight, minimumSizeHint().height());
  // For sizes {200, 300} with the panel at index 0 and a rolled height of 24, the neighbour gets
  // 300 + 200 - 24 = 476 and the panel 24; unrolling to the saved 200 reverses it, and the
  // neighbour never goes below 0.
  sizes[neighbour] = std::max(sizes[neighbour] + sizes[index] - target, 0);
  sizes[index] = target;
  splitter->setSizes(sizes);
}

void TGroupPanel::AddRow(std::initializer_list<QWidget *> Inputs, QLabel *Label) {
  AddSettingRow(FBodyLayout, Inputs, Label);
}

void AddSettingRow(QVBoxLayout *Layout, std::initializer_list<QWidget *> Inputs, QLabel *Label) {
  // The row is parented to the layout's widget, and the inputs and the label are reparented into
  // the row below.
  auto *row = new QWidget(Layout->parentWidget());
  auto *rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->setSpacing(1);
  row->setFixedHeight(SettingRowHeight);
  for (QWidget *input : Inputs) {
    input->setParent(row);
    input->setFixedHeight(SettingRowHeight);
    rowLayout->addWidget(input);
  }
  Label->setParent(row);
  Label->setFixedHeight(SettingRowHeight);
  rowLayout->addWidget(Label, 1);
  Layout->addWidget(row);
}

QLabel *NewRowLabel(const QString &ObjectName, const QString &Caption, QWidget *Parent) {
  auto *label = new QLabel(Caption, Parent);
  label->setObjectName(ObjectName);
  label->setProperty("rovRole", QStringLiteral("rowLabel"));
  label->setFrameShape(QFrame::StyledPanel);
  // Long captions are cut at the right edge rather than widening the page.
  label->setMinimumWidth(1);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return label;
}
