#include "HistorySpins.h"

#include <sys/file.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>

#include "Strings.h"

namespace {

TManualHistoryText g_ManualText;
THistoryReader g_Reader;

constexpr uint8_t MaxSpin = 36;

// Files are read backwards in blocks of this size; the engine asks for at most
// 2000 spins, so one block holds what a search needs from any one file.
constexpr qint64 ReadBlock = 4096;

// Stores the spins of Text from its end toward the front of Spins, w being the next
// place to fill; stops when w falls below 0.
void ReadManualText(const QString &Text, THistory &Spins, int32_t &w) {
  int32_t tokenLen = 0;
  int32_t tokenValue = 0;
  const auto complete = [&] {
    if (tokenLen == 0) return;
    if (tokenValue <= MaxSpin && w >= 0) Spins[w--] = uint8_t(tokenValue);
    tokenLen = 0;
    tokenValue = 0;
  };
  for (qsizetype i = Text.size() - 1; i >= 0 && w >= 0; --i) {
    const char16_t c = Text[i].unicode();
    if (c >= u'0' && c <= u'9') {
      tokenValue += (c - u'0') * (tokenLen == 0 ? 1 : 10);
      if (++tokenLen == 2) complete();
    } else {
      complete();
    }
    if (i == 0) complete();
  }
}

// Reads one history file from its last byte toward its first, storing spins at w
// downwards. A block that fails to read is retried byte by byte from its end, so that
// exactly the bytes after the failing one are kept, as a byte-wise reader would.
void ReadHistoryFile(QIODevice &Device, THistory &Spins, int32_t &w) {
  std::array<char, ReadBlock> buffer;
  const auto store = [&](char Byte) {
    const uint8_t spin = uint8_t(Byte);
    if (spin <= MaxSpin) Spins[w--] = spin;
  };
  qint64 end = Device.size();
  while (w >= 0 && end > 0) {
    const qint64 len = std::min<qint64>({ReadBlock, end, qint64(w) + 1});
    const qint64 start = end - len;
    if (Device.seek(start) && Device.read(buffer.data(), len) == len) {
      for (qint64 i = len - 1; i >= 0 && w >= 0; --i) store(buffer[i]);
    } else {
      for (qint64 pos = end - 1; pos >= start && w >= 0; --pos) {
        char byte;
        if (!Device.seek(pos) || Device.read(&byte, 1) != 1) return;  // nothing before it is read
        store(byte);
      }
    }
    end = start;
  }
}

// Whether another open of the file holds the play window's exclusive lock. The
// shared lock taken for the test is given back at once, so a play window that
// creates its file in this instant is never kept waiting.
bool FileLocked(QFile &File) {
  if (::flock(File.handle(), LOCK_SH | LOCK_NB) != 0) return errno == EWOULDBLOCK;
  ::flock(File.handle(), LOCK_UN);
  return false;
}

}  // namespace

std::unique_ptr<QIODevice> OpenHistoryFile(const QString &Path) {
  if (!QFileInfo(Path).isFile()) return nullptr;
  auto file = std::make_unique<QFile>(Path);
  // Unbuffered: the reader seeks backwards, which would refill a read-ahead buffer every time.
  if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return nullptr;
  if (FileLocked(*file)) return nullptr;
  return file;
}

bool HistoryFileInUse(const QString &Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && FileLocked(file);
}

TManualHistoryText SetManualHistoryTextProvider(TManualHistoryText Provider) {
  TManualHistoryText previous = std::move(g_ManualText);
  g_ManualText = std::move(Provider);
  return previous;
}

THistoryReader SetHistoryReader(THistoryReader Reader) {
  THistoryReader previous = std::move(g_Reader);
  g_Reader = std::move(Reader);
  return previous;
}

int32_t LoadHistorySpins(int32_t Count, const QString &Source, THistory &Spins) {
  Count = std::max<int32_t>(Count, 0);
  Spins.assign(size_t(Count), 0);
  // Spins are stored from the back, so the newest ends last.
  int32_t w = Count - 1;
  if (Count > 0) {
    if (Source == untStrings::rsHistManual) {
      const QString text = g_ManualText ? g_ManualText() : QString();
      ReadManualText(text, Spins, w);
    } else {
      QStringList names;
      const bool autoOne = Source == untStrings::rsHistAutoOne;
      if (autoOne || Source == untStrings::rsHistAutoSome) {
        ListHistoryFiles(names);
        if (autoOne && names.size() > 1) names = QStringList{names.last()};
      } else if (!Source.contains(QLatin1Char('/'))) {
        names.append(Source);
      }
      const QString folder = HistoryFolder();
      for (qsizetype i = names.size() - 1; i >= 0 && w >= 0; --i) {
        const QString path = folder + names[i];
        const std::unique_ptr<QIODevice> device = g_Reader ? g_Reader(path) : OpenHistoryFile(path);
        if (device) ReadHistoryFile(*device, Spins, w);
      }
    }
  }
  // Fewer spins than asked for: move them to the front, order kept.
  const int32_t n = Count - 1 - w;
  if (n < Count) {
    std::move(Spins.begin() + (w + 1), Spins.end(), Spins.begin());
    Spins.resize(size_t(n));
  }
  return n;
}
