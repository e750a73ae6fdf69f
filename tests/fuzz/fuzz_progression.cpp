// The Progression settings on any file: after a load the step count lies within
// the edit's range and every stake is a finite number whose text reads back; the
// settings save without error, into a new file and over the hostile one, load
// back to the same steps, and a second save gives the same bytes.

#include <QApplication>
#include <memory>

#include "FuzzSupport.h"
#include "IniFile.h"
#include "NumberFormat.h"
#include "frameSettings.h"

namespace {

struct TSteps {
  int Count = 0;
  QStringList Stakes;
  bool operator==(const TSteps &) const = default;
};

TSteps StepsOf(const TframeSettings &Frame) {
  TSteps steps;
  steps.Count = Frame.StepCount();
  for (int i = 1; i <= steps.Count; ++i) steps.Stakes << Frame.Stake(i);
  return steps;
}

std::string Show(const TSteps &Steps) {
  std::string out = std::to_string(Steps.Count) + ":";
  for (const QString &s : Steps.Stakes) out += ' ' + s.toStdString();
  return out;
}

// Saves Frame into Path (whatever it holds) and returns the bytes.
QByteArray SaveTo(TframeSettings &Frame, const QString &Path, const std::string &Detail) {
  try {
    TIniFile ini(Path);
    Frame.SaveToIni(&ini);
    ini.UpdateFile();
  } catch (const std::exception &e) {
    FuzzFail(__FILE__, __LINE__, "the loaded steps save", Detail + ": " + e.what());
  }
  return ReadBytes(Path);
}

TSteps LoadFrom(const QString &Path) {
  TframeSettings frame;
  TIniFile ini(Path);
  frame.LoadFromIni(&ini);
  return StepsOf(frame);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *Argc, char ***Argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(*Argc, *Argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  FuzzedDataProvider in(Data, Size);
  Rovcore::SetDecimalSeparator(QLatin1Char(in.ConsumeBool() ? ',' : '.'));
  const std::string rest = in.ConsumeRemainingBytesAsString();
  const QByteArray bytes(rest.data(), qsizetype(rest.size()));
  const QString hostile = FuzzDir() + QStringLiteral("hostile.ini");
  const QString fresh = FuzzDir() + QStringLiteral("fresh.ini");
  WriteBytes(hostile, bytes);
  QFile::remove(fresh);
  const std::string detail = Hex(bytes);

  TframeSettings frame;
  {
    TIniFile ini(hostile);
    frame.LoadFromIni(&ini);
  }
  const TSteps loaded = StepsOf(frame);
  FUZZ_CHECK(loaded.Count >= TframeSettings::MinSteps && loaded.Count <= TframeSettings::MaxSteps, detail);
  for (const QString &stake : loaded.Stakes) {
    double value = 0;
    FUZZ_CHECK(Rovcore::TryStrToFloat(stake, value) && std::isfinite(value), Show(stake) + " from " + detail);
    FUZZ_CHECK(Rovcore::FloatToStr(value) == stake, Show(stake));
  }

  const QByteArray savedFresh = SaveTo(frame, fresh, detail);
  FUZZ_CHECK(LoadFrom(fresh) == loaded, Show(LoadFrom(fresh)) + " after saving " + Show(loaded));
  const QByteArray savedOver = SaveTo(frame, hostile, detail);
  const TSteps back = LoadFrom(hostile);
  FUZZ_CHECK(back == loaded, Show(back) + " after saving " + Show(loaded) + " over " + detail);

  TframeSettings again;
  {
    TIniFile ini(hostile);
    again.LoadFromIni(&ini);
  }
  FUZZ_CHECK(SaveTo(again, hostile, detail) == savedOver,
             "a second save over the file changed it: " + detail);
  QFile::remove(fresh);
  FUZZ_CHECK(SaveTo(again, fresh, detail) == savedFresh, "a second save into a new file changed it");
  return 0;
}
