#include "HistoryManager.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <iterator>

#include "AtomicFile.h"
#include "History.h"
#include "HistorySpins.h"
#include "NumberFormat.h"
#include "Strings.h"

namespace {

// The code points of Windows-1252's bytes 0x80 to 0x9F; the unassigned five keep
// their byte value, as the system's own conversion does.
constexpr char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeCp1252(const QByteArray &Bytes) {
  QString text;
  text.reserve(Bytes.size());
  for (const char c : Bytes) {
    const auto b = static_cast<unsigned char>(c);
    text.append(b >= 0x80 && b < 0xA0 ? QChar(Cp1252High[b - 0x80]) : QChar(char16_t(b)));
  }
  return text;
}

// Windows-1252 of Text, false when a character has no byte there. Every byte
// decodes to its own character, so the bytes read are the bytes written.
bool EncodeCp1252(const QString &Text, QByteArray &Bytes) {
  Bytes.clear();
  Bytes.reserve(Text.size());
  for (const QChar c : Text) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      Bytes.append(char(u));
      continue;
    }
    const char16_t *found = std::find(std::begin(Cp1252High), std::end(Cp1252High), u);
    if (found == std::end(Cp1252High)) return false;
    Bytes.append(char(0x80 + (found - std::begin(Cp1252High))));
  }
  return true;
}

bool IsValidUtf8(QByteArrayView Bytes) {
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = utf8.decode(Bytes);  // decode() only converts when it becomes a text
  return !utf8.hasError();
}

bool HasNonAscii(const QByteArray &Bytes) {
  return std::any_of(Bytes.begin(), Bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Decodes without dropping a mark that starts Bytes: the caller has taken the
// file's own mark off already.
QString Decode(QStringConverter::Encoding Encoding, QByteArrayView Bytes) {
  QStringDecoder decoder(Encoding,
                         QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(Bytes);
}

std::unique_ptr<QIODevice> OpenCommentFile(const QString &Path) {
  auto file = std::make_unique<QFile>(Path);
  (void)file->open(QIODevice::ReadOnly);
  return file;
}

TCommentReader g_CommentReader;

bool IsRegularFile(const QString &Path) {
  const QFileInfo info(Path);
  return info.isFile();
}

QString BaseOf(const QString &Name) {
  const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? Name : Name.left(dot);
}

const QString TxtExt = QStringLiteral(".txt");

}  // namespace

QString DecodeComment(const QByteArray &Bytes, TCommentEncoding &Encoding) {
  QString text;
  // After the mark the text is taken as it is: a second mark is a character of
  // the comment, which a later save must write again.
  if (Bytes.startsWith("\xEF\xBB\xBF")) {
    Encoding = TCommentEncoding::ceUtf8Bom;
    text = Decode(QStringConverter::Utf8, QByteArrayView(Bytes).sliced(3));
  } else if (Bytes.startsWith("\xFF\xFE")) {
    Encoding = TCommentEncoding::ceUtf16LE;
    text = Decode(QStringConverter::Utf16LE, QByteArrayView(Bytes).sliced(2));
  } else if (Bytes.startsWith("\xFE\xFF")) {
    Encoding = TCommentEncoding::ceUtf16BE;
    text = Decode(QStringConverter::Utf16BE, QByteArrayView(Bytes).sliced(2));
  } else if (IsValidUtf8(Bytes)) {
    Encoding = TCommentEncoding::ceSystem;
    text = Decode(QStringConverter::Utf8, Bytes);
  } else {
    Encoding = TCommentEncoding::ceCp1252;
    text = DecodeCp1252(Bytes);
  }
  // Only CR LF is the memo's line break; a CR of its own (also one before a
  // CR LF) stays a character, so that the text saves back to the same bytes.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

QByteArray EncodeComment(const QString &Text, TCommentEncoding Encoding) {
  QString text = Text;
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  switch (Encoding) {
    case TCommentEncoding::ceUtf8Bom:
      return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TCommentEncoding::ceUtf16LE: {
      QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
      return encoder.encode(text);
    }
    case TCommentEncoding::ceUtf16BE: {
      QStringEncoder encoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
      return encoder.encode(text);
    }
    case TCommentEncoding::ceCp1252: {
      // Bytes that happened to form UTF-8 would read back as other letters:
      // such a text, like one with a character the code page lacks, goes as UTF-8.
      QByteArray bytes;
      if (EncodeCp1252(text, bytes) && !(IsValidUtf8(bytes) && HasNonAscii(bytes))) return bytes;
      break;
    }
    case TCommentEncoding::ceSystem:
      break;
  }
  return text.toUtf8();
}

TCommentReader SetCommentReader(TCommentReader Reader) {
  TCommentReader previous = std::move(g_CommentReader);
  g_CommentReader = std::move(Reader);
  return previous;
}

QString SpinsText(int32_t Len, const QString &Source) {
  THistory spins;
  LoadHistorySpins(Len, Source, spins);
  QString text;
  text.reserve(qsizetype(spins.size()) * 3);
  for (const uint8_t spin : spins) {
    text += QString::number(spin);
    text += QLatin1Char(' ');
  }
  return text;
}

int32_t HistorySourceIndexAfterRefill(const QStringList &Items, const QString &Remembered) {
  int32_t index = 1;
  for (int32_t i = 0; i < int32_t(Items.size()); ++i) {
    if (Items[i] == Remembered) index = i;
  }
  return index;
}

void THistoryManager::Reload() {
  QStringList names;
  ListHistoryFiles(names);
  std::reverse(names.begin(), names.end());
  FItems = std::move(names);
  FSelected = -1;
}

int32_t THistoryManager::IndexOfBrowsed() const {
  if (FCurHistFileBrowsing.isEmpty()) return -1;
  const QString folder = HistoryFolder();
  for (int32_t i = 0; i < int32_t(FItems.size()); ++i) {
    if (folder + FItems[i] == FCurHistFileBrowsing + FCurHistFileExt) return i;
  }
  return -1;
}

QString THistoryManager::Choose(int32_t Index) {
  if (Index < 0 || Index >= int32_t(FItems.size())) return {};
  const QString folder = HistoryFolder();
  const QString name = FItems[Index];
  if (!IsRegularFile(folder + name)) {
    FSelected = IndexOfBrowsed();
    return {};
  }
  FSelected = Index;
  FCommentEdited = false;
  const QString base = BaseOf(name);
  FCurHistFileBrowsing = folder + base;
  // The list takes ".hrv" in any case; the file is reached by its own spelling.
  FCurHistFileExt = name.mid(base.size());
  FContent = Rovcore::Format(untStrings::rsFileContents, {name}) + QLatin1Char('\n') + SpinsText(2000, name);
  // Emptied first: a comment that cannot be read must not stay in the box, where
  // "Save comments" would write it into this file's comment.
  FComment.clear();
  FCommentAsRead.clear();
  FCommentBytes.clear();
  const QString txt = FCurHistFileBrowsing + TxtExt;
  if (!IsRegularFile(txt)) return {};
  std::unique_ptr<QIODevice> device = g_CommentReader ? g_CommentReader(txt) : OpenCommentFile(txt);
  if (!device || !device->isOpen()) {
    return Rovcore::Format(untStrings::rsCommentReadError, {txt, device ? device->errorString() : QString()});
  }
  QByteArray bytes;
  char buffer[65536];
  for (;;) {
    const qint64 n = device->read(buffer, sizeof buffer);
    if (n < 0) return Rovcore::Format(untStrings::rsCommentReadError, {txt, device->errorString()});
    if (n == 0) break;
    bytes.append(buffer, n);
  }
  FComment = DecodeComment(bytes, FCommentEncoding);
  FCommentAsRead = FComment;
  FCommentBytes = bytes;
  return {};
}

QString THistoryManager::SaveComments() {
  if (FCurHistFileBrowsing.isEmpty() || FComment.isEmpty()) return {};
  if (!IsRegularFile(FCurHistFileBrowsing + FCurHistFileExt)) return {};
  try {
    // An unedited comment keeps its bytes, whatever line ends or stray bytes
    // they hold that the text cannot tell apart.
    const bool unedited = !FCommentBytes.isEmpty() && FComment == FCommentAsRead;
    Rovcore::WriteFileAtomic(FCurHistFileBrowsing + TxtExt,
                             unedited ? FCommentBytes : EncodeComment(FComment, FCommentEncoding));
  } catch (const Rovcore::EFileError &e) {
    return e.Message();
  }
  FCommentEdited = false;
  return {};
}

bool THistoryManager::CommentUnsaved() const {
  return FCommentEdited && !FComment.isEmpty() && !FCurHistFileBrowsing.isEmpty() &&
         IsRegularFile(FCurHistFileBrowsing + FCurHistFileExt);
}

bool THistoryManager::ChoiceLoadsComment(int32_t Index) const {
  return Index >= 0 && Index < int32_t(FItems.size()) && IsRegularFile(HistoryFolder() + FItems[Index]);
}

QString THistoryManager::BrowsedFileName() const {
  if (FCurHistFileBrowsing.isEmpty()) return {};
  return QFileInfo(FCurHistFileBrowsing + FCurHistFileExt).fileName();
}

void THistoryManager::DeleteFile() {
  if (!FCurHistFileBrowsing.isEmpty()) {
    const QString hrv = FCurHistFileBrowsing + FCurHistFileExt;
    const QString txt = FCurHistFileBrowsing + TxtExt;
    if (IsRegularFile(hrv) && !HistoryFileInUse(hrv) && QFile::remove(hrv) && IsRegularFile(txt)) {
      QFile::remove(txt);
    }
  }
  FContent.clear();
  FComment.clear();
  FCommentEdited = false;
  FCommentAsRead.clear();
  FCommentBytes.clear();
  Reload();
}
