// The main window's "Test Settings" page: the test settings, the bet system
// with its settings frame, and opening the simulator.

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "DialogPlacement.h"
#include "ExceptionDisplay.h"
#include "GroupPanel.h"
#include "ModalWait.h"
#include "NumEdit.h"
#include "SettingsFields.h"
#include "Strings.h"
#include "frmMain.h"
#include "frmMainPages.h"
#include "frmSimulator.h"

using namespace frmMainPages;

// --- The page.

void TfrmMain::BuildTestPage() {
  pageBetSystem = new QWidget;
  pageBetSystem->setObjectName(QStringLiteral("pageBetSystem"));
  bsPages->addTab(pageBetSystem, QStringLiteral("Test Settings"));
  auto *pageLayout = new QVBoxLayout(pageBetSystem);
  pageLayout->setContentsMargins(2, 2, 2, 2);
  pageLayout->setSpacing(4);

  pnlTesting = new TGroupPanel(QStringLiteral("Testing parameters"), true, pageBetSystem);
  pnlTesting->setObjectName(QStringLiteral("pnlTesting"));
  QWidget *body = pnlTesting->Body();
  edtSpinsInTest = NewNumEdit("edtSpinsInTest", FieldRange(&TTestSettings::SeriesLength),
                              TTestSettings().SeriesLength, NumEditWidth, body);
  lblSpinsInTest = NewLabel("lblSpinsInTest",
                            "  The maximum number of spins in the test series (min=1, max=1 000 000)", body);
  pnlTesting->AddRow({edtSpinsInTest}, lblSpinsInTest);
  cbxPaymentType = NewList("cbxPaymentType", ListWidth, body);
  lblPaymentType = NewLabel("lblPaymentType", "  Type of payment", body);
  pnlTesting->AddRow({cbxPaymentType}, lblPaymentType);
  cbxBetSystem = NewList("cbxBetSystem", ListWidth, body);
  lblBetSystem = NewLabel("lblBetSystem", "  Current Bet System", body);
  pnlTesting->AddRow({cbxBetSystem}, lblBetSystem);
  pageLayout->addWidget(pnlTesting);

  pnlBetSystemPars = new TGroupPanel(QStringLiteral("Bet System Settings"), false, pageBetSystem);
  pnlBetSystemPars->setObjectName(QStringLiteral("pnlBetSystemPars"));
  pnlBetSystemPars->BodyLayout()->setContentsMargins(0, 0, 0, 0);
  pageLayout->addWidget(pnlBetSystemPars, 1);

  // The list's text is what the user chose; it changes only on a real change.
  connect(cbxBetSystem, &QComboBox::currentTextChanged, this, &TfrmMain::cbxBetSystemChange);
}

// --- Its lists.

void TfrmMain::SetBetSystemItems(const QStringList &Items) { FillItems(cbxBetSystem, Items); }

void TfrmMain::SetPaymentTypeItems(const QStringList &Items) { FillItems(cbxPaymentType, Items); }

bool TfrmMain::IsBetSystemItem(const QString &Name) const {
  for (int i = 0; i < cbxBetSystem->count(); ++i)
    if (cbxBetSystem->itemText(i) == Name) return true;
  return false;
}

// --- Its record.

TTestSettings TfrmMain::GetTestSettings() const {
  TTestSettings ts;
  ts.SeriesLength = edtSpinsInTest->Value();
  ts.PaymentType = cbxPaymentType->currentText();
  ts.BetSystem = cbxBetSystem->currentText();
  return ts;
}

void TfrmMain::SetTestSettings(const TTestSettings &ts) {
  edtSpinsInTest->SetValue(ts.SeriesLength);
  SelectByText(cbxPaymentType, ts.PaymentType);
  if (FSimulatorShowing) return;
  FSelectingBetSystem = true;
  FSelectError = nullptr;
  SelectByText(cbxBetSystem, ts.BetSystem);
  FSelectingBetSystem = false;
  if (std::exception_ptr error = std::exchange(FSelectError, nullptr)) std::rethrow_exception(error);
}

TTestSettingsView TfrmMain::TestSettingsView() const {
  TTestSettingsView view;
  view.SpinsInTest = edtSpinsInTest->Value();
  view.SpinsInTestCaption = lblSpinsInTest->text();
  view.BetSystem = cbxBetSystem->currentText();
  view.BetSystemCaption = lblBetSystem->text();
  for (int i = 0; i < cbxPaymentType->count(); ++i) view.PaymentTypes << cbxPaymentType->itemText(i);
  view.PaymentTypeIndex = cbxPaymentType->currentIndex();
  return view;
}

// --- Bet systems.

TBSConnectSettings TfrmMain::GetConnectSettings() {
  return {pnlBetSystemPars->Body(), FRunTimeContainer, &bsSkin};
}

void TfrmMain::LoadBetSystem(const QString &ABetSys) {
  const QString message = FLoader.LoadBetSystem(ABetSys, GetConnectSettings());
  if (!message.isEmpty()) ShowDialog(mtError, message, ErrorDialogPos(frameGeometry()), 0);
}

void TfrmMain::FreeBetSystem() { FLoader.FreeBetSystem(); }

void TfrmMain::cbxBetSystemChange() {
  // A plug-in's exception must not unwind through the list's signal; it goes to
  // whoever made the selection: the settings being set, or the user.
  GuardedCall([this] { LoadBetSystem(cbxBetSystem->currentText()); },
              [this](std::exception_ptr Error) {
                if (FSelectingBetSystem)
                  FSelectError = Error;
                else
                  ShowException(Error);
              });
}

void TfrmMain::SetSimulatorShowing(bool Showing) {
  FSimulatorShowing = Showing;
  cbxBetSystem->setEnabled(!Showing);
}

void TfrmMain::SetSimulatorForm(TfrmSimulator *Form) {
  if (FSimulator) disconnect(FSimulator, nullptr, this, nullptr);
  FSimulator = Form;
  SetRunTimeContainer(Form ? Form->RunTimeContainer() : nullptr);
  if (Form) connect(Form, &TfrmSimulator::Closed, this, &TfrmMain::SimulatorClosed);
}

// --- Test.

void TfrmMain::btnStartTestClick() {
  if (FSimulator && FSimulator->isVisible()) {
    // During a run the simulator stops it first and closes a second later; its
    // close brings the stopped state back here.
    FSimulator->close();
    return;
  }
  if (BetSystem()) {
    if (!FSimulator) return;
    SetState(stTesting);
    SetSimulatorShowing(true);
    FSimulator->show();
    FSimulator->setWindowState((FSimulator->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    FSimulator->UpdateView();
    return;
  }
  ShowDialog(mtInformation, untStrings::rsSelectBetSystem, InfoDialogPos(frameGeometry()), -1);
}

void TfrmMain::SimulatorClosed() {
  SetSimulatorShowing(false);
  SetState(stStopped);
  // The close that waited for the simulator frees the bet system: never inside
  // a dialog of the bet system's own frame.
  if (std::exchange(FCloseAfterSimulator, false))
    QTimer::singleShot(0, this, [this] {
      RunWhenNoModalDialog(this, [this] {
        if (!FClosed) close();
      });
    });
}
