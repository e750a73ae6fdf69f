// The simulator window's "Settings" page: the forecast parameters and test
// settings copied from the main window, the random number generator with its
// typed series, and the bet system's run-time frame.

#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

#include "CustomBetSystem.h"
#include "GroupPanel.h"
#include "HtmlRender.h"
#include "NumEdit.h"
#include "SimulatorText.h"
#include "Strings.h"
#include "frmSimulator.h"
#include "frmSimulatorPages.h"

namespace {

using namespace frmSimulatorPages;

// Sizes of the page's controls, in pixels.
constexpr int SettingsLeftWidth = 584;
constexpr int FrcParsHeight = 253;
constexpr int TreeItemHeight = 16;
constexpr int TreeIndent = 19;
constexpr int RowInputWidth = 180;
constexpr int SpinsInTestWidth = 60;
constexpr int RNGDescrHeight = 80;
constexpr int RNGDescrMinHeight = 40;
constexpr int MemoWidth = 150;
constexpr int SeriesButtonWidth = 246;

// A button whose caption wraps onto a second line where it has no room on one
// (the typed-series buttons break at the zero-width spaces of their captions).
class TWrapButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;
  // The hint keeps the standard width but takes a height tall enough for the caption wrapped at
  // the current width, less the margins on both sides. The floor of 1 keeps the measuring box
  // valid before the button is laid out, and the 1000 px height is just room to measure in. For
  // example, at 246 px wide the text gets 238 px; if it wraps to two 15 px lines, the height
  // becomes at least 30 + 8 = 38.
  QSize sizeHint() const override {
    QSize size = QPushButton::sizeHint();
    const QRect box = fontMetrics().boundingRect(QRect(0, 0, std::max(1, width() - 2 * TextMargin), 1000),
                                                 Qt::TextWordWrap | Qt::AlignCenter, text());
    size.setHeight(std::max(size.height(), box.height() + 2 * TextMargin));
    return size;
  }

 protected:
  // A QPushButton does not wrap its caption. So the style draws the button with its text cleared,
  // and the caption is then drawn here with word wrap, inside the same margins sizeHint measured
  // with.
  void paintEvent(QPaintEvent *) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect().adjusted(TextMargin, 0, -TextMargin, 0), Qt::TextWordWrap | Qt::AlignCenter,
                     text());
  }

 private:
  static constexpr int TextMargin = 4;
};

// The splitter of the generator's description: tells its window once its panes
// have their new sizes, so that the description can be fitted to its text
// without the splitter laying the panes out over that fit afterwards.
class TDescriptionSplitter final : public QSplitter {
 public:
  // Resized receives the splitter's old and new sizes.
  TDescriptionSplitter(std::function<void(const QSize &Old, const QSize &New)> Resized, QWidget *Parent)
      : QSplitter(Qt::Vertical, Parent), FResized(std::move(Resized)) {}

 protected:
  void resizeEvent(QResizeEvent *Event) override {
    // The base class runs first so the panes already have their new sizes when the callback reads
    // them through sizes().
    QSplitter::resizeEvent(Event);
    FResized(Event->oldSize(), Event->size());
  }

 private:
  std::function<void(const QSize &Old, const QSize &New)> FResized;
};

}  // namespace

// Builds the page as a horizontal splitter. On the left, a vertical splitter holds the forecast
// tree above the testing panel; on the right sits the bet system panel. No pane can be collapsed.
void TfrmSimulator::BuildSettingsPage() {
  pageSettings = new QWidget;
  pageSettings->setObjectName(QStringLiteral("pageSettings"));
  pages->addTab(pageSettings, QStringLiteral("Settings"));
  auto *pageLayout = new QHBoxLayout(pageSettings);
  pageLayout->setContentsMargins(2, 2, 2, 2);
  splSettings = new QSplitter(Qt::Horizontal, pageSettings);
  splSettings->setObjectName(QStringLiteral("splSettings"));
  splSettings->setChildrenCollapsible(false);
  pageLayout->addWidget(splSettings);

  // Left part: forecast parameters above the testing parameters.
  splLeft = new QSplitter(Qt::Vertical, splSettings);
  splLeft->setChildrenCollapsible(false);
  pnlFrcPars = new TGroupPanel(QStringLiteral("Forecast parameters"), false, splLeft);
  pnlFrcPars->setObjectName(QStringLiteral("pnlFrcPars"));
  trwFrcPars = new QTreeWidget(pnlFrcPars->Body());
  trwFrcPars->setObjectName(QStringLiteral("trwFrcPars"));
  trwFrcPars->setHeaderHidden(true);
  trwFrcPars->setIndentation(TreeIndent);
  trwFrcPars->setUniformRowHeights(true);
  // The tree is display only: it takes neither selection nor focus.
  trwFrcPars->setSelectionMode(QAbstractItemView::NoSelection);
  trwFrcPars->setFocusPolicy(Qt::NoFocus);
  // The delegate draws the HTML captions made by HtmlGroupCaption and HtmlParamLine, with rows at
  // least 16 px tall.
  auto *treeDelegate = new THtmlDelegate(trwFrcPars);
  treeDelegate->SetMinRowHeight(TreeItemHeight);
  trwFrcPars->setItemDelegate(treeDelegate);
  // Lines as wide as their texts, reached by the scroll bar rather than cut off.
  trwFrcPars->header()->setStretchLastSection(false);
  trwFrcPars->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  trwFrcPars->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  pnlFrcPars->BodyLayout()->addWidget(trwFrcPars);

  pnlTesting = new TGroupPanel(QStringLiteral("Testing parameters"), true, splLeft);
  pnlTesting->setObjectName(QStringLiteral("pnlTesting"));
  QWidget *testing = pnlTesting->Body();

  edtSpinsInTest = new TNumEdit(1, 1000000, 1000, testing);
  edtSpinsInTest->setObjectName(QStringLiteral("edtSpinsInTest"));
  edtSpinsInTest->setFixedWidth(SpinsInTestWidth);
  // The spin count and the bet system are only shown, read-only and disabled. Their values come
  // from LoadTestSettings.
  edtSpinsInTest->setReadOnly(true);
  edtSpinsInTest->setEnabled(false);
  lblSpinsInTest = NewRowLabel(QStringLiteral("lblSpinsInTest"), QString(), testing);
  pnlTesting->AddRow({edtSpinsInTest}, lblSpinsInTest);
  // After AddRow, the label's parent is the row that holds it. That row is kept as the row's panel
  // and given a name of its own.
  pnlSpinsInTest = lblSpinsInTest->parentWidget();
  pnlSpinsInTest->setObjectName(QStringLiteral("pnlSpinsInTest"));

  cbxPaymentType = new QComboBox(testing);
  cbxPaymentType->setObjectName(QStringLiteral("cbxPaymentType"));
  cbxPaymentType->setFixedWidth(RowInputWidth);
  lblPaymentType =
      NewRowLabel(QStringLiteral("lblPaymentType"), QStringLiteral("  Type of payment"), testing);
  pnlTesting->AddRow({cbxPaymentType}, lblPaymentType);
  pnlPaymentType = lblPaymentType->parentWidget();
  pnlPaymentType->setObjectName(QStringLiteral("pnlPaymentType"));

  edtBetSystem = new QLineEdit(testing);
  edtBetSystem->setObjectName(QStringLiteral("edtBetSystem"));
  edtBetSystem->setFixedWidth(RowInputWidth);
  edtBetSystem->setReadOnly(true);
  edtBetSystem->setEnabled(false);
  lblBetSystem = NewRowLabel(QStringLiteral("lblBetSystem"), QString(), testing);
  pnlTesting->AddRow({edtBetSystem}, lblBetSystem);
  pnlBetSystem = lblBetSystem->parentWidget();
  pnlBetSystem->setObjectName(QStringLiteral("pnlBetSystem"));

  cbxRNG = new QComboBox(testing);
  cbxRNG->setObjectName(QStringLiteral("cbxRNG"));
  cbxRNG->setFixedWidth(RowInputWidth);
  lblRNG = NewRowLabel(QStringLiteral("lblRNG"),
                       QStringLiteral("  Current Random Number Generator to generate spins"), testing);
  pnlTesting->AddRow({cbxRNG}, lblRNG);
  pnlRNG = lblRNG->parentWidget();
  pnlRNG->setObjectName(QStringLiteral("pnlRNG"));
  // Choosing another generator refreshes its description and the parameter panes.
  connect(cbxRNG, &QComboBox::currentTextChanged, this, &TfrmSimulator::cbxRNGChange);

  splRNG = new TDescriptionSplitter(
      [this](const QSize &Old, const QSize &New) { FitRNGDescription(New.width() != Old.width()); }, testing);
  splRNG->setObjectName(QStringLiteral("splRNG"));
  // Neither the description nor the parameters below it can be dragged out of sight.
  splRNG->setChildrenCollapsible(false);
  lblRNGdescr = new THtmlLabel(QString(), splRNG);
  lblRNGdescr->setObjectName(QStringLiteral("lblRNGdescr"));
  lblRNGdescr->SetWordWrap(true);
  lblRNGdescr->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblRNGdescr->setContentsMargins(4, 4, 4, 4);
  // The description can never be squeezed below 40 px, however the splitter is dragged.
  lblRNGdescr->setMinimumHeight(RNGDescrMinHeight);
  connect(lblRNGdescr, &THtmlLabel::LinkActivated, this,
          [](const QString &Href) { QDesktopServices::openUrl(QUrl(Href)); });

  pnlRNGpars = new TGroupPanel(QStringLiteral("Additional parameters of current RNG"), false, splRNG);
  pnlRNGpars->setObjectName(QStringLiteral("pnlRNGpars"));
  // This label and pnlManualSpinsMemo are switched by ShowRNGDescription so that exactly one of
  // them shows.
  lblRNGNoParameters = new THtmlLabel(QStringLiteral("<I>This type of RNG has no additional parameters</I>"),
                                      pnlRNGpars->Body());
  lblRNGNoParameters->setObjectName(QStringLiteral("lblRNGNoParameters"));
  lblRNGNoParameters->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblRNGNoParameters->setContentsMargins(4, 4, 4, 4);
  pnlRNGpars->BodyLayout()->addWidget(lblRNGNoParameters);
  pnlManualSpinsMemo = new QWidget(pnlRNGpars->Body());
  pnlManualSpinsMemo->setObjectName(QStringLiteral("pnlManualSpinsMemo"));
  auto *memoLayout = new QHBoxLayout(pnlManualSpinsMemo);
  memoLayout->setContentsMargins(0, 0, 0, 0);
  memManualSpinsMemo = new QPlainTextEdit(pnlManualSpinsMemo);
  memManualSpinsMemo->setObjectName(QStringLiteral("memManualSpinsMemo"));
  memManualSpinsMemo->setFixedWidth(MemoWidth);
  memManualSpinsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memManualSpinsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoLayout->addWidget(memManualSpinsMemo);
  auto *memoButtons = new QVBoxLayout;
  btnClearManualSeries = new TWrapButton(QStringLiteral("Clear data in the series"), pnlManualSpinsMemo);
  btnClearManualSeries->setObjectName(QStringLiteral("btnClearManualSeries"));
  btnRNGManualCheckSeries = new TWrapButton(
      QStringLiteral("Check and remove invalid values \u200B\u200Bin the series"), pnlManualSpinsMemo);
  btnRNGManualCheckSeries->setObjectName(QStringLiteral("btnRNGManualCheckSeries"));
  for (QPushButton *button : {btnClearManualSeries, btnRNGManualCheckSeries}) {
    button->setFixedWidth(SeriesButtonWidth);
    // The minimum height is taken after setFixedWidth has already set the width to 246 px, so
    // TWrapButton::sizeHint measures the caption wrapped at the width it will have.
    button->setMinimumHeight(button->sizeHint().height());
  }
  memoButtons->addWidget(btnClearManualSeries);
  memoButtons->addWidget(btnRNGManualCheckSeries);
  memoButtons->addStretch(1);
  memoLayout->addLayout(memoButtons);
  // The trailing stretch keeps the memo and its buttons packed to the left.
  memoLayout->addStretch(1);
  pnlRNGpars->BodyLayout()->addWidget(pnlManualSpinsMemo, 1);
  pnlRNGpars->BodyLayout()->addStretch(0);
  connect(btnClearManualSeries, &QPushButton::clicked, this, &TfrmSimulator::btnClearManualSeriesClick);
  connect(btnRNGManualCheckSeries, &QPushButton::clicked, this, &TfrmSimulator::btnRNGManualCheckSeriesClick);
  splRNG->addWidget(lblRNGdescr);
  splRNG->addWidget(pnlRNGpars);
  // The description pane does not grow with the splitter; the parameters take any extra height.
  // The 80/400 split is only a start until FitRNGDescription adjusts it.
  splRNG->setStretchFactor(0, 0);
  splRNG->setStretchFactor(1, 1);
  splRNG->setSizes({RNGDescrHeight, 400});
  pnlTesting->BodyLayout()->addWidget(splRNG, 1);

  splLeft->addWidget(pnlFrcPars);
  splLeft->addWidget(pnlTesting);
  splLeft->setStretchFactor(0, 0);
  splLeft->setStretchFactor(1, 1);
  // The forecast tree starts at 253 px and the testing panel gets the rest of the 662 px window
  // height, 409 px.
  splLeft->setSizes({FrcParsHeight, ClientHeight - FrcParsHeight});

  // Right part: the bet system's run-time settings.
  pnlBetSystemPars = new TGroupPanel(QStringLiteral("Bet System Settings"), false, splSettings);
  pnlBetSystemPars->setObjectName(QStringLiteral("pnlBetSystemPars"));
  pnlBetSystemPars->Body()->setObjectName(QStringLiteral("pnlBetSystemParsBody"));
  splSettings->addWidget(splLeft);
  splSettings->addWidget(pnlBetSystemPars);
  splSettings->setStretchFactor(0, 0);
  splSettings->setStretchFactor(1, 1);
  // The left column starts at 584 px, leaving 200 px of the 784 px window to the bet system panel.
  splSettings->setSizes({SettingsLeftWidth, ClientWidth - SettingsLeftWidth});
}

// --- Settings tab.

void TfrmSimulator::UpdateView() {
  // Also records which bet system drew its settings, so BetSystem() can later return it only while
  // it is still the current one.
  FillForecastParams();
  LoadTestSettings();
  TCustomBetSystem *bs = FSettings.BetSystem();
  FDrawnBetSystem = bs;
  if (bs) bs->DrawSettings(true);
}

void TfrmSimulator::FillForecastParams() {
  // The tree is rebuilt from scratch, and every item is owned by the tree. The groups are expanded
  // so all lines show at once.
  trwFrcPars->clear();
  for (const TParamGroup &group : FSettings.ForecastParams()) {
    auto *root = new QTreeWidgetItem(trwFrcPars, {HtmlGroupCaption(group.Caption)});
    for (const TParamLine &line : group.Lines)
      new QTreeWidgetItem(root, {HtmlParamLine(line.Caption, line.Value)});
  }
  trwFrcPars->expandAll();
}

void TfrmSimulator::LoadTestSettings() {
  const TTestSettingsView view = FSettings.TestSettingsView();
  edtSpinsInTest->SetValue(view.SpinsInTest);
  lblSpinsInTest->setText(view.SpinsInTestCaption);
  edtBetSystem->setText(view.BetSystem);
  lblBetSystem->setText(view.BetSystemCaption);
  cbxPaymentType->clear();
  cbxPaymentType->addItems(view.PaymentTypes);
  // The list is cleared before refilling so repeated loads do not duplicate the payment types. The
  // selection is then set from the view.
  cbxPaymentType->setCurrentIndex(view.PaymentTypeIndex);
}

void TfrmSimulator::ShowRNGDescription() {
  const std::optional<TRngDescription> description = RngDescription(cbxRNG->currentText());
  // An unknown generator name leaves the previous description and panes untouched.
  if (!description) return;
  lblRNGdescr->SetHtml(description->Html);
  lblRNGNoParameters->setVisible(!description->Manual);
  pnlManualSpinsMemo->setVisible(description->Manual);
  // New text always refits the height, even if the user had dragged it.
  FitRNGDescription(true);
}

void TfrmSimulator::FitRNGDescription(bool Refit) {
  // The description keeps its height of 80 pixels unless its text needs more,
  // and leaves the parameters below it their least height.
  const int width = lblRNGdescr->width() > 1 ? lblRNGdescr->width() : SettingsLeftWidth;
  const QList<int> sizes = splRNG->sizes();
  // Nothing is done until the splitter holds both panes and has been given a height.
  if (sizes.size() != 2) return;
  const int total = sizes[0] + sizes[1];
  if (total <= 0) return;
  // room is the most the description can take while the parameter panel keeps its minimum height.
  const int room = total - pnlRNGpars->minimumSizeHint().height();
  // For example, with total 480 and a parameter minimum of 150, room is 330. Text needing 120 px
  // gives max(40, min(330, max(80, 120))) = 120. Text needing 500 px is capped at 330. A room of
  // only 20 still yields the 40 px minimum.
  const int wanted = std::max(RNGDescrMinHeight,
                              std::min(room, std::max(RNGDescrHeight, lblRNGdescr->heightForWidth(width))));
  // A new width or text sets the height afresh; otherwise the height the user
  // dragged stays, unless the window had squeezed the text out of it.
  if (sizes[0] == wanted || (!Refit && sizes[0] > wanted)) return;
  splRNG->setSizes({wanted, total - wanted});
}

void TfrmSimulator::cbxRNGChange() { ShowRNGDescription(); }

void TfrmSimulator::CheckManualSeries() {
  // The memo's text is replaced by whatever CheckManualSeriesText returns for it.
  memManualSpinsMemo->setPlainText(CheckManualSeriesText(memManualSpinsMemo->toPlainText()));
}

QStringList TfrmSimulator::ManualSeriesLines() const {
  // Empty lines are dropped, but lines made only of spaces are kept.
  return memManualSpinsMemo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TfrmSimulator::btnClearManualSeriesClick() { memManualSpinsMemo->clear(); }

void TfrmSimulator::btnRNGManualCheckSeriesClick() { CheckManualSeries(); }

QString TfrmSimulator::RngText() const { return cbxRNG->currentText(); }

TTestSettings TfrmSimulator::GetTestSettings() {
  TTestSettings ts;
  // Reads the three shown controls; the generator is read separately through RngText.
  ts.SeriesLength = edtSpinsInTest->Value();
  ts.PaymentType = cbxPaymentType->currentText();
  ts.BetSystem = edtBetSystem->text();
  return ts;
}

TPlaySettings TfrmSimulator::GetPlaySettings() { return FSettings.GetPlaySettings(); }

TCustomBetSystem *TfrmSimulator::BetSystem() {
  TCustomBetSystem *current = FSettings.BetSystem();
  // Returns null when there is no bet system, or when the settings now hold a different one from
  // the one UpdateView drew.
  return current && current == FDrawnBetSystem ? current : nullptr;
}
