// The history readers and the typed-series tokenizer against plain references:
// the newest spins of history files (any bytes, a device that fails at a chosen
// byte, several files), of the manual text, and the cleaning of a typed series.

#include <QBuffer>
#include <QDir>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "FuzzSupport.h"
#include "HistorySpins.h"
#include "ProgramFolder.h"
#include "SimulatorText.h"
#include "Strings.h"

namespace {

// A history file held in memory; reads that touch byte FailAt fail.
class TFuzzDevice : public QIODevice {
 public:
  TFuzzDevice(QByteArray Bytes, qint64 FailAt) : FBytes(std::move(Bytes)), FFailAt(FailAt) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);  // as the real reader opens files
  }
  bool isSequential() const override { return false; }
  qint64 size() const override { return FBytes.size(); }

 protected:
  qint64 readData(char *Out, qint64 Max) override {
    const qint64 at = pos();
    const qint64 n = std::min<qint64>(Max, FBytes.size() - at);
    if (n <= 0) return 0;
    if (FFailAt >= at && FFailAt < at + n) return -1;
    std::memcpy(Out, FBytes.constData() + at, size_t(n));
    return n;
  }
  qint64 writeData(const char *, qint64) override { return -1; }

 private:
  QByteArray FBytes;
  qint64 FFailAt;
};

struct TFuzzFile {
  QByteArray Bytes;
  qint64 FailAt = -1;
};

std::map<QString, TFuzzFile> g_Files;  // by name within the history folder

// The spins a reader keeps of one file: the bytes after a failing one, 0..36 only.
THistory ReferenceFileSpins(const TFuzzFile &File) {
  THistory spins;
  const qsizetype from = File.FailAt < File.Bytes.size() ? File.FailAt + 1 : 0;
  for (qsizetype i = from; i < File.Bytes.size(); ++i)
    if (uint8_t(File.Bytes[i]) <= 36) spins.push_back(uint8_t(File.Bytes[i]));
  return spins;
}

// Runs of ASCII digits pair up from their right end; numbers above 36 are dropped.
THistory ReferenceManualSpins(const QString &Text) {
  THistory spins;
  qsizetype i = 0;
  while (i < Text.size()) {
    if (!(Text[i].unicode() >= '0' && Text[i].unicode() <= '9')) {
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < Text.size() && Text[end].unicode() >= '0' && Text[end].unicode() <= '9') ++end;
    qsizetype at = i;
    if ((end - i) % 2 == 1) {
      spins.push_back(uint8_t(Text[at].unicode() - '0'));
      ++at;
    }
    for (; at < end; at += 2) {
      const int value = (Text[at].unicode() - '0') * 10 + (Text[at + 1].unicode() - '0');
      if (value <= 36) spins.push_back(uint8_t(value));
    }
    i = end;
  }
  return spins;
}

THistory Newest(const THistory &Spins, int32_t Count) {
  const size_t n = std::min(Spins.size(), size_t(std::max(Count, 0)));
  return THistory(Spins.end() - qsizetype(n), Spins.end());
}

std::string Show(const THistory &Spins) {
  std::string out;
  for (const uint8_t s : Spins) out += std::to_string(s) + ' ';
  return out;
}

// Lines broken at CR, LF or CR LF; a break at the very end opens no line.
QStringList ReferenceLines(const QString &Text) {
  QStringList lines;
  QString line;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    if (Text[i] == QLatin1Char('\r') || Text[i] == QLatin1Char('\n')) {
      lines << line;
      line.clear();
      if (Text[i] == QLatin1Char('\r') && i + 1 < Text.size() && Text[i + 1] == QLatin1Char('\n')) ++i;
    } else {
      line += Text[i];
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

QString ReferenceCleaned(const QStringList &Lines) {
  QStringList kept;
  for (const QString &line : Lines) {
    qsizetype a = 0, b = line.size();
    while (a < b && line[a].unicode() <= 0x20) ++a;
    while (b > a && line[b - 1].unicode() <= 0x20) --b;
    int32_t value = -1;
    if (ReferenceInt(line.mid(a, b - a), value) && value >= 0 && value <= 36) kept << QString::number(value);
  }
  return kept.join(QLatin1Char('\n'));
}

const QStringList FileNames = {QStringLiteral("2020_01_01_00_00_01.hrv"),
                               QStringLiteral("2020_01_01_00_00_02.hrv"),
                               QStringLiteral("2020_01_01_00_00_03.hrv")};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  static TProgramFolderOverride folder(FuzzDir());
  QDir(FuzzDir()).mkpath(QStringLiteral("history"));
  for (const QString &name : FileNames)
    WriteBytes(FuzzDir() + QStringLiteral("history/") + name, QByteArray());
  SetHistoryReader([](const QString &Path) -> std::unique_ptr<QIODevice> {
    const auto it = g_Files.find(Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1));
    if (it == g_Files.end()) return nullptr;
    return std::make_unique<TFuzzDevice>(it->second.Bytes, it->second.FailAt);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  FuzzedDataProvider in(Data, Size);
  const int32_t count = in.ConsumeIntegralInRange<int32_t>(-2, 2100);
  const int source = in.ConsumeIntegralInRange(0, 3);
  g_Files.clear();
  THistory all;  // oldest first over the files
  for (const QString &name : FileNames) {
    TFuzzFile file;
    file.FailAt = in.ConsumeBool() ? in.ConsumeIntegralInRange<qint64>(0, 3000) : -1;
    const std::string bytes = in.ConsumeRandomLengthString(3000);
    file.Bytes = QByteArray(bytes.data(), qsizetype(bytes.size()));
    const THistory spins = ReferenceFileSpins(file);
    all.insert(all.end(), spins.begin(), spins.end());
    g_Files[name] = std::move(file);
  }
  const std::string textBytes = in.ConsumeRemainingBytesAsString();
  const QString text = QString::fromUtf8(textBytes.data(), qsizetype(textBytes.size()));
  SetManualHistoryTextProvider([&text] { return text; });

  THistory expected;
  QString name;
  switch (source) {
    case 0:
      name = untStrings::rsHistAutoSome;
      expected = Newest(all, count);
      break;
    case 1:
      name = untStrings::rsHistAutoOne;
      expected = Newest(ReferenceFileSpins(g_Files[FileNames.last()]), count);
      break;
    case 2:
      name = FileNames[1];
      expected = Newest(ReferenceFileSpins(g_Files[name]), count);
      break;
    default:
      name = untStrings::rsHistManual;
      expected = Newest(ReferenceManualSpins(text), count);
      break;
  }
  THistory spins{99};
  const int32_t n = LoadHistorySpins(count, name, spins);
  FUZZ_CHECK(spins == expected && n == int32_t(expected.size()),
             "source " + std::to_string(source) + " count " + std::to_string(count) + " gives " +
                 Show(spins) + "\nexpected " + Show(expected));
  SetManualHistoryTextProvider({});

  // The typed series: cleaned line by line, and cleaning is idempotent.
  const QStringList lines = ReferenceLines(text);
  const QString cleaned = CheckManualSeriesText(text);
  FUZZ_CHECK(cleaned == ReferenceCleaned(lines),
             Show(text) + " cleans to " + Show(cleaned) + ", expected " + Show(ReferenceCleaned(lines)));
  FUZZ_CHECK(CheckManualSeriesText(cleaned) == cleaned, Show(cleaned));
  FUZZ_CHECK(HasManualSpin(lines) == !cleaned.isEmpty(), Show(text));
  return 0;
}
