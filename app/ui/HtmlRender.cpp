/*
 * Draws and measures a small HTML subset (B, I, U, S, SUP, SUB, BR, P with align, FONT with face,
 * size and color, A with href, a few entities) for buttons, labels and grid cells. TParser turns
 * markup into a THtmlDoc of paragraphs holding styled runs; THtmlLayout::Build measures those runs
 * in fonts derived from a base font, wrapping at blanks when given a width, into lines of placed
 * fragments that Paint draws and HrefAt hit-tests. PaintHtmlCell and HtmlCellSize go through a
 * shared cache keyed by the markup and skip parsing for text without markup. THtmlDelegate draws
 * model cells this way, and THtmlLabel keeps its own document and a layout rebuilt only when text,
 * font, wrapping or wrap width change.
 */
#include "HtmlRender.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace {

// --- Parsing.

struct TStyle {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strike = false;
  // 1 for superscript, -1 for subscript, 0 for the baseline.
  int8_t Script = 0;
  // 0 keeps the base font's size (RunFont only sets a size above 0).
  qreal PointSize = 0;
  QString Face;
  // Invalid means the caller's default colour when painting.
  QColor Color;
  // Empty for text outside a link; HrefAt returns it for hit tests.
  QString Href;
};

// The value of attribute Name in a tag's attribute text, quoted or not.
QString Attribute(QStringView Attrs, QLatin1StringView Name) {
  // Walks name[=value] pairs: a quoted value runs to its matching quote, an unquoted one to the
  // next blank, and names compare case-insensitively, so for `face="Arial Black" size=12` the name
  // "size" yields "12". The first match wins; a missing attribute or one without "=" gives an
  // empty string.
  qsizetype i = 0;
  while (i < Attrs.size()) {
    while (i < Attrs.size() && Attrs[i].isSpace()) ++i;
    const qsizetype nameStart = i;
    while (i < Attrs.size() && !Attrs[i].isSpace() && Attrs[i] != QLatin1Char('=')) ++i;
    const QStringView name = Attrs.mid(nameStart, i - nameStart);
    while (i < Attrs.size() && Attrs[i].isSpace()) ++i;
    QStringView value;
    if (i < Attrs.size() && Attrs[i] == QLatin1Char('=')) {
      ++i;
      while (i < Attrs.size() && Attrs[i].isSpace()) ++i;
      if (i < Attrs.size() && (Attrs[i] == QLatin1Char('"') || Attrs[i] == QLatin1Char('\''))) {
        const QChar quote = Attrs[i++];
        const qsizetype start = i;
        while (i < Attrs.size() && Attrs[i] != quote) ++i;
        value = Attrs.mid(start, i - start);
        if (i < Attrs.size()) ++i;
      } else {
        const qsizetype start = i;
        while (i < Attrs.size() && !Attrs[i].isSpace()) ++i;
        value = Attrs.mid(start, i - start);
      }
    }
    if (name.compare(Name, Qt::CaseInsensitive) == 0) return value.toString();
    // An empty name, as from a stray "=", steps one character on before the next pair.
    if (name.isEmpty()) ++i;
  }
  return {};
}

// Null for any name not listed here, which the parser takes as a literal "&"; numeric forms read
// decimal, or hexadecimal after "x", so "#x20" gives code 32.
QChar Entity(QStringView Name) {
  if (Name.compare(QLatin1StringView("amp"), Qt::CaseInsensitive) == 0) return QLatin1Char('&');
  if (Name.compare(QLatin1StringView("lt"), Qt::CaseInsensitive) == 0) return QLatin1Char('<');
  if (Name.compare(QLatin1StringView("gt"), Qt::CaseInsensitive) == 0) return QLatin1Char('>');
  if (Name.compare(QLatin1StringView("quot"), Qt::CaseInsensitive) == 0) return QLatin1Char('"');
  if (Name.compare(QLatin1StringView("nbsp"), Qt::CaseInsensitive) == 0) return QChar(0x00A0);
  if (Name.startsWith(QLatin1Char('#'))) {
    bool ok = false;
    const uint code = Name.size() > 1 && (Name[1] == QLatin1Char('x') || Name[1] == QLatin1Char('X'))
                          ? Name.mid(2).toUInt(&ok, 16)
                          : Name.mid(1).toUInt(&ok, 10);
    // Only codes that fit one UTF-16 unit and are not 0 become a character; others stay as typed
    // text.
    if (ok && code > 0 && code <= 0xFFFF) return QChar(char16_t(code));
  }
  return {};
}

// An empty alignment lets LineX fall back to the alignment the caller passes.
Qt::Alignment AlignOf(const QString &Value) {
  if (Value.compare(QLatin1StringView("center"), Qt::CaseInsensitive) == 0) return Qt::AlignHCenter;
  if (Value.compare(QLatin1StringView("right"), Qt::CaseInsensitive) == 0) return Qt::AlignRight;
  if (Value.compare(QLatin1StringView("left"), Qt::CaseInsensitive) == 0) return Qt::AlignLeft;
  return {};
}

// Gathers text in FText under the current FStyle; each tag flushes the pending text first, so
// every run has one style. FONT and A push the style on FStack and any closing FONT or A pops it,
// while B, I, U, S, SUP and SUB just set or clear a flag and do not nest: "<B><B>x</B>y" leaves y
// plain.
class TParser {
 public:
  THtmlDoc Parse(const QString &Html) {
    // Starts with one paragraph so Paragraphs.back() always exists; FDoc is moved out at the end,
    // so each parser parses once.
    FDoc.Paragraphs.emplace_back();
    const qsizetype n = Html.size();
    qsizetype i = 0;
    while (i < n) {
      const QChar c = Html[i];
      if (c == QLatin1Char('<')) {
        const qsizetype close = Html.indexOf(QLatin1Char('>'), i + 1);
        if (close < 0) {  // a lone "<" is text
          FText += c;
          ++i;
          continue;
        }
        Tag(QStringView(Html).mid(i + 1, close - i - 1));
        i = close + 1;
      } else if (c == QLatin1Char('&')) {
        const qsizetype semi = Html.indexOf(QLatin1Char(';'), i + 1);
        // An "&" opens an entity only when a ";" follows within 10 characters and the name between
        // is known: "a & b;" keeps its "&" since " b" is no entity.
        const QChar e =
            semi > i && semi - i <= 10 ? Entity(QStringView(Html).mid(i + 1, semi - i - 1)) : QChar();
        if (e.isNull()) {
          FText += c;
          ++i;
        } else {
          FText += e;
          i = semi + 1;
        }
      } else {
        FText += c;
        ++i;
      }
    }
    Flush();
    // A closing </P> at the end leaves an empty paragraph behind.
    while (FDoc.Paragraphs.size() > 1 && FDoc.Paragraphs.back().Runs.empty()) FDoc.Paragraphs.pop_back();
    return std::move(FDoc);
  }

 private:
  void Flush() {
    // No text, no run: back-to-back tags leave no empty runs behind.
    if (FText.isEmpty()) return;
    THtmlRun run;
    run.Text = std::move(FText);
    FText.clear();
    run.Bold = FStyle.Bold;
    run.Italic = FStyle.Italic;
    run.Underline = FStyle.Underline;
    run.Strike = FStyle.Strike;
    run.Script = FStyle.Script;
    run.PointSize = FStyle.PointSize;
    run.Face = FStyle.Face;
    run.Color = FStyle.Color;
    run.Href = FStyle.Href;
    FDoc.Paragraphs.back().Runs.push_back(std::move(run));
  }

  void NewParagraph(Qt::Alignment Align) {
    Flush();
    // An empty paragraph is reused, so "<P align=center>" at the start centres the first paragraph
    // instead of leaving an empty one before it.
    if (!FDoc.Paragraphs.back().Runs.empty()) FDoc.Paragraphs.emplace_back();
    // The alignment belongs to the paragraph that follows the tag; a closing P gives the next one
    // none.
    FDoc.Paragraphs.back().Align = Align;
  }

  void Tag(QStringView Body) {
    Body = Body.trimmed();
    // Closing "/" and a self-closing "/" are stripped, so "<br/>" and "<BR />" both give name
    // "BR"; the upper-cased name makes tags case-insensitive.
    const bool closing = Body.startsWith(QLatin1Char('/'));
    if (closing) Body = Body.mid(1).trimmed();
    if (Body.endsWith(QLatin1Char('/'))) Body.chop(1);
    qsizetype nameEnd = 0;
    while (nameEnd < Body.size() && !Body[nameEnd].isSpace()) ++nameEnd;
    const QString name = Body.left(nameEnd).toString().toUpper();
    const QStringView attrs = Body.mid(nameEnd);
    // Unknown tags are dropped but still end the current run.
    Flush();
    if (name == QLatin1StringView("B")) {
      FStyle.Bold = !closing;
    } else if (name == QLatin1StringView("I")) {
      FStyle.Italic = !closing;
    } else if (name == QLatin1StringView("U")) {
      FStyle.Underline = !closing;
    } else if (name == QLatin1StringView("S")) {
      FStyle.Strike = !closing;
    } else if (name == QLatin1StringView("SUP")) {
      FStyle.Script = closing ? 0 : 1;
    } else if (name == QLatin1StringView("SUB")) {
      FStyle.Script = closing ? 0 : -1;
    } else if (name == QLatin1StringView("BR")) {
      THtmlRun br;
      br.Break = true;
      // Added after Flush so any text before the break stays ahead of it.
      FDoc.Paragraphs.back().Runs.push_back(br);
    } else if (name == QLatin1StringView("P")) {
      if (closing)
        NewParagraph({});
      else
        NewParagraph(AlignOf(Attribute(attrs, QLatin1StringView("align"))));
    } else if (name == QLatin1StringView("FONT") || name == QLatin1StringView("A")) {
      if (closing) {
        // A closing tag pops whichever FONT or A was opened last; with nothing pushed it changes
        // nothing.
        if (!FStack.empty()) {
          FStyle = FStack.back();
          FStack.pop_back();
        }
        return;
      }
      FStack.push_back(FStyle);
      if (name == QLatin1StringView("A")) {
        FStyle.Href = Attribute(attrs, QLatin1StringView("href"));
        // Links draw underlined in blue; a FONT color inside the link pushes and overrides that.
        FStyle.Underline = true;
        FStyle.Color = QColor(0x00, 0x00, 0xFF);
        return;
      }
      const QString face = Attribute(attrs, QLatin1StringView("face"));
      if (!face.isEmpty()) FStyle.Face = face;
      bool ok = false;
      // Read as a point size: size=12 gives 12 pt; text that is not a number, or 0 and below,
      // keeps the current size.
      const double size = Attribute(attrs, QLatin1StringView("size")).toDouble(&ok);
      if (ok && size > 0) FStyle.PointSize = size;
      const QString color = Attribute(attrs, QLatin1StringView("color"));
      if (!color.isEmpty()) {
        // Takes forms such as "#RRGGBB" or colour names; an unreadable value keeps the current
        // colour.
        const QColor parsed = QColor::fromString(color);
        if (parsed.isValid()) FStyle.Color = parsed;
      }
    }
  }

  THtmlDoc FDoc;
  TStyle FStyle;
  std::vector<TStyle> FStack;
  QString FText;
};

QFont RunFont(const THtmlRun &Run, const QFont &Base) {
  // Flags only add to the base font, so a bold base stays bold in every run.
  QFont font = Base;
  if (Run.Bold) font.setBold(true);
  if (Run.Italic) font.setItalic(true);
  if (Run.Underline) font.setUnderline(true);
  if (Run.Strike) font.setStrikeOut(true);
  if (!Run.Face.isEmpty()) {
    font.setFamily(Run.Face);
    // A "Black" face is a weight of its family: where that face is missing the
    // stand-in must still be heavy.
    if (Run.Face.endsWith(QLatin1String(" Black"), Qt::CaseInsensitive)) font.setWeight(QFont::Black);
  }
  if (Run.PointSize > 0) font.setPointSizeF(Run.PointSize);
  // Scripts take 70 % of the size: 10 pt becomes 7 pt, and a 13 px font becomes 13*7/10 = 9 px, at
  // least 1.
  if (Run.Script != 0) {
    if (font.pointSizeF() > 0)
      font.setPointSizeF(font.pointSizeF() * 0.7);
    else if (font.pixelSize() > 0)
      font.setPixelSize(std::max(1, font.pixelSize() * 7 / 10));
  }
  return font;
}

// Splits Text after each blank, so that wrapping keeps the blank with its word.
std::vector<QString> Words(const QString &Text) {
  // "to be  or" gives "to ", "be ", " " and "or": the second blank becomes a word of its own, and
  // empty text gives none.
  std::vector<QString> words;
  qsizetype start = 0;
  for (qsizetype i = 0; i < Text.size(); ++i)
    if (Text[i] == QLatin1Char(' ')) {
      words.push_back(Text.mid(start, i - start + 1));
      start = i + 1;
    }
  if (start < Text.size()) words.push_back(Text.mid(start));
  return words;
}

}  // namespace

QString THtmlDoc::PlainText() const {
  QString text;
  for (size_t p = 0; p < Paragraphs.size(); ++p) {
    // Paragraphs join with "\n" and each BR adds one more; styles and links are dropped.
    if (p > 0) text += QLatin1Char('\n');
    for (const THtmlRun &run : Paragraphs[p].Runs) text += run.Break ? QStringLiteral("\n") : run.Text;
  }
  return text;
}

THtmlDoc ParseHtml(const QString &Html) { return TParser().Parse(Html); }

QString HtmlToPlainText(const QString &Html) {
  // Text without markup comes back as it is, unparsed.
  if (!HasHtmlMarkup(Html)) return Html;
  return ParseHtml(Html).PlainText();
}

// --- Layout.

void THtmlLayout::Build(const THtmlDoc &Doc, const QFont &Base, qreal Width) {
  // Rebuilds from scratch: each paragraph opens a line and each BR another; with Width 0 runs stay
  // whole, otherwise they split into words and a word that would pass Width starts a new line.
  FLines.clear();
  FWidth = 0;
  FHeight = 0;
  const QFontMetricsF baseMetrics(Base);
  auto newLine = [&](Qt::Alignment align) {
    FLines.emplace_back();
    FLines.back().Align = align;
  };
  auto append = [](TLine &line, TFragment f) {
    const QFontMetricsF fm(f.Font);
    f.X = line.Width;
    line.Width += f.Width;
    // Shift is negative for superscripts, so raised text grows the ascent and lowered text the
    // descent, keeping line heights big enough for both.
    line.Ascent = std::max(line.Ascent, fm.ascent() - f.Shift);
    line.Descent = std::max(line.Descent, fm.descent() + f.Shift);
    line.Fragments.push_back(std::move(f));
  };
  auto place = [&](const THtmlRun &run, const QFont &font, const QFontMetricsF &fm, const QString &text) {
    TFragment f;
    f.Text = text;
    f.Font = font;
    f.Color = run.Color;
    f.Href = run.Href;
    f.Width = fm.horizontalAdvance(text);
    // Offsets come from the base font: with a base ascent of 12 a superscript rises by 4.2, while
    // a subscript drops by the base descent.
    if (run.Script > 0) f.Shift = -baseMetrics.ascent() * 0.35;
    if (run.Script < 0) f.Shift = baseMetrics.descent();
    append(FLines.back(), std::move(f));
  };
  // Breaks before Word. A word that goes on the line's last one across a run's
  // edge, as in "(<A>how</A>", takes that word's start along: lines break only
  // at blanks. False when the line holds nothing but that word.
  auto breakBefore = [&](const QString &word, Qt::Alignment align) {
    TLine &line = FLines.back();
    size_t start = line.Fragments.size();
    if (!word.startsWith(QLatin1Char(' ')))
      while (start > 0 && !line.Fragments[start - 1].Text.endsWith(QLatin1Char(' '))) --start;
    if (start == 0) return false;
    std::vector<TFragment> carried(std::make_move_iterator(line.Fragments.begin() + qsizetype(start)),
                                   std::make_move_iterator(line.Fragments.end()));
    std::vector<TFragment> kept(std::make_move_iterator(line.Fragments.begin()),
                                std::make_move_iterator(line.Fragments.begin() + qsizetype(start)));
    // The line is rebuilt from what stays, so X, Width, Ascent and Descent no longer count the
    // carried fragments.
    line = TLine();
    line.Align = align;
    for (TFragment &f : kept) append(line, std::move(f));
    newLine(align);
    for (TFragment &f : carried) append(FLines.back(), std::move(f));
    return true;
  };
  for (const THtmlParagraph &para : Doc.Paragraphs) {
    newLine(para.Align);
    for (const THtmlRun &run : para.Runs) {
      if (run.Break) {
        newLine(para.Align);
        continue;
      }
      const QFont font = RunFont(run, Base);
      const QFontMetricsF fm(font);
      if (Width <= 0) {
        place(run, font, fm, run.Text);
        continue;
      }
      for (const QString &word : Words(run.Text)) {
        // The trailing blank is left out of the test: with Width 100 and 80 used, "word " fits
        // when "word" measures 20, though its blank overhangs.
        const qreal w = fm.horizontalAdvance(word.trimmed());
        // A line's first fragment never moves, so a word wider than Width stands alone on an
        // over-long line; when breakBefore finds no blank to break at, the word stays on the
        // current line.
        if (!FLines.back().Fragments.empty() && FLines.back().Width + w > Width)
          breakBefore(word, para.Align);
        place(run, font, fm, word);
      }
    }
  }
  for (TLine &line : FLines) {
    // Empty lines, from an empty paragraph or two BRs in a row, still take the base font's height.
    if (line.Fragments.empty()) {
      line.Ascent = baseMetrics.ascent();
      line.Descent = baseMetrics.descent();
    }
    FWidth = std::max(FWidth, line.Width);
    FHeight += line.Ascent + line.Descent;
  }
}

QStringList THtmlLayout::LineTexts() const {
  QStringList texts;
  for (const TLine &line : FLines) {
    QString text;
    // Fragments keep their trailing blanks, so a wrapped line's text ends in the blank it broke
    // after.
    for (const TFragment &f : line.Fragments) text += f.Text;
    texts << text;
  }
  return texts;
}

qreal THtmlLayout::LineX(const TLine &Line, const QRectF &Rect, Qt::Alignment HAlign) const {
  // A paragraph's own alignment wins over HAlign; centring a 60 wide line in a 100 wide rect at
  // left 0 puts it at x = 20.
  const Qt::Alignment align = (Line.Align ? Line.Align : HAlign) & Qt::AlignHorizontal_Mask;
  if (align & Qt::AlignHCenter) return Rect.left() + (Rect.width() - Line.Width) / 2;
  if (align & Qt::AlignRight) return Rect.right() - Line.Width;
  return Rect.left();
}

qreal THtmlLayout::BlockY(const QRectF &Rect, Qt::Alignment VAlign) const {
  // Places the whole block: a 20 high block centred in a 30 high rect starts 5 below its top.
  if (VAlign & Qt::AlignVCenter) return Rect.top() + (Rect.height() - FHeight) / 2;
  if (VAlign & Qt::AlignBottom) return Rect.bottom() - FHeight;
  return Rect.top();
}

void THtmlLayout::Paint(QPainter &Painter, const QRectF &Rect, Qt::Alignment HAlign, Qt::Alignment VAlign,
                        const QColor &DefaultColor, bool OnlyDefaultColor) const {
  // Each baseline sits one ascent below the line's top, and scripts are offset from it by their
  // Shift; OnlyDefaultColor paints every fragment in DefaultColor.
  qreal y = BlockY(Rect, VAlign);
  for (const TLine &line : FLines) {
    const qreal x = LineX(line, Rect, HAlign);
    const qreal baseline = y + line.Ascent;
    for (const TFragment &f : line.Fragments) {
      Painter.setFont(f.Font);
      Painter.setPen(f.Color.isValid() && !OnlyDefaultColor ? f.Color : DefaultColor);
      Painter.drawText(QPointF(x + f.X, baseline + f.Shift), f.Text);
    }
    y += line.Ascent + line.Descent;
  }
}

QString THtmlLayout::HrefAt(const QPointF &Pos, const QRectF &Rect, Qt::Alignment HAlign,
                            Qt::Alignment VAlign) const {
  // Walks the same geometry as Paint; a point between fragments, past a line's end or outside
  // every line gives an empty href.
  qreal y = BlockY(Rect, VAlign);
  for (const TLine &line : FLines) {
    const qreal h = line.Ascent + line.Descent;
    if (Pos.y() >= y && Pos.y() < y + h) {
      const qreal x = LineX(line, Rect, HAlign);
      for (const TFragment &f : line.Fragments)
        if (Pos.x() >= x + f.X && Pos.x() < x + f.X + f.Width) return f.Href;
      return {};
    }
    y += h;
  }
  return {};
}

// --- The cell cache.

namespace {

struct TCellEntry {
  // The unwrapped layout for Font; the parsed Doc is kept so a font change only relays it out.
  THtmlDoc Doc;
  QFont Font;
  THtmlLayout Layout;
};

// Grids repaint the same few thousand texts over and over; past this many the
// cache starts afresh (one page of results holds about 2000 distinct texts).
constexpr qsizetype CellCacheLimit = 20000;

QHash<QString, std::shared_ptr<TCellEntry>> &CellCache() {
  // One cache for every caller in the program, kept for its whole run.
  static QHash<QString, std::shared_ptr<TCellEntry>> cache;
  return cache;
}

const THtmlLayout &CachedLayout(const QString &Html, const QFont &Font) {
  auto &cache = CellCache();
  // Keyed by markup only, so one text painted in two fonts by turns is laid out again on each
  // switch.
  auto it = cache.find(Html);
  if (it == cache.end()) {
    // Full means emptied at once rather than trimmed entry by entry.
    if (cache.size() >= CellCacheLimit) cache.clear();
    auto entry = std::make_shared<TCellEntry>();
    entry->Doc = ParseHtml(Html);
    entry->Font = Font;
    entry->Layout.Build(entry->Doc, Font, 0);
    it = cache.insert(Html, entry);
  } else if (!((*it)->Font == Font)) {
    (*it)->Font = Font;
    (*it)->Layout.Build((*it)->Doc, Font, 0);
  }
  // The reference lives in the cache entry: use it at once, since a later call may rebuild or
  // clear it.
  return (*it)->Layout;
}

}  // namespace

void PaintHtmlCell(QPainter &Painter, const QRectF &Rect, const QString &Html, const QFont &Font,
                   Qt::Alignment HAlign, Qt::Alignment VAlign, const QColor &DefaultColor,
                   bool OnlyDefaultColor) {
  if (Html.isEmpty()) return;
  // Text without markup is drawn straight by QPainter on one line, skipping parse and cache.
  if (!HasHtmlMarkup(Html)) {
    Painter.setFont(Font);
    Painter.setPen(DefaultColor);
    Painter.drawText(
        Rect,
        int((HAlign & Qt::AlignHorizontal_Mask) | (VAlign & Qt::AlignVertical_Mask)) | Qt::TextSingleLine,
        Html);
    return;
  }
  CachedLayout(Html, Font).Paint(Painter, Rect, HAlign, VAlign, DefaultColor, OnlyDefaultColor);
}

QSizeF HtmlCellSize(const QString &Html, const QFont &Font) {
  // Text without markup is measured by its advance and the font's line height.
  if (!HasHtmlMarkup(Html)) {
    const QFontMetricsF fm(Font);
    return {fm.horizontalAdvance(Html), fm.height()};
  }
  const THtmlLayout &layout = CachedLayout(Html, Font);
  return {layout.Width(), layout.Height()};
}

// The number of distinct markups held in the cache.
int HtmlCellCacheSize() { return int(CellCache().size()); }

// --- The delegate.

namespace {
// Blank pixels between a cell's border and its text.
constexpr int CellMargin = 2;
}  // namespace

THtmlDelegate::THtmlDelegate(QObject *Parent) : QStyledItemDelegate(Parent) {}

void THtmlDelegate::paint(QPainter *Painter, const QStyleOptionViewItem &Option,
                          const QModelIndex &Index) const {
  const bool selected = Option.state & QStyle::State_Selected;
  // Selected cells take the highlight brush; others use the model's background, if any.
  if (selected) {
    Painter->fillRect(Option.rect, Option.palette.brush(QPalette::Highlight));
  } else {
    const QVariant background = Index.data(Qt::BackgroundRole);
    if (background.isValid()) Painter->fillRect(Option.rect, background.value<QBrush>());
  }
  const QString text = Index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return;
  QFont font = Option.font;
  const QVariant fontData = Index.data(Qt::FontRole);
  // The model's font is resolved against the view's, so properties it leaves unset come from the
  // view.
  if (fontData.isValid()) font = fontData.value<QFont>().resolve(Option.font);
  const QVariant alignData = Index.data(Qt::TextAlignmentRole);
  const Qt::Alignment align = alignData.isValid() ? Qt::Alignment(alignData.toInt()) : Qt::AlignLeft;
  const QColor color =
      Option.palette.color(Option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                           selected ? QPalette::HighlightedText : QPalette::Text);
  Painter->save();
  // Clipped to the cell, since an unwrapped layout may be wider than its column.
  Painter->setClipRect(Option.rect);
  // Cells are always centred vertically; selected ones pass OnlyDefaultColor so run colours give
  // way to the highlighted text colour.
  PaintHtmlCell(*Painter, QRectF(Option.rect).adjusted(CellMargin, 0, -CellMargin, 0), text, font,
                align & Qt::AlignHorizontal_Mask, Qt::AlignVCenter, color, selected);
  Painter->restore();
}

QSize THtmlDelegate::sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const {
  QFont font = Option.font;
  const QVariant fontData = Index.data(Qt::FontRole);
  if (fontData.isValid()) font = fontData.value<QFont>().resolve(Option.font);
  const QSizeF size = HtmlCellSize(Index.data(Qt::DisplayRole).toString(), font);
  // Width adds the margin on both sides; height never goes below FMinRowHeight.
  return {int(std::ceil(size.width())) + 2 * CellMargin,
          std::max(FMinRowHeight, int(std::ceil(size.height())))};
}

// --- The label.

THtmlLabel::THtmlLabel(const QString &Html, QWidget *Parent) : QWidget(Parent), FHtml(Html) {
  // Tracking delivers moves without a button pressed, so the cursor can change over links.
  setMouseTracking(true);
}

void THtmlLabel::SetHtml(const QString &Html) {
  // The same text returns at once, keeping the parsed document and layout.
  if (Html == FHtml) return;
  FHtml = Html;
  // Parsed again only when LayoutFor next needs it.
  FDoc.reset();
  FLayoutValid = false;
  // A label whose width the layout does not take from its text (fixed or
  // ignored) keeps its place: labels that change many times a second are set up
  // so, since a relayout per text costs far more than the text.
  const QSizePolicy::Policy width = sizePolicy().horizontalPolicy();
  if (FWordWrap || (width != QSizePolicy::Fixed && width != QSizePolicy::Ignored)) updateGeometry();
  update();
}

void THtmlLabel::SetWordWrap(bool Wrap) {
  FWordWrap = Wrap;
  FLayoutValid = false;
  QSizePolicy policy = sizePolicy();
  // Wrapping labels report height-for-width, so layouts ask heightForWidth for the height that
  // fits their width.
  policy.setHeightForWidth(Wrap);
  setSizePolicy(policy);
  updateGeometry();
  update();
}

void THtmlLabel::SetAlignment(Qt::Alignment Align) {
  FAlign = Align;
  update();
}

const THtmlLayout &THtmlLabel::LayoutFor(qreal Width) const {
  // Parses lazily and caches in members that this const method writes to.
  if (!FDoc) {
    FDoc = std::make_unique<THtmlDoc>(ParseHtml(FHtml));
    FLayoutValid = false;
  }
  // Without wrapping the width is always 0, so resizing never rebuilds the layout.
  const qreal wrapWidth = FWordWrap ? Width : 0;
  if (!FLayoutValid || wrapWidth != FLayoutWidth) {
    FLayout.Build(*FDoc, font(), wrapWidth);
    FLayoutWidth = wrapWidth;
    FLayoutValid = true;
  }
  return FLayout;
}

QSize THtmlLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  // A wrapping label measures against its present width less margins, at least 1.
  const THtmlLayout &layout = LayoutFor(FWordWrap ? std::max(1, width() - m.left() - m.right()) : 0);
  return {int(std::ceil(layout.Width())) + m.left() + m.right(),
          int(std::ceil(layout.Height())) + m.top() + m.bottom()};
}

QSize THtmlLabel::minimumSizeHint() const {
  // A wrapping label may shrink to any width; its height then comes from heightForWidth.
  if (FWordWrap) return {1, 1};
  return sizeHint();
}

int THtmlLabel::heightForWidth(int Width) const {
  const QMargins m = contentsMargins();
  const THtmlLayout &layout = LayoutFor(std::max(1, Width - m.left() - m.right()));
  return int(std::ceil(layout.Height())) + m.top() + m.bottom();
}

void THtmlLabel::paintEvent(QPaintEvent *) {
  if (FHtml.isEmpty()) return;
  QPainter painter(this);
  const QRectF rect = contentsRect();
  const QColor color =
      palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText);
  // Lays out for the contents width, the same one sizeHint and heightForWidth use less margins.
  LayoutFor(rect.width())
      .Paint(painter, rect, FAlign & Qt::AlignHorizontal_Mask, FAlign & Qt::AlignVertical_Mask, color);
}

void THtmlLabel::mouseMoveEvent(QMouseEvent *Event) {
  const QRectF rect = contentsRect();
  const bool onLink = !LayoutFor(rect.width())
                           .HrefAt(Event->position(), rect, FAlign & Qt::AlignHorizontal_Mask,
                                   FAlign & Qt::AlignVertical_Mask)
                           .isEmpty();
  if (onLink)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
  QWidget::mouseMoveEvent(Event);
}

void THtmlLabel::mouseReleaseEvent(QMouseEvent *Event) {
  const QRectF rect = contentsRect();
  const QString href = LayoutFor(rect.width())
                           .HrefAt(Event->position(), rect, FAlign & Qt::AlignHorizontal_Mask,
                                   FAlign & Qt::AlignVertical_Mask);
  // Decided at the release alone: a left release over a link emits its href.
  if (Event->button() == Qt::LeftButton && !href.isEmpty()) emit LinkActivated(href);
  QWidget::mouseReleaseEvent(Event);
}

void THtmlLabel::changeEvent(QEvent *Event) {
  if (Event->type() == QEvent::FontChange) {
    // Build reads font(), so a font change rebuilds the layout but keeps the parsed document.
    FLayoutValid = false;
    updateGeometry();
  }
  QWidget::changeEvent(Event);
}
