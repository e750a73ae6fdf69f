/*
 * Produces repeatable saves of four kinds through the program's own save paths, so that the same
 * version number always yields the same bytes. TFaultSaver keeps one TState per kind. It holds the
 * program folder override, a host whose settings come from the version, a settings store for the
 * settings and data kinds, and a session history file. Save first loads the version into the host,
 * then runs the save for its kind. RenderVersion builds the expected bytes in a scratch folder,
 * and FillFileSystem brings a file system close to full.
 */
#include "FaultSaves.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include "CustomBetSystem.h"
#include "ProgramFolder.h"
#include "ProjFile.h"
#include "QuietProjFileHost.h"
#include "ResultsExport.h"
#include "SessionHistFile.h"

namespace {

const QString SettingsFileName = QStringLiteral("faults.rv3");
const QString ExportFileName = QStringLiteral("results.csv");

// Spins per export: about 340 KB, so the atomic writer flushes its buffer
// several times and a kill can land in the middle of the temporary file.
constexpr int32_t ExportSpins = 800;

// Spins of a session save with a negative version: more than a page, so that
// the save needs room that a full disk no longer has.
constexpr int32_t LargeSessionSave = 6000;

// The settings store's window on the program: records and bounds taken from the
// version, everything else answered with nothing.
class TVersionHost final : public TQuietProjFileHost {
 public:
  // Each group is reset to its defaults before fields are set, so nothing carries over from the
  // last version. For V=40: Protection 3, AdditionalProtect true, FTStyle 4, SeriesLength 41, rect
  // (40,20,440,340).
  void SetVersion(int32_t V) {
    Play = TPlaySettings();
    Play.TablesCnt = V;
    Play.Protection = V % 37;
    Play.AdditionalProtect = V % 2 == 0;
    Visual = TVisualSettings();
    Visual.FTStyle = V % 9;
    Test = TTestSettings();
    Test.SeriesLength = V + 1;
    Main = TWndPlacement{false, false, QRect(V, V / 2, 400 + V % 300, 300 + V % 200), QSize(200, 150)};
  }
};

// A run's results that differ from version to version in every line.
struct TVersionResults {
  // Spin s is (s*7+V)%37. It carries one bet of 1.5+s%5 on (s+V)%37 and wins 2.5 when the spin is
  // a multiple of 3, else loses 1.5. Totals is a running sum that starts at V. For V=0, s=1: spin
  // 7, bet 2.5 on 1, result -1.5, total -1.5.
  explicit TVersionResults(int32_t V)
      : Spins(ExportSpins),
        Bets(ExportSpins),
        TotalBets(ExportSpins),
        Results(ExportSpins),
        Totals(ExportSpins) {
    double total = V;
    for (int32_t s = 0; s < ExportSpins; ++s) {
      const uint8_t spin = uint8_t((s * 7 + V) % 37);
      Spins[size_t(s)] = spin;
      Bets[size_t(s)].fill(0.0);
      Bets[size_t(s)][size_t((s + V) % 37)] = 1.5 + s % 5;
      TotalBets[size_t(s)] = 1.5 + s % 5;
      Results[size_t(s)] = spin % 3 == 0 ? 2.5 : -1.5;
      total += Results[size_t(s)];
      Totals[size_t(s)] = total;
    }
  }
  // The pointers refer to this object's vectors, so it must outlive every use of the returned
  // arrays.
  TResultsArrays Arrays() const {
    return {ExportSpins, Spins.data(), Bets.data(), TotalBets.data(), Results.data(), Totals.data()};
  }
  std::vector<uint8_t> Spins;
  std::vector<TBets> Bets;
  std::vector<double> TotalBets, Results, Totals;
};

}  // namespace

const char *SaveKindName(TSaveKind Kind) {
  switch (Kind) {
    case TSaveKind::Settings:
      return "settings";
    case TSaveKind::Data:
      return "data";
    case TSaveKind::Export:
      return "export";
    case TSaveKind::Session:
      return "session";
  }
  return "?";
}

bool SaveKindFromName(const QString &Name, TSaveKind &Kind) {
  for (TSaveKind k : {TSaveKind::Settings, TSaveKind::Data, TSaveKind::Export, TSaveKind::Session}) {
    // No match leaves Kind unchanged.
    if (Name == QLatin1String(SaveKindName(k))) {
      Kind = k;
      return true;
    }
  }
  return false;
}

QString SaveTarget(TSaveKind Kind, const QString &Folder) {
  // Adds a slash only when it is missing, so "x" and "x/" give the same targets.
  QString root = Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
  switch (Kind) {
    case TSaveKind::Settings:
      return root + SettingsFileName;
    case TSaveKind::Data:
      return root + QStringLiteral("rv.dat");
    case TSaveKind::Export:
      return root + ExportFileName;
    case TSaveKind::Session:
      return root + QStringLiteral("history/");
  }
  return root;
}

QByteArray SessionSpins(int32_t Version) {
  // A non-negative version gives 1 + (V*2654435761 mod 2^32) % 40 spins, so 1 to 40. Version 0
  // gives 1 and version 1 gives 2.
  const int32_t count = Version < 0 ? LargeSessionSave : 1 + int32_t((uint32_t(Version) * 2654435761u) % 40u);
  QByteArray spins;
  for (int32_t i = 0; i < count; ++i) spins.append(char((Version * 11 + i * 5) % 37));
  return spins;
}

QByteArray SessionContent(int32_t First, int32_t Last) {
  QByteArray content;
  // Empty when Last < First, because the loop never runs.
  for (int32_t v = First; v <= Last; ++v) content += SessionSpins(v);
  return content;
}

struct TFaultSaver::TState {
  TState(TSaveKind K, const QString &Folder) : Kind(K), Root(SaveTarget(K, Folder)), Override(Folder) {
    // Proj exists only for these two kinds, and Save dereferences it only in their cases.
    if (Kind == TSaveKind::Settings || Kind == TSaveKind::Data) Proj = std::make_unique<TProjFile>(Host);
  }
  TSaveKind Kind;
  QString Root;
  // Declared before Host, Proj and Session, so it is destroyed after them. A final write from the
  // store when it is destroyed still goes into this folder.
  TProgramFolderOverride Override;
  TVersionHost Host;
  std::unique_ptr<TProjFile> Proj;
  TSessionHistFile Session;
};

TFaultSaver::TFaultSaver(TSaveKind Kind, const QString &Folder)
    : FState(std::make_unique<TState>(Kind, Folder)) {}

TFaultSaver::~TFaultSaver() = default;

void TFaultSaver::Save(int32_t Version) {
  TState &s = *FState;
  // Set before any save, so every kind saves this version's values.
  s.Host.SetVersion(Version);
  switch (s.Kind) {
    case TSaveKind::Settings:
      s.Proj->SaveAs(s.Root);
      break;
    case TSaveKind::Data:
      s.Proj->MainWndStateSave();
      break;
    case TSaveKind::Export:
      // The temporary lives until the call returns, so the arrays' pointers stay valid.
      ExportResults(TVersionResults(Version).Arrays(), s.Root);
      break;
    case TSaveKind::Session: {
      THistory buffer;
      for (char c : SessionSpins(Version)) buffer.push_back(uint8_t(c));
      QString error;
      if (!SaveManualSpins(s.Session, buffer, error)) throw std::runtime_error(error.toStdString());
      break;
    }
  }
}

QByteArray RenderVersion(TSaveKind Kind, const QByteArray *Initial, int32_t Version) {
  QTemporaryDir scratch;
  if (!scratch.isValid()) throw std::runtime_error("no scratch folder");
  const QString target = SaveTarget(Kind, scratch.path());
  // The target is written first, so the save replaces an existing file exactly as it does in
  // place.
  if (Initial) {
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly) || f.write(*Initial) != Initial->size())
      throw std::runtime_error("cannot prepare the scratch file");
  }
  {
    // Scoped so the saver is destroyed, with its final writes, before the target is read.
    TFaultSaver saver(Kind, scratch.path());
    saver.Save(Version);
  }
  QFile f(target);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("no rendered file");
  return f.readAll();
}

bool FillFileSystem(const QString &Filler, int64_t FreeBytes) {
  const QByteArray name = QFile::encodeName(Filler);
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::vector<char> page(4096, 'F');
  int64_t size = 0;
  bool full = false;
  // Bounded: the test file systems hold a few megabytes.
  for (int i = 0; i < 1 << 20 && !full; ++i) {
    const ssize_t n = ::write(fd, page.data(), page.size());
    if (n > 0) size += n;
    // A short write that returned any count ends the fill. A failure ends it only on ENOSPC; other
    // errors keep looping and then return false.
    if (n < ssize_t(page.size())) full = n >= 0 || errno == ENOSPC;
  }
  // Gives FreeBytes back. Filling 4194304 bytes with FreeBytes 8192 truncates the file to 4186112.
  // When FreeBytes ≥ size, the file is emptied.
  bool ok = full && ::ftruncate(fd, size > FreeBytes ? size - FreeBytes : 0) == 0;
  // The close runs even when the fill failed.
  ok = ::close(fd) == 0 && ok;
  return ok;
}
