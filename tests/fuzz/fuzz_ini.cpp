// The INI object on any bytes: what it reads agrees with a plain reference reader,
// a save with nothing pending keeps the bytes, and one write, erase or delete
// followed by a save changes only its own lines, after which a fresh object reads
// the written value back. A write may be refused only for a name the file cannot
// hold or a value with a line break.

#include <QStringDecoder>
#include <algorithm>
#include <vector>

#include "FuzzSupport.h"
#include "IniFile.h"
#include "NumberFormat.h"

namespace {

struct TRefLine {
  QByteArray Bytes;  // with its line end
  QByteArray Eol;
  enum { Other, Section, Key } Kind = Other;
  QString Name, Value;
};

struct TRefFile {
  QByteArray Mark;
  std::vector<TRefLine> Lines;
};

bool Same(const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

// A line's text: UTF-8 when valid, else Latin-1; a byte-order mark that starts
// the line is no character.
QString LineText(const QByteArray &Raw) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(Raw);
  if (utf8.hasError()) return QString::fromLatin1(Raw);
  return text;
}

TRefFile ReferenceRead(QByteArray Bytes) {
  TRefFile file;
  if (Bytes.startsWith("\xEF\xBB\xBF")) {
    file.Mark = Bytes.left(3);
    Bytes.remove(0, 3);
  }
  qsizetype start = 0;
  while (start < Bytes.size()) {
    qsizetype end = start;
    while (end < Bytes.size() && Bytes[end] != '\r' && Bytes[end] != '\n') ++end;
    qsizetype next = end;
    if (end < Bytes.size())
      next += (Bytes[end] == '\r' && end + 1 < Bytes.size() && Bytes[end + 1] == '\n') ? 2 : 1;
    TRefLine line;
    line.Bytes = Bytes.mid(start, next - start);
    line.Eol = Bytes.mid(end, next - end);
    const QString text = LineText(Bytes.mid(start, end - start)).trimmed();
    if (text.startsWith(QLatin1Char('['))) {
      const qsizetype close = text.indexOf(QLatin1Char(']'));
      if (close > 0) {
        line.Kind = TRefLine::Section;
        line.Name = text.mid(1, close - 1).trimmed();
      }
    } else if (!text.startsWith(QLatin1Char(';')) && !text.startsWith(QLatin1Char('#'))) {
      const qsizetype eq = text.indexOf(QLatin1Char('='));
      if (eq > 0) {
        line.Name = text.left(eq).trimmed();
        QString value = text.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
          value = value.mid(1, value.size() - 2);
        line.Value = value;
        if (!line.Name.isEmpty()) line.Kind = TRefLine::Key;
      }
    }
    file.Lines.push_back(std::move(line));
    start = next;
  }
  return file;
}

// The lines of the first section named Section: [header, end).
std::pair<qsizetype, qsizetype> Block(const TRefFile &File, const QString &Section) {
  const qsizetype n = qsizetype(File.Lines.size());
  for (qsizetype i = 0; i < n; ++i) {
    if (File.Lines[size_t(i)].Kind != TRefLine::Section || !Same(File.Lines[size_t(i)].Name, Section))
      continue;
    qsizetype end = i + 1;
    while (end < n && File.Lines[size_t(end)].Kind != TRefLine::Section) ++end;
    return {i, end};
  }
  return {-1, -1};
}

const TRefLine *ReferenceKey(const TRefFile &File, const QString &Section, const QString &Key) {
  const auto [header, end] = Block(File, Section);
  for (qsizetype i = header + 1; header >= 0 && i < end; ++i) {
    const TRefLine &line = File.Lines[size_t(i)];
    if (line.Kind == TRefLine::Key && Same(line.Name, Key)) return &line;
  }
  return nullptr;
}

QByteArray Join(const TRefFile &File, const std::vector<bool> *Drop = nullptr) {
  QByteArray out = File.Mark;
  for (size_t i = 0; i < File.Lines.size(); ++i)
    if (!Drop || !(*Drop)[i]) out += File.Lines[i].Bytes;
  return out;
}

// Every key the reference finds reads the same through the object.
void CheckReads(const TIniFile &Ini, const TRefFile &File, const QString &Where) {
  for (const TRefLine &line : File.Lines) {
    if (line.Kind != TRefLine::Section) continue;
    FUZZ_CHECK(Ini.SectionExists(line.Name), Where.toStdString() + ": section " + Show(line.Name));
    const auto [header, end] = Block(File, line.Name);
    QStringList keys;
    for (qsizetype i = header + 1; i < end; ++i) {
      const TRefLine &key = File.Lines[size_t(i)];
      if (key.Kind != TRefLine::Key) continue;
      if (!keys.contains(key.Name, Qt::CaseInsensitive)) keys << key.Name;
      const TRefLine *first = ReferenceKey(File, line.Name, key.Name);
      const QString read = Ini.ReadString(line.Name, key.Name, QStringLiteral("<none>"));
      FUZZ_CHECK(read == first->Value, Where.toStdString() + ": [" + Show(line.Name) + "] " + Show(key.Name) +
                                           " reads " + Show(read) + ", expected " + Show(first->Value));
    }
    FUZZ_CHECK(Ini.ReadSection(line.Name) == keys, Where.toStdString() + ": keys of " + Show(line.Name));
  }
}

// Why the object may refuse a name; empty when it must take it.
bool NameRefused(const QString &Section, const QString &Key, bool WithKey) {
  const QString s = Section.trimmed(), k = Key.trimmed();
  const auto lineBreak = [](const QString &t) {
    return t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'));
  };
  if (s.isEmpty() || lineBreak(s) || s.contains(QLatin1Char(']'))) return true;
  if (!WithKey) return false;
  return k.isEmpty() || lineBreak(k) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char(';')) ||
         k.startsWith(QLatin1Char('#')) || k.startsWith(QLatin1Char('[')) || k.startsWith(QChar(0xFEFF));
}

// Names and values as UTF-8, a byte-order mark at the start included (which
// QString::fromUtf8 would drop).
QString Text(const std::string &Bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8,
                      QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  return utf8.decode(QByteArrayView(Bytes.data(), qsizetype(Bytes.size())));
}

// A name: mostly one the file already has (so that writes meet existing lines),
// else one from the input.
QString PickName(FuzzedDataProvider &In, const TRefFile &File, bool Section) {
  std::vector<const TRefLine *> names;
  for (const TRefLine &line : File.Lines)
    if (line.Kind == (Section ? TRefLine::Section : TRefLine::Key)) names.push_back(&line);
  if (!names.empty() && In.ConsumeBool())
    return names[In.ConsumeIntegralInRange<size_t>(0, names.size() - 1)]->Name;
  const std::string bytes = In.ConsumeRandomLengthString(40);
  return Text(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  FuzzedDataProvider in(Data, Size);
  Rovcore::SetDecimalSeparator(QLatin1Char('.'));
  const uint16_t fileLength = in.ConsumeIntegral<uint16_t>();
  const std::string fileBytes = in.ConsumeBytesAsString(fileLength);
  const QByteArray before(fileBytes.data(), qsizetype(fileBytes.size()));
  const QString path = FuzzDir() + QStringLiteral("fuzz.ini");
  WriteBytes(path, before);
  const TRefFile ref = ReferenceRead(before);
  FUZZ_CHECK(Join(ref) == before, "reference split");

  // Reads agree with the reference; a save with nothing pending keeps the bytes.
  {
    TIniFile ini(path);
    CheckReads(ini, ref, QStringLiteral("read"));
    ini.UpdateFile();
    FUZZ_CHECK(ReadBytes(path) == before, "save with nothing pending changed " + Hex(before));
  }

  const int op = in.ConsumeIntegralInRange(0, 2);
  const QString section = PickName(in, ref, true);
  const QString key = PickName(in, ref, false);
  const std::string valueBytes = in.ConsumeRandomLengthString(60);
  const QString value = Text(valueBytes);
  const std::string detail = "op " + std::to_string(op) + " [" + Show(section) + "] " + Show(key) + " = " +
                             Show(value) + " on " + Hex(before);

  TIniFile ini(path);
  bool refused = false;
  try {
    if (op == 0) ini.WriteString(section, key, value);
    if (op == 1) ini.EraseSection(section);
    if (op == 2) ini.DeleteKey(section, key);
  } catch (const Rovcore::EIniValueError &) {
    refused = true;
  }
  const bool lineBreak = value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
  const bool expectRefusal = NameRefused(section, key, op != 1) || (op == 0 && lineBreak);
  FUZZ_CHECK(refused == expectRefusal, (refused ? "refused: " : "taken: ") + detail);
  ini.UpdateFile();
  const QByteArray after = ReadBytes(path);
  if (refused) {
    FUZZ_CHECK(after == before, "a refused write changed the file: " + detail);
    return 0;
  }
  const TRefFile now = ReferenceRead(after);
  const TIniFile fresh(path);
  CheckReads(fresh, now, QStringLiteral("after"));

  if (op == 1 || op == 2) {
    // Exactly the lines of the erased section, or of the deleted key, are gone.
    std::vector<bool> drop(ref.Lines.size(), false);
    for (qsizetype i = 0; i < qsizetype(ref.Lines.size()); ++i) {
      if (ref.Lines[size_t(i)].Kind != TRefLine::Section ||
          !Same(ref.Lines[size_t(i)].Name, section.trimmed()))
        continue;
      qsizetype end = i + 1;
      while (end < qsizetype(ref.Lines.size()) && ref.Lines[size_t(end)].Kind != TRefLine::Section) ++end;
      for (qsizetype j = i; j < end; ++j) {
        const TRefLine &line = ref.Lines[size_t(j)];
        if (op == 1 || (line.Kind == TRefLine::Key && Same(line.Name, key.trimmed()))) drop[size_t(j)] = true;
      }
      if (op == 2) break;  // a delete acts on the first section of the name only
    }
    const QByteArray expected = Join(ref, &drop);
    FUZZ_CHECK(after == (expected.isEmpty() && before == "<missing>" ? before : expected),
               detail + "\ngives " + Hex(after) + "\nexpected " + Hex(expected));
    if (op == 1) FUZZ_CHECK(!fresh.SectionExists(section), detail);
    if (op == 2) FUZZ_CHECK(!fresh.ValueExists(section, key), detail);
    return 0;
  }

  // A write: the value reads back, and besides one replaced line or the lines
  // added, every line is as it was (a last line without a line end may gain one).
  FUZZ_CHECK(fresh.ReadString(section, key, QStringLiteral("<none>")) == value,
             detail + "\nreads " + Show(fresh.ReadString(section, key, QStringLiteral("<none>"))) + " from " +
                 Hex(after));
  FUZZ_CHECK(now.Mark == ref.Mark, detail);
  const auto sameLine = [&](size_t Old, size_t New) {
    const TRefLine &o = ref.Lines[Old], &n = now.Lines[New];
    if (o.Bytes == n.Bytes) return true;
    return Old + 1 == ref.Lines.size() && o.Eol.isEmpty() && n.Bytes.startsWith(o.Bytes) &&
           n.Bytes.size() - o.Bytes.size() == n.Eol.size();
  };
  size_t prefix = 0;
  while (prefix < ref.Lines.size() && prefix < now.Lines.size() && sameLine(prefix, prefix)) ++prefix;
  size_t suffix = 0;
  while (suffix < ref.Lines.size() - prefix && suffix < now.Lines.size() - prefix &&
         sameLine(ref.Lines.size() - 1 - suffix, now.Lines.size() - 1 - suffix))
    ++suffix;
  const size_t removed = ref.Lines.size() - prefix - suffix;
  const size_t added = now.Lines.size() - prefix - suffix;
  FUZZ_CHECK(removed <= 1 && added <= 2 && (removed == 0 || added == 1),
             detail + "\nchanged " + std::to_string(removed) + " lines into " + std::to_string(added) + ": " +
                 Hex(after));
  return 0;
}
