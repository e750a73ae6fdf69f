#include "History.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "ProgramFolder.h"

namespace {

THistoryClock g_Clock;

// Counters after the seconds run from 2 (the second file of that second) to 99:
// two digits keep the names sortable, and a program creates at most one file per
// play window, so even several programs at once stay far below the limit.
constexpr int32_t FirstCounter = 2;
constexpr int32_t LastCounter = 99;

// Attempts of CreateNewHistoryFile when another program takes the chosen name first.
constexpr int MaxCreateAttempts = 3;

// A dangling link occupies its name as well: exclusive creation fails on it.
bool EntryExists(const QString &Path) {
  const QFileInfo info(Path);
  return info.exists() || info.isSymLink();
}

}  // namespace

QString TwoDigits(int32_t Value) {
  QString text = QString::number(Value);
  if (text.size() == 1) text.prepend(QLatin1Char('0'));
  return text;
}

QString HistoryFolder() { return ProgramFolder() + QStringLiteral("history/"); }

THistoryClock SetHistoryClock(THistoryClock Clock) {
  THistoryClock previous = std::move(g_Clock);
  g_Clock = std::move(Clock);
  return previous;
}

QString HistoryFileNameAt(const QDateTime &Time) {
  const QDateTime local = Time.toLocalTime();
  const QDate date = local.date();
  const QTime time = local.time();
  return QString::number(date.year()) + QLatin1Char('_') + TwoDigits(date.month()) + QLatin1Char('_') +
         TwoDigits(date.day()) + QLatin1Char('_') + TwoDigits(time.hour()) + QLatin1Char('_') +
         TwoDigits(time.minute()) + QLatin1Char('_') + TwoDigits(time.second()) + QStringLiteral(".hrv");
}

QString NewHistoryFileName() {
  const QDateTime now = g_Clock ? g_Clock() : QDateTime::currentDateTime();
  const QString folder = HistoryFolder();
  const QString plain = HistoryFileNameAt(now);
  QString path = folder + plain;
  if (!EntryExists(path)) return path;
  const QString stem = plain.chopped(4);  // without ".hrv"
  for (int32_t counter = FirstCounter; counter <= LastCounter; ++counter) {
    path = folder + stem + QLatin1Char('_') + TwoDigits(counter) + QStringLiteral(".hrv");
    if (!EntryExists(path)) break;
  }
  return path;
}

bool CreateNewHistoryFile(QFile &File) {
  for (int attempt = 0; attempt < MaxCreateAttempts; ++attempt) {
    File.setFileName(NewHistoryFileName());
    if (File.open(QIODevice::ReadWrite | QIODevice::NewOnly)) return true;
    // Only a name taken since it was chosen is worth another choice; a missing or
    // read-only folder fails the same way every time.
    if (!EntryExists(File.fileName())) return false;
  }
  return false;
}

void ListHistoryFiles(QStringList &List) {
  const QString folder = HistoryFolder();
  if (!QFileInfo(folder).isDir()) QDir().mkdir(folder);
  // Without QDir::CaseSensitive the pattern matches ignoring case.
  const QDir dir(folder);
  List +=
      dir.entryList({QStringLiteral("*.hrv")},
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  std::stable_sort(List.begin(), List.end(), [](const QString &A, const QString &B) {
    return QString::compare(A, B, Qt::CaseInsensitive) < 0;
  });
}
