// The settings store on a hostile data file and settings file: the records the
// pages receive lie within the pages' ranges, restored windows stay reachable,
// Save As over the hostile file then loading it gives the same records, a second
// save gives the same bytes, and the data file records the current name.

#include <QDir>
#include <optional>

#include "CustomBetSystem.h"
#include "FuzzSupport.h"
#include "IniFile.h"
#include "NumberFormat.h"
#include "ProgramFolder.h"
#include "ProjFile.h"
#include "SettingsFields.h"
#include "SettingsRecords.h"
#include "Strings.h"

namespace {

// The main window as the settings store sees it: the pages keep their ranges by
// the pages' own rules, and a choice takes a text only when it is one of its items.
class TFuzzHost : public IProjFileHost {
 public:
  TPlaySettings GetPlaySettings() const override { return Play; }
  // The new play record passes through ClampPlaySettings, which also takes the current
  // HistSpinsReal. Its history file name is kept only when it is one of the items SetHistFileItems
  // last stored. Otherwise the previous name stays, so a name that arrives before the list holds
  // it is dropped.
  void SetPlaySettings(const TPlaySettings &ps) override {
    // The old name is copied out first because the next line overwrites Play.
    const QString histFile = Play.HistFile;
    Play = ClampPlaySettings(ps, Play.HistSpinsReal);
    Play.HistFile = HistFileItems.contains(ps.HistFile) ? ps.HistFile : histFile;
  }
  TVisualSettings GetVisualSettings() const override { return Visual; }
  // Visual records are only clamped, since none of their fields is checked against a list of
  // items.
  void SetVisualSettins(const TVisualSettings &vs) override { Visual = ClampVisualSettings(vs); }
  TTestSettings GetTestSettings() const override { return Test; }
  void SetTestSettings(const TTestSettings &ts) override {
    // The old record is kept because the clamp overwrites Test, while the payment type (when it is
    // not listed) and the bet system fall back to their earlier values.
    const TTestSettings before = Test;
    Test = ClampTestSettings(ts);
    if (!PaymentTypeItems.contains(ts.PaymentType)) Test.PaymentType = before.PaymentType;
    Test.BetSystem = before.BetSystem;  // no plug-in is listed
  }
  // With no plug-in object and no bet system item ever recognised, the store never sees a bet
  // system.
  TCustomBetSystem *BetSystem() const override { return nullptr; }
  bool SimulatorShowing() const override { return false; }
  bool IsBetSystemItem(const QString &) const override { return false; }
  void RedrawHistoryPicker() override {}
  void RedrawForecastTable() override {}
  // The lists are stored so that the setters above and CheckRanges can test the chosen texts
  // against them.
  void SetHistFileItems(const QStringList &Items) override { HistFileItems = Items; }
  void SelectHistFile(int32_t) override {}
  void SetBetSystemItems(const QStringList &) override {}
  void SetPaymentTypeItems(const QStringList &Items) override { PaymentTypeItems = Items; }
  void btnHistReloadClick() override {}
  void ShowSettingsFileName(const QString &) override {}
  TWndPlacement MainWndPlacement() const override { return Main; }
  void SetMainWndMaximized() override { Main.Maximized = true; }
  // Incoming bounds are combined with the current ones through Over rather than assigned.
  void SetMainWndBounds(const TWndBounds &Bounds) override { Main.Bounds = Bounds.Over(Main.Bounds); }
  // The play window always reports a placement, so loading its state is never skipped.
  bool PlayWndPlacement(TWndPlacement &Placement) const override {
    Placement = PlayWnd;
    return true;
  }
  void SetPlayWndBounds(const TWndBounds &Bounds) override { PlayWnd.Bounds = Bounds.Over(PlayWnd.Bounds); }
  // There are two screens side by side: x 0..1279 and y 0..1023, then x 1280..3199 and y 0..1079.
  // A window whose caption lies left of 0, right of 3199 or below them both is unreachable.
  QList<QRect> AvailableScreens() const override {
    return {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
  }
  // Every file dialog counts as cancelled, so no file name ever comes from a dialog.
  bool ExecuteFileDialog(const TFileDialogOptions &, QString &) override { return false; }
  void ShowWarning(const QString &) override {}

  TPlaySettings Play;
  TVisualSettings Visual;
  TTestSettings Test;
  QStringList HistFileItems, PaymentTypeItems;
  // Both windows start with bounds inside the first screen.
  TWndPlacement Main{false, false, QRect(50, 40, 521, 560), QSize(200, 150)};
  TWndPlacement PlayWnd{false, false, QRect(30, 30, 600, 400), QSize(100, 100)};
};

// Both ends are included: a range {1, 10} takes 1 and 10 but not 0 or 11.
bool In(int32_t Value, TSettingRange Range) { return Value >= Range.Min && Value <= Range.Max; }

void CheckRanges(const TFuzzHost &Host) {
  using SettingRanges::HistSpinsTotal;
  using P = TPlaySettings;
  using V = TVisualSettings;
  const TPlaySettings &p = Host.Play;
  const TVisualSettings &v = Host.Visual;
  // Each kind of history spins must be non-negative, and together they must fall within
  // HistSpinsTotal. Sorting may also be -1, below its field's own minimum.
  FUZZ_CHECK(In(p.TablesCnt, FieldRange(&P::TablesCnt)) && p.HistSpinsVirtual >= 0 && p.HistSpinsReal >= 0 &&
                 In(p.HistSpinsVirtual + p.HistSpinsReal, HistSpinsTotal) &&
                 In(p.Protection, FieldRange(&P::Protection)) &&
                 In(p.ForecastTablesCnt, FieldRange(&P::ForecastTablesCnt)) &&
                 In(p.ForecastCellsCnt, FieldRange(&P::ForecastCellsCnt)) &&
                 In(p.Sorting, {-1, FieldRange(&P::Sorting).Max}),
             "play settings out of range");
  // HPDirection, like Sorting, may also be -1.
  FUZZ_CHECK(In(v.HPDirection, {-1, FieldRange(&V::HPDirection).Max}) &&
                 In(v.HPCellWidth, FieldRange(&V::HPCellWidth)) &&
                 In(v.HPCellHeight, FieldRange(&V::HPCellHeight)) &&
                 In(v.HPCellMargins, FieldRange(&V::HPCellMargins)) &&
                 In(v.FTStyle, FieldRange(&V::FTStyle)) &&
                 In(v.FTForecastFontSize, FieldRange(&V::FTForecastFontSize)) &&
                 In(v.FTRowHeight, FieldRange(&V::FTRowHeight)),
             "visual settings out of range");
  FUZZ_CHECK(In(Host.Test.SeriesLength, FieldRange(&TTestSettings::SeriesLength)),
             "series length out of range");
  // A chosen history file or payment type must be one of the listed items, which the host's
  // setters enforce.
  FUZZ_CHECK(Host.HistFileItems.contains(p.HistFile), Show(p.HistFile));
  FUZZ_CHECK(Host.PaymentTypeItems.contains(Host.Test.PaymentType), Show(Host.Test.PaymentType));
}

// The caption strip of a restored window lies on a screen.
void CheckReachable(const TFuzzHost &Host, const TWndPlacement &Wnd, const char *Which) {
  const QRect &r = Wnd.Bounds;
  FUZZ_CHECK(r.width() >= 1 && r.height() >= 1, Which);
  // The strip is the top CaptionStripHeight rows, or the whole window when it is shorter. With
  // bounds (3300, 0, 400, 300) the strip starts past x 3199 and touches neither screen.
  const QRect strip(r.left(), r.top(), r.width(), std::min(r.height(), CaptionStripHeight));
  bool onScreen = false;
  // Touching any one screen is enough.
  for (const QRect &screen : Host.AvailableScreens()) onScreen = onScreen || screen.intersects(strip);
  FUZZ_CHECK(onScreen, std::string(Which) + " restored off every screen");
}

QByteArray Slice(FuzzedDataProvider &In) {
  // A 16-bit length comes first, so the data file gets at most 65535 bytes. Fewer bytes come when
  // the input runs out, and the rest of the input becomes the settings file.
  const std::string bytes = In.ConsumeBytesAsString(In.ConsumeIntegral<uint16_t>());
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The override is static, so it lasts for every input of the process. The BetSystems folder is
  // made once beside it.
  static TProgramFolderOverride folder(FuzzDir());
  QDir(FuzzDir()).mkpath(QStringLiteral("BetSystems"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  FuzzedDataProvider in(Data, Size);
  Rovcore::SetDecimalSeparator(QLatin1Char('.'));
  const QString dataFile = DataFileName();
  const QString hostile = FuzzDir() + QStringLiteral("hostile.rv3");
  const QString saved = FuzzDir() + QStringLiteral("saved.rv3");
  // The same settings bytes go into both files, so Save As writes over a copy of the hostile
  // content.
  WriteBytes(dataFile, Slice(in));
  const std::string rest = in.ConsumeRemainingBytesAsString();
  const QByteArray settings(rest.data(), qsizetype(rest.size()));
  WriteBytes(hostile, settings);
  WriteBytes(saved, settings);

  // Start-up with the hostile files.
  TFuzzHost first;
  TPlaySettings play;
  TVisualSettings visual;
  TTestSettings test;
  {
    TProjFile store(first);
    // Opening the hostile file must succeed whatever it holds. A failure reports the store's
    // start-up error.
    FUZZ_CHECK(store.Open({QStringLiteral("Rovanta"), hostile}), store.StartupError().toStdString());
    FUZZ_CHECK(store.FileName() == hostile, "the settings file is current");
    CheckRanges(first);
    // A maximized main window has its bounds checked only when it is not maximized.
    if (!first.Main.Maximized) CheckReachable(first, first.Main, "main window");
    // The play window's state is loaded only when asked for, after the main records.
    store.PlayModeWndStateLoad();
    CheckReachable(first, first.PlayWnd, "play window");
    // The records are copied while the store is still alive; they are compared after the reload.
    play = first.Play;
    visual = first.Visual;
    test = first.Test;

    // Save As over a copy of the hostile file, then load it: the same records.
    store.SaveAs(saved);
    FUZZ_CHECK(store.FileName() == saved, "saved as");
    // The window states go into the file that is current after Save As, before the store is
    // destroyed at the closing brace.
    store.MainWndStateSave();
    store.PlayModeWndStateSave();
  }
  // This is read only after the first store is gone, so the data file must already name the saved
  // file by then.
  FUZZ_CHECK(
      TIniFile(dataFile).ReadString(QStringLiteral("Main"), QStringLiteral("CurProj"), QString()) == saved,
      "the data file records the current settings file");
  // The bytes are taken after the first store is destroyed, so they hold everything it wrote.
  const QByteArray once = ReadBytes(saved);

  TFuzzHost second;
  // This marker value shows whether the store's constructor restores the main window bounds.
  second.Main.Bounds = QRect(1, 2, 3, 4);
  TProjFile store(second);
  if (!first.Main.Maximized)
    FUZZ_CHECK(second.Main.Bounds == first.Main.Bounds, "main window bounds come back");
  // The reloaded records must pass the same range checks and equal the first start's clamped
  // records.
  store.OpenAs(saved);
  CheckRanges(second);
  FUZZ_CHECK(second.Play == play, "play settings after Save As and load");
  FUZZ_CHECK(second.Visual == visual, "visual settings after Save As and load");
  FUZZ_CHECK(second.Test == test, "test settings after Save As and load");
  // A second Save As over the same file must give the same bytes, so one save is already a fixed
  // point.
  store.SaveAs(saved);
  FUZZ_CHECK(ReadBytes(saved) == once,
             "a second save changed " + Hex(once) + "\ninto " + Hex(ReadBytes(saved)));
  return 0;
}
