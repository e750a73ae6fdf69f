// The history manager on a large history folder: "Reload list" with 10,000
// history files (HistoryManager_Reload_10k, at most 100 ms) and choosing a 50 MB
// history file (HistoryManager_Choose_50MB, at most 10 ms, memory growth under
// 1 MB: only the file's last 2000 spins are read). The counters: rss_growth_kb,
// the resident memory after the runs less the memory before them; peak_growth_kb,
// how far the runs raised the process's peak.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "History.h"
#include "HistoryManager.h"
#include "ProgramFolder.h"

namespace {

// Resident memory now, from the kernel's per-process counters.
int64_t ResidentKb() {
  FILE *f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long size = 0, resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &size, &resident);
  std::fclose(f);
  return read == 2 ? int64_t(resident) * sysconf(_SC_PAGESIZE) / 1024 : 0;
}

// The process's peak resident memory so far.
int64_t PeakKb() {
  rusage usage{};
  return getrusage(RUSAGE_SELF, &usage) == 0 ? int64_t(usage.ru_maxrss) : 0;
}

void WriteFile(const QString &Path, const QByteArray &Bytes) {
  QFile f(Path);
  if (!f.open(QIODevice::WriteOnly) || f.write(Bytes) != Bytes.size()) std::abort();
}

void HistoryManager_Reload_10k(benchmark::State &State) {
  QTemporaryDir dir;
  TProgramFolderOverride program(dir.path() + QLatin1Char('/'));
  QDir().mkpath(HistoryFolder());
  const QDateTime start(QDate(2026, 1, 1), QTime(0, 0, 0));
  const QByteArray spins("\x07\x00\x20\x05", 4);
  for (int i = 0; i < 10000; ++i)
    WriteFile(HistoryFolder() + HistoryFileNameAt(start.addSecs(qint64(i) * 97)), spins);
  THistoryManager manager;
  for (auto _ : State) {
    manager.Reload();
    benchmark::DoNotOptimize(manager.Items().size());
  }
  if (manager.Items().size() != 10000) State.SkipWithError("not every file listed");
}
BENCHMARK(HistoryManager_Reload_10k)->Unit(benchmark::kMillisecond);

void HistoryManager_Choose_50MB(benchmark::State &State) {
  QTemporaryDir dir;
  TProgramFolderOverride program(dir.path() + QLatin1Char('/'));
  QDir().mkpath(HistoryFolder());
  const QString name = QStringLiteral("2026_01_01_00_00_00.hrv");
  {
    // Written in blocks, so the set-up itself does not raise the peak measured below.
    QFile f(HistoryFolder() + name);
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    QByteArray block(qsizetype(37) * 1024, '\0');
    for (qsizetype i = 0; i < block.size(); ++i) block[i] = char(i % 37);
    for (qint64 written = 0; written < qint64(50) * 1024 * 1024; written += block.size())
      if (f.write(block) != block.size()) std::abort();
  }
  WriteFile(HistoryFolder() + QStringLiteral("2026_01_01_00_00_00.txt"), "A long evening\r\nat table 4\r\n");
  THistoryManager manager;
  manager.Reload();
  manager.Choose(0);  // the first read brings the code and the file's tail in
  const int64_t before = ResidentKb();
  const int64_t peakBefore = PeakKb();
  for (auto _ : State) {
    const QString error = manager.Choose(0);
    benchmark::DoNotOptimize(manager.Content().size());
    if (!error.isEmpty()) State.SkipWithError("the comment was not read");
  }
  State.counters["rss_growth_kb"] = double(ResidentKb() - before);
  State.counters["peak_growth_kb"] = double(PeakKb() - peakBefore);
  State.counters["content_chars"] = double(manager.Content().size());
}
BENCHMARK(HistoryManager_Choose_50MB)->Unit(benchmark::kMillisecond);

}  // namespace
