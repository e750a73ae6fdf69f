#include "IniFile.h"

#include <sys/stat.h>

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <cerrno>
#include <utility>
#include <vector>

#include "NumberFormat.h"

using Rovcore::EFileReadError;
using Rovcore::EFileWriteError;
using Rovcore::EIniValueError;

Rovcore::EIniValueError::EIniValueError(const QString &FileName, const QString &Message)
    : EFileWriteError(FileName, Message) {}
Rovcore::EIniValueError::~EIniValueError() = default;

namespace {

enum TLineKind : uint8_t { lkOther, lkSection, lkKey };
enum TOpKind : int { opWrite, opEraseSection, opDeleteKey };

struct TLine {
  QByteArray Raw;  // the line as it is in the file, without its line end
  QByteArray Eol;  // "\r\n", "\n", "\r", or empty for a last line without one
  TLineKind Kind = lkOther;
  QString Name;   // section or key name
  QString Value;  // a key's value
};

// Where one section's lines stand, so that a run of writes to one section (a
// plug-in writing a thousand steps) finds each key at once instead of scanning
// the section for every write. Valid only while nothing else moves lines.
struct TSectionIndex {
  bool Valid = false;
  QString Section;  // case-folded
  qsizetype Header = -1;
  qsizetype End = -1;              // first line after the section
  qsizetype LastKey = -1;          // where a new key goes after
  QHash<QString, qsizetype> Keys;  // case-folded name -> its first line
};

struct TText {
  bool Bom = false;
  QByteArray Eol = QByteArrayLiteral("\r\n");  // for lines this object adds
  std::vector<TLine> Lines;
  mutable TSectionIndex Index;
};

struct TOp {
  TOpKind Kind;
  QString Section;
  QString Ident;
  QString Value;
};

bool SameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString Decode(const QByteArray &Raw) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(Raw);
  if (utf8.hasError()) text = QString::fromLatin1(Raw);
  return text;
}

// A value whose blanks at either end reading would drop, or that reading would
// take for a quoted one, is written in double quotes; reading takes one pair of
// matching quotes off, as the platform's own INI reader does.
bool IsQuote(QChar C) { return C == QLatin1Char('"') || C == QLatin1Char('\''); }

QString Unquoted(const QString &Value) {
  if (Value.size() >= 2 && IsQuote(Value.front()) && Value.back() == Value.front())
    return Value.mid(1, Value.size() - 2);
  return Value;
}

QString Quoted(const QString &Value) {
  if (Value.isEmpty()) return Value;
  const bool blankEnd = Value.front().isSpace() || Value.back().isSpace();
  const bool looksQuoted = Value.size() >= 2 && IsQuote(Value.front()) && Value.back() == Value.front();
  return blankEnd || looksQuoted ? QLatin1Char('"') + Value + QLatin1Char('"') : Value;
}

void Classify(TLine &Line) {
  const QString text = Decode(Line.Raw).trimmed();
  Line.Kind = lkOther;
  Line.Name.clear();
  Line.Value.clear();
  if (text.startsWith(QLatin1Char('['))) {
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    if (close > 0) {
      Line.Kind = lkSection;
      Line.Name = text.mid(1, close - 1).trimmed();
    }
    return;
  }
  if (text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#'))) return;
  const qsizetype eq = text.indexOf(QLatin1Char('='));
  if (eq <= 0) return;
  Line.Name = text.left(eq).trimmed();
  if (Line.Name.isEmpty()) return;
  Line.Kind = lkKey;
  Line.Value = Unquoted(text.mid(eq + 1).trimmed());
}

TText Parse(QByteArray Bytes) {
  TText text;
  if (Bytes.startsWith("\xEF\xBB\xBF")) {
    text.Bom = true;
    Bytes.remove(0, 3);
  }
  // Lines end with CR LF, LF or a lone CR (older Mac files); each line keeps its
  // own end, and new lines take the first line's.
  bool firstEnd = true;
  qsizetype start = 0;
  while (start < Bytes.size()) {
    qsizetype end = start;
    while (end < Bytes.size() && Bytes.at(end) != '\n' && Bytes.at(end) != '\r') ++end;
    TLine line;
    line.Raw = Bytes.mid(start, end - start);
    if (end < Bytes.size()) {
      const bool crlf = Bytes.at(end) == '\r' && end + 1 < Bytes.size() && Bytes.at(end + 1) == '\n';
      line.Eol = crlf ? QByteArrayLiteral("\r\n") : Bytes.mid(end, 1);
      if (std::exchange(firstEnd, false)) text.Eol = line.Eol;
      start = end + line.Eol.size();
    } else {
      start = end;
    }
    Classify(line);
    text.Lines.push_back(std::move(line));
  }
  return text;
}

// Missing (also below a path part that is a file) reads as empty; anything that
// exists but is no readable file is an error.
TText Load(const QString &FileName) {
  if (FileName.isEmpty()) return {};
  struct stat st {};
  if (::stat(QFile::encodeName(FileName).constData(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    throw EFileReadError(FileName);
  }
  if (!S_ISREG(st.st_mode)) throw EFileReadError(FileName);
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) throw EFileReadError(FileName);
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw EFileReadError(FileName);
  return Parse(std::move(bytes));
}

QByteArray Serialize(const TText &Text) {
  QByteArray out;
  if (Text.Bom) out += "\xEF\xBB\xBF";
  for (const TLine &line : Text.Lines) {
    out += line.Raw;
    out += line.Eol;
  }
  return out;
}

qsizetype FindSection(const TText &Text, const QString &Section) {
  for (size_t i = 0; i < Text.Lines.size(); ++i)
    if (Text.Lines[i].Kind == lkSection && SameName(Text.Lines[i].Name, Section)) return qsizetype(i);
  return -1;
}

qsizetype SectionEnd(const TText &Text, qsizetype Header) {
  size_t i = size_t(Header) + 1;
  while (i < Text.Lines.size() && Text.Lines[i].Kind != lkSection) ++i;
  return qsizetype(i);
}

// The index of Section, built when the index holds another section.
const TSectionIndex &IndexOf(const TText &Text, const QString &Section) {
  TSectionIndex &index = Text.Index;
  const QString folded = Section.toCaseFolded();
  if (index.Valid && index.Section == folded) return index;
  index = TSectionIndex{};
  index.Valid = true;
  index.Section = folded;
  index.Header = FindSection(Text, Section);
  if (index.Header < 0) return index;
  index.End = SectionEnd(Text, index.Header);
  index.LastKey = index.Header;
  // Walked backwards so that of a name written twice the first line counts.
  for (qsizetype i = index.End - 1; i > index.Header; --i) {
    const TLine &line = Text.Lines[size_t(i)];
    if (line.Kind != lkKey) continue;
    if (index.LastKey == index.Header) index.LastKey = i;
    index.Keys[line.Name.toCaseFolded()] = i;
  }
  return index;
}

void Invalidate(const TText &Text) { Text.Index.Valid = false; }

const TLine *FindKey(const TText &Text, const QString &Section, const QString &Ident) {
  const TSectionIndex &index = IndexOf(Text, Section);
  if (index.Header < 0) return nullptr;
  const auto it = index.Keys.constFind(Ident.toCaseFolded());
  return it == index.Keys.cend() ? nullptr : &Text.Lines[size_t(*it)];
}

TLine MakeLine(const QString &Content, const QByteArray &Eol) {
  TLine line;
  line.Raw = Content.toUtf8();
  line.Eol = Eol;
  Classify(line);
  return line;
}

// A line added after a last line without a line end first gives it one.
void InsertLine(TText &Text, size_t At, TLine Line) {
  if (At == Text.Lines.size() && At > 0 && Text.Lines.back().Eol.isEmpty()) Text.Lines.back().Eol = Text.Eol;
  Text.Lines.insert(Text.Lines.begin() + qsizetype(At), std::move(Line));
}

void Apply(TText &Text, const TOp &Op) {
  switch (Op.Kind) {
    case opWrite: {
      const QString content = Op.Ident + QLatin1Char('=') + Quoted(Op.Value);
      const TSectionIndex &index = IndexOf(Text, Op.Section);
      if (index.Header < 0) {
        InsertLine(Text, Text.Lines.size(),
                   MakeLine(QLatin1Char('[') + Op.Section + QLatin1Char(']'), Text.Eol));
        InsertLine(Text, Text.Lines.size(), MakeLine(content, Text.Eol));
        Invalidate(Text);
        return;
      }
      const auto it = index.Keys.constFind(Op.Ident.toCaseFolded());
      if (it != index.Keys.cend()) {
        TLine &line = Text.Lines[size_t(*it)];
        if (line.Value == Op.Value) return;
        // The key keeps its spelling in the file; only the value changes.
        TLine replaced = MakeLine(line.Name + QLatin1Char('=') + Quoted(Op.Value), line.Eol);
        line = std::move(replaced);
        return;
      }
      // A new key goes after the section's last key: no key of the section moves.
      const qsizetype at = index.LastKey + 1;
      InsertLine(Text, size_t(at), MakeLine(content, Text.Eol));
      TSectionIndex &grown = Text.Index;
      grown.Keys.insert(Op.Ident.toCaseFolded(), at);
      grown.LastKey = at;
      grown.End += 1;
      return;
    }
    case opEraseSection:
      Invalidate(Text);
      for (qsizetype header = FindSection(Text, Op.Section); header >= 0;
           header = FindSection(Text, Op.Section))
        Text.Lines.erase(Text.Lines.begin() + header, Text.Lines.begin() + SectionEnd(Text, header));
      return;
    case opDeleteKey: {
      Invalidate(Text);
      const qsizetype header = FindSection(Text, Op.Section);
      if (header < 0) return;
      const qsizetype end = SectionEnd(Text, header);
      for (qsizetype i = end - 1; i > header; --i) {
        const TLine &line = Text.Lines[size_t(i)];
        if (line.Kind == lkKey && SameName(line.Name, Op.Ident)) Text.Lines.erase(Text.Lines.begin() + i);
      }
      return;
    }
  }
}

constexpr char16_t ByteOrderMark = 0xFEFF;

bool HasLineBreak(const QString &Text) {
  return Text.contains(QLatin1Char('\r')) || Text.contains(QLatin1Char('\n'));
}

}  // namespace

struct TIniFile::TData {
  TText Text;                // what reads see: the file as loaded plus the pending writes
  std::vector<TOp> Pending;  // writes not yet saved, in order
  bool AutoCommit = false;
};

TIniFile::TIniFile(const QString &FileName) : FFileName(FileName), FData(std::make_unique<TData>()) {
  FData->Text = Load(FileName);
}

TIniFile::~TIniFile() = default;

const QString &TIniFile::FileName() const { return FFileName; }

QString TIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default) const {
  const TLine *line = FindKey(FData->Text, Section.trimmed(), Ident.trimmed());
  return line ? line->Value : Default;
}

int32_t TIniFile::ReadInteger(const QString &Section, const QString &Ident, int32_t Default) const {
  const TLine *line = FindKey(FData->Text, Section.trimmed(), Ident.trimmed());
  return line ? Rovcore::StrToIntDef(line->Value, Default) : Default;
}

bool TIniFile::ReadBool(const QString &Section, const QString &Ident, bool Default) const {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString &Section, const QString &Ident, double Default) const {
  const TLine *line = FindKey(FData->Text, Section.trimmed(), Ident.trimmed());
  return line ? Rovcore::StrToFloatDef(line->Value, Default) : Default;
}

void TIniFile::WriteInteger(const QString &Section, const QString &Ident, int32_t Value) {
  WriteString(Section, Ident, QString::number(Value));
}

void TIniFile::WriteBool(const QString &Section, const QString &Ident, bool Value) {
  WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString &Section, const QString &Ident, double Value) {
  WriteString(Section, Ident, Rovcore::FloatToStr(Value));
}

void TIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value) {
  Apply(opWrite, Section, Ident, Value);
}

bool TIniFile::SectionExists(const QString &Section) const {
  return FindSection(FData->Text, Section.trimmed()) >= 0;
}

bool TIniFile::ValueExists(const QString &Section, const QString &Ident) const {
  return FindKey(FData->Text, Section.trimmed(), Ident.trimmed()) != nullptr;
}

QStringList TIniFile::ReadSection(const QString &Section) const {
  QStringList names;
  const TText &text = FData->Text;
  const qsizetype header = FindSection(text, Section.trimmed());
  if (header < 0) return names;
  const qsizetype end = SectionEnd(text, header);
  for (qsizetype i = header + 1; i < end; ++i) {
    const TLine &line = text.Lines[size_t(i)];
    if (line.Kind == lkKey && !names.contains(line.Name, Qt::CaseInsensitive)) names.append(line.Name);
  }
  return names;
}

void TIniFile::EraseSection(const QString &Section) { Apply(opEraseSection, Section, QString(), QString()); }

void TIniFile::DeleteKey(const QString &Section, const QString &Ident) {
  Apply(opDeleteKey, Section, Ident, QString());
}

void TIniFile::Apply(int Kind, const QString &Section, const QString &Ident, const QString &Value) {
  TOp op{TOpKind(Kind), Section.trimmed(), Ident.trimmed(), Value};
  // Names must read back as the same names: no line breaks, no "]" in a
  // section, no "=" in a key, and no key that would read as a comment or a
  // section header. A key line that starts with a byte-order mark loses it when
  // the line is read (a mark at the start of a text is no character), so such a
  // key could never be found again. Blanks around names are not part of them on
  // either side: " k " writes and reads the key "k".
  const bool needsIdent = op.Kind != opEraseSection;
  const bool badSection =
      op.Section.isEmpty() || HasLineBreak(op.Section) || op.Section.contains(QLatin1Char(']'));
  const bool badIdent =
      needsIdent && (op.Ident.isEmpty() || HasLineBreak(op.Ident) || op.Ident.contains(QLatin1Char('=')) ||
                     op.Ident.startsWith(QLatin1Char(';')) || op.Ident.startsWith(QLatin1Char('#')) ||
                     op.Ident.startsWith(QLatin1Char('[')) || op.Ident.startsWith(QChar(ByteOrderMark)));
  if (badSection || badIdent)
    throw EIniValueError(
        FFileName, Rovcore::Format(QString::fromLatin1(Rovcore::rsIniBadName), {FFileName, Section, Ident}));
  if (HasLineBreak(Value))
    throw EIniValueError(FFileName, Rovcore::Format(QString::fromLatin1(Rovcore::rsIniLineBreak),
                                                    {FFileName, op.Ident, op.Section}));
  ::Apply(FData->Text, op);
  FData->Pending.push_back(std::move(op));
  if (FData->AutoCommit) UpdateFile();
}

void TIniFile::UpdateFile() {
  if (FData->Pending.empty()) return;
  // Apply the writes to the file as it is now, so that lines written by
  // someone else since it was read survive, as they would with key-by-key writes.
  TText current;
  try {
    current = Load(FFileName);
  } catch (const EFileReadError &) {
    throw EFileWriteError(FFileName);
  }
  const QByteArray before = Serialize(current);
  for (const TOp &op : FData->Pending) ::Apply(current, op);
  const QByteArray after = Serialize(current);
  if (after != before) Rovcore::WriteFileAtomic(FFileName, after);
  FData->Text = std::move(current);
  FData->Pending.clear();
}

void TIniFile::SetAutoCommit(bool On) { FData->AutoCommit = On; }
