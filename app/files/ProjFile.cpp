#include "ProjFile.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <exception>
#include <memory>

#include "AtomicFile.h"
#include "BetSystems.h"
#include "CustomBetSystem.h"
#include "ErrorText.h"
#include "IniFile.h"
#include "NumberFormat.h"
#include "ProgramFolder.h"
#include "SettingsFields.h"
#include "Strings.h"

namespace {

const QString DataFileBaseName = QStringLiteral("rv.dat");

const QString secMain = QStringLiteral("Main");
const QString keyCurProj = QStringLiteral("CurProj");
const QString secMainWnd = QStringLiteral("MainWnd");
const QString secPlayModeWnd = QStringLiteral("PlayModeWnd");
const QString keyMax = QStringLiteral("Max");
const QString keyLeft = QStringLiteral("Left");
const QString keyTop = QStringLiteral("Top");
const QString keyWidth = QStringLiteral("Width");
const QString keyHeight = QStringLiteral("Height");

// Restored coordinates beyond this lie on no screen; keeping them within it keeps
// all rectangle arithmetic inside 32 bits whatever the file holds.
constexpr int32_t MaxCoordinate = 1 << 24;

// The data file as it is on disk now. One that cannot be read reads as empty:
// positions and the last settings file then take their defaults, and the first
// write reports the fault.
std::unique_ptr<TIniFile> ReadDataFile(const QString &FileName) {
  try {
    return std::make_unique<TIniFile>(FileName);
  } catch (const Rovcore::EFileReadError &) {
    return std::make_unique<TIniFile>(QString());
  }
}

// Reads FileName as it is now, lets Write set keys, and saves them in one commit.
// A file that cannot be read cannot be written either.
template <typename TWrite>
void UpdateIniFile(const QString &FileName, TWrite Write) {
  std::unique_ptr<TIniFile> ini;
  try {
    ini = std::make_unique<TIniFile>(FileName);
  } catch (const Rovcore::EFileReadError &) {
    throw Rovcore::EFileWriteError(FileName);
  }
  Write(*ini);
  ini->UpdateFile();
}

std::optional<int32_t> ReadCoordinate(const TIniFile &Ini, const QString &Section, const QString &Ident) {
  int32_t value = 0;
  if (!Rovcore::TryStrToInt(Ini.ReadString(Section, Ident, QString()), value)) return std::nullopt;
  return std::max(-MaxCoordinate, std::min(value, MaxCoordinate));
}

TWndBounds ReadBounds(const TIniFile &Ini, const QString &Section) {
  return {ReadCoordinate(Ini, Section, keyLeft), ReadCoordinate(Ini, Section, keyTop),
          ReadCoordinate(Ini, Section, keyWidth), ReadCoordinate(Ini, Section, keyHeight)};
}

void WriteBounds(TIniFile &Ini, const QString &Section, const QRect &Bounds) {
  Ini.WriteInteger(Section, keyLeft, Bounds.left());
  Ini.WriteInteger(Section, keyTop, Bounds.top());
  Ini.WriteInteger(Section, keyWidth, Bounds.width());
  Ini.WriteInteger(Section, keyHeight, Bounds.height());
}

// What to assign to a window after reading Saved: the keys found, or, when the
// window would end up where its caption cannot be reached, all four fitted bounds.
TWndBounds RestoredBounds(const TWndBounds &Saved, const TWndPlacement &Current,
                          const QList<QRect> &Screens) {
  const QRect target = Saved.Over(Current.Bounds);
  const QRect fitted = FitToScreens(target, Screens, Current.MinSize);
  return fitted == target ? Saved : TWndBounds::All(fitted);
}

// A record as its table describes it; a missing key reads as the record's own
// initial value.
template <typename TRecord>
TRecord ReadRecord(const TIniFile &Ini) {
  const QString section = QString::fromLatin1(TSettingFields<TRecord>::Section);
  const TRecord d;
  TRecord r;
  for (const TSettingField<TRecord> &f : TSettingFields<TRecord>::Fields) {
    const QString key = QString::fromLatin1(f.Key);
    if (f.Number)
      r.*f.Number = Ini.ReadInteger(section, key, d.*f.Number);
    else if (f.Flag)
      r.*f.Flag = Ini.ReadBool(section, key, d.*f.Flag);
    else
      r.*f.Text = Ini.ReadString(section, key, d.*f.Text);
  }
  return r;
}

template <typename TRecord>
void WriteRecord(TIniFile &Ini, const TRecord &Record) {
  const QString section = QString::fromLatin1(TSettingFields<TRecord>::Section);
  for (const TSettingField<TRecord> &f : TSettingFields<TRecord>::Fields) {
    const QString key = QString::fromLatin1(f.Key);
    if (f.Number)
      Ini.WriteInteger(section, key, Record.*f.Number);
    else if (f.Flag)
      Ini.WriteBool(section, key, Record.*f.Flag);
    else
      Ini.WriteString(section, key, Record.*f.Text);
  }
}

// The settings files' dialogs: a file to open must exist; the save dialog shows
// hidden files too.
TFileDialogOptions SettingsDialogOptions(bool Save) {
  TFileDialogOptions o;
  o.Title = Save ? untStrings::rsSaveSettingsTitle : untStrings::rsOpenSettingsTitle;
  o.Filter = untStrings::rsSettingsFilter;
  o.DefaultExt = untStrings::rsSettingsExt;
  o.Save = Save;
  o.FileMustExist = !Save;
  o.ShowHidden = Save;
  return o;
}

QString ErrorText(std::exception_ptr Error) {
  return Rovcore::ExceptionText(Error, untStrings::rsUnknownError);
}

}  // namespace

QString DataFileName() { return ProgramFolder() + DataFileBaseName; }

bool SettingsFileExists(const QString &FileName) {
  if (FileName.isEmpty()) return false;
  struct stat st {};
  return ::stat(QFile::encodeName(FileName).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

TFileDialogOptions dlgOpenOptions() { return SettingsDialogOptions(false); }

TFileDialogOptions dlgSaveOptions() { return SettingsDialogOptions(true); }

TProjFile::TProjFile(IProjFileHost &Host) : FHost(Host), FDataFile(DataFileName()) {
  MainWndStateLoad();
  ReloadHistoryFilesList();
  LoadBetSystemsList();
  FHost.SelectHistFile(0);
  FHost.SetPaymentTypeItems({untStrings::rsPaymentStandard, untStrings::rsPaymentNoHouseEdge});
  FHost.btnHistReloadClick();
}

TProjFile::~TProjFile() {
  // A caller that has just closed (and could report a failure) needs no second write.
  if (FCurProjWritten && *FCurProjWritten == FFileName) return;
  try {
    Close();
  } catch (...) {
  }
}

bool TProjFile::Close() {
  // A name with a line break cannot stand on one line of the data file: the next
  // start takes the defaults, as for a file that is gone, and the close goes on.
  const bool storable = !FFileName.contains(QLatin1Char('\n')) && !FFileName.contains(QLatin1Char('\r'));
  const QString name = storable ? FFileName : QString();
  UpdateIniFile(FDataFile, [&](TIniFile &Ini) { Ini.WriteString(secMain, keyCurProj, name); });
  FCurProjWritten = name;
  return true;
}

// --- Window positions.

void TProjFile::MainWndStateLoad() {
  const std::unique_ptr<TIniFile> ini = ReadDataFile(FDataFile);
  if (ini->ReadBool(secMainWnd, keyMax, false)) {
    FHost.SetMainWndMaximized();
    return;
  }
  const TWndBounds saved = ReadBounds(*ini, secMainWnd);
  if (!saved.Any()) return;
  FHost.SetMainWndBounds(RestoredBounds(saved, FHost.MainWndPlacement(), FHost.AvailableScreens()));
}

void TProjFile::MainWndStateSave() {
  const TWndPlacement placement = FHost.MainWndPlacement();
  UpdateIniFile(FDataFile, [&](TIniFile &Ini) {
    // Maximized: the bounds keep those of an earlier save, the place to return to.
    // A window never placed (declined before it ever showed) has no bounds of
    // its own: its size is no outer size before a frame is known, and the next
    // start would read it as one; the keys stay as they are.
    Ini.WriteBool(secMainWnd, keyMax, placement.Maximized);
    if (!placement.Maximized && placement.Placed) WriteBounds(Ini, secMainWnd, placement.Bounds);
  });
}

void TProjFile::PlayModeWndStateLoad() {
  TWndPlacement placement;
  if (!FHost.PlayWndPlacement(placement)) return;
  const TWndBounds saved = ReadBounds(*ReadDataFile(FDataFile), secPlayModeWnd);
  if (!saved.Any()) return;
  FHost.SetPlayWndBounds(RestoredBounds(saved, placement, FHost.AvailableScreens()));
}

void TProjFile::PlayModeWndStateSave() {
  TWndPlacement placement;
  if (!FHost.PlayWndPlacement(placement) || placement.Minimized) return;
  UpdateIniFile(FDataFile, [&](TIniFile &Ini) { WriteBounds(Ini, secPlayModeWnd, placement.Bounds); });
}

// --- Settings files.

bool TProjFile::Open() { return Open(QCoreApplication::arguments()); }

bool TProjFile::Open(const QStringList &Arguments) {
  FStartupError.clear();
  try {
    QString candidate = Arguments.size() > 1 ? Arguments[1] : QString();
    if (!SettingsFileExists(candidate)) {
      candidate = ReadDataFile(FDataFile)->ReadString(secMain, keyCurProj, QString());
      if (!SettingsFileExists(candidate)) candidate.clear();
    }
    return OpenAs(candidate);
  } catch (...) {
    FStartupError = ErrorText(std::current_exception());
  }
  return false;
}

bool TProjFile::OpenAs(const QString &AFileName) {
  Close();
  SetFileName(SettingsFileExists(AFileName) ? AFileName : QString());
  PrepareLoad();
  LoadSettings();
  return true;
}

void TProjFile::LoadSettings() {
  // An empty name reads as an empty file: every key takes its default.
  const std::unique_ptr<TIniFile> ini = std::make_unique<TIniFile>(FFileName);
  FHost.SetPlaySettings(ReadRecord<TPlaySettings>(*ini));
  FHost.SetVisualSettins(ReadRecord<TVisualSettings>(*ini));

  TTestSettings ts = ReadRecord<TTestSettings>(*ini);
  // The simulator's runs call the loaded bet system: while it shows, a file that
  // names another installed one keeps the loaded one, as a name in no item does.
  bool locked = false;
  if (FHost.SimulatorShowing()) {
    const QString chosen = FHost.GetTestSettings().BetSystem;
    if (ts.BetSystem != chosen && FHost.IsBetSystemItem(ts.BetSystem)) {
      ts.BetSystem = chosen;
      locked = true;
    }
  }
  FHost.SetTestSettings(ts);

  // What the bet system writes into this object is never saved: nothing commits it.
  if (TCustomBetSystem *bs = FHost.BetSystem()) bs->LoadSettingsFromIni(ini.get());
  FHost.RedrawHistoryPicker();
  FHost.RedrawForecastTable();
  if (locked) FHost.ShowWarning(untStrings::rsBetSystemLocked);
}

bool TProjFile::Save() {
  if (SettingsFileExists(FFileName)) return SaveAs(FFileName);
  return SaveAs(QString());
}

bool TProjFile::SaveAs(const QString &AFileName) {
  QString name = AFileName;
  if (name.isEmpty()) {
    QString chosen;
    if (!FHost.ExecuteFileDialog(dlgSaveOptions(), chosen) || chosen.isEmpty()) return false;
    name = chosen;
  }
  // The host's keys and the bet system's sections are set on the file as it is
  // and saved in one commit: a failure anywhere, the bet system's included,
  // leaves the file, the current name and the title as they were. Only when the
  // folder's sync alone fails is the new content in place; the save is reported
  // as failed all the same, and the name stays until a save succeeds.
  UpdateIniFile(name, [&](TIniFile &Ini) {
    WriteRecord(Ini, FHost.GetPlaySettings());
    WriteRecord(Ini, FHost.GetVisualSettings());
    WriteRecord(Ini, FHost.GetTestSettings());
    if (TCustomBetSystem *bs = FHost.BetSystem()) bs->SaveSettingsToIni(&Ini);
  });
  SetFileName(name);
  return false;
}

void TProjFile::DefaultSettings() {
  SetFileName(QString());
  LoadSettings();
}

void TProjFile::SetFileName(const QString &Value) {
  FFileName = Value;
  FHost.ShowSettingsFileName(FFileName);
}

// --- Lists.

void TProjFile::ReloadHistoryFilesList() {
  FHost.SetHistFileItems({untStrings::rsHistAutoSome, untStrings::rsHistManual});
}

void TProjFile::LoadBetSystemsList() { FHost.SetBetSystemItems(ListBetSystems(BetSystemsFolder())); }
