#include "AdvProgr.h"

#include <QEvent>
#include <QLayout>
#include <algorithm>

#include "frameSettings.h"

namespace {

// Keeps a frame filling its container as the container changes size.
class TFillContainer : public QObject {
 public:
  TFillContainer(QWidget *Frame, QWidget *Container) : QObject(Frame), FFrame(Frame) {
    Container->installEventFilter(this);
  }
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Event->type() == QEvent::Resize) FFrame->setGeometry(static_cast<QWidget *>(Watched)->rect());
    return false;
  }

 private:
  QWidget *FFrame;
};

void PlaceInContainer(TframeSettings *Frame, QWidget *Container, TSkin *Skin) {
  if (Container) {
    Frame->setParent(Container);
    if (Container->layout()) {
      Container->layout()->addWidget(Frame);
    } else {
      Frame->setGeometry(Container->rect());
      new TFillContainer(Frame, Container);
    }
    Frame->show();
  }
  Frame->SetSkinData(Skin);
}

}  // namespace

TAdvProgr::TAdvProgr() = default;

TAdvProgr::~TAdvProgr() {
  delete FPresetFrame.data();
  delete FRunTimeFrame.data();
  FBetSizes.clear();
}

TframeSettings *TAdvProgr::PresetFrame() const { return FPresetFrame.data(); }
TframeSettings *TAdvProgr::RunTimeFrame() const { return FRunTimeFrame.data(); }

void TAdvProgr::DrawSettings(bool RunTime) {
  const TBSConnectSettings connect = ConnectSettings();
  if (!RunTime) {
    FPresetFrame = new TframeSettings(nullptr);
    PlaceInContainer(FPresetFrame, connect.ContainerSettings, connect.Skin);
    FPresetFrame->SetHitCountWidth(0);  // the preset frame has no hit counts
    return;
  }
  TframeSettings *frame = new TframeSettings(nullptr);
  FRunTimeFrame = frame;
  PlaceInContainer(frame, connect.ContainerRunTime, connect.Skin);
  if (FPresetFrame) frame->SetStepCount(FPresetFrame->StepCount());
  // The count is shown, not edited, while the simulator is open.
  frame->SetStepCountEditable(false);
  frame->SetHitCountWidth(RunTimeHitColWidth);
  frame->SetGridWidth(RunTimeGridWidth);
  frame->SetNoHitRow(true);
  if (FPresetFrame) {
    const int n = frame->StepCount();
    for (int i = 1; i <= n; ++i) frame->SetStake(i, FPresetFrame->Stake(i));
  }
}

void TAdvProgr::FreeSettings(bool RunTime) {
  QPointer<TframeSettings> &frame = RunTime ? FRunTimeFrame : FPresetFrame;
  delete frame.data();
  frame = nullptr;
}

void TAdvProgr::Start() {
  if (FRunTimeFrame) {
    const int n = FRunTimeFrame->StepCount();
    FMaxStep = n - 1;
    FBetSizes.resize(n);
    for (int i = 0; i < n; ++i) FBetSizes[i] = StakeFromText(FRunTimeFrame->Stake(i + 1), 1.0);
    FRunTimeFrame->ClearHitCounts();
  }
  FCurrentStep = 0;
}

TBets TAdvProgr::ProcessForecast(const TForecast &Forecast) {
  FCurBets = EMPTY_BET;
  FCurBetsMask = TBetsMask{};
  // Without a step table (Start ran before any run-time frame existed) there is no
  // stake size to take, and the system stakes nothing rather than one it made up.
  const double s = FCurrentStep >= 0 && FCurrentStep < FBetSizes.size() ? FBetSizes[FCurrentStep] : 0.0;
  for (const TTableMask &mask : Forecast)
    for (int n = 0; n <= 36; ++n)
      if (mask.Contains(n)) {
        FCurBets[n] += s;
        FCurBetsMask.Include(n);
      }
  // When every number carries a stake, the part staked on all of them wins nothing
  // back; only the difference is staked. The mask keeps every number as a hit.
  const double m = *std::min_element(FCurBets.begin(), FCurBets.end());
  if (m > 0)
    for (double &bet : FCurBets) bet -= m;
  return FCurBets;
}

TContinuedActions TAdvProgr::ProcessSpinResults(uint8_t OutN, double /*Win*/) {
  if (FCurBetsMask.Contains(OutN)) {
    AddHit(FCurrentStep + 1);
    FCurrentStep = 0;
    return cactRestartForecast;
  }
  ++FCurrentStep;
  if (FCurrentStep <= FMaxStep) return cactUseCurrentForecast;
  AddHit(FCurrentStep + 1);  // the "No Hit" row
  FCurrentStep = 0;
  return cactRestartForecast;
}

void TAdvProgr::AddHit(int ARow) {
  if (FRunTimeFrame) FRunTimeFrame->AddHit(ARow);
}

void TAdvProgr::SaveSettingsToIni(TIniFile *AIni) {
  if (FPresetFrame) FPresetFrame->SaveToIni(AIni);
}

void TAdvProgr::LoadSettingsFromIni(TIniFile *AIni) {
  if (FPresetFrame) FPresetFrame->LoadFromIni(AIni);
}
