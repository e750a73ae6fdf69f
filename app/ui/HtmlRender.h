#pragma once

// The small HTML subset that the program's grids, labels and trees show: <B>, <I>,
// <U>, <S>, <SUP>, <SUB>, <BR>, <P align="...">, <FONT face size color> (size in
// points) and <A href>, with the entities &amp; &lt; &gt; &quot; &nbsp; and &#n;.
// Unknown tags are skipped; blanks are kept as written. A text is parsed once into
// styled runs and laid out once per font; grids and labels paint the cached runs,
// which is several times cheaper than a rich-text document per cell.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

// One piece of text in one style. A run with Break set ends the line.
struct THtmlRun {
  QString Text;
  bool Break = false;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strike = false;
  int8_t Script = 0;    // 1 superscript, -1 subscript
  qreal PointSize = 0;  // 0: the base font's size
  QString Face;         // empty: the base font's family
  QColor Color;         // invalid: the default text colour
  QString Href;         // inside <A href>
};

struct THtmlParagraph {
  Qt::Alignment Align;  // 0: the caller's alignment
  std::vector<THtmlRun> Runs;
};

struct THtmlDoc {
  std::vector<THtmlParagraph> Paragraphs;
  // The text without markup, lines joined by "\n".
  QString PlainText() const;
};

// True when Html needs parsing (it holds a tag or an entity).
inline bool HasHtmlMarkup(const QString &Html) {
  return Html.contains(QLatin1Char('<')) || Html.contains(QLatin1Char('&'));
}

THtmlDoc ParseHtml(const QString &Html);
// The visible text of Html (for checks and accessibility).
QString HtmlToPlainText(const QString &Html);

// Runs placed on lines for one base font and (when wrapping) one width.
class THtmlLayout {
 public:
  // The text of each laid-out line (for checks).
  QStringList LineTexts() const;
  // Width <= 0 keeps every line whole; otherwise lines break between words.
  void Build(const THtmlDoc &Doc, const QFont &Base, qreal Width);
  qreal Width() const { return FWidth; }
  qreal Height() const { return FHeight; }
  // Paints inside Rect: each line by its paragraph's alignment (or HAlign), the
  // block vertically by VAlign. Runs without a colour take DefaultColor.
  void Paint(QPainter &Painter, const QRectF &Rect, Qt::Alignment HAlign, Qt::Alignment VAlign,
             const QColor &DefaultColor, bool OnlyDefaultColor = false) const;
  // The link under Pos for the same Rect and alignments; empty when none.
  QString HrefAt(const QPointF &Pos, const QRectF &Rect, Qt::Alignment HAlign, Qt::Alignment VAlign) const;

 private:
  struct TFragment {
    QString Text;
    QFont Font;
    QColor Color;
    QString Href;
    qreal X = 0;
    qreal Width = 0;
    qreal Shift = 0;  // baseline offset of super- and subscripts
  };
  struct TLine {
    std::vector<TFragment> Fragments;
    Qt::Alignment Align;
    qreal Width = 0;
    qreal Ascent = 0;
    qreal Descent = 0;
  };
  qreal LineX(const TLine &Line, const QRectF &Rect, Qt::Alignment HAlign) const;
  qreal BlockY(const QRectF &Rect, Qt::Alignment VAlign) const;

  std::vector<TLine> FLines;
  qreal FWidth = 0;
  qreal FHeight = 0;
};

// Paints Html in Rect with Font: plain text directly, markup through a
// process-wide cache of parsed and laid-out texts (GUI thread only). A selected
// cell passes OnlyDefaultColor: its own colours could vanish on the selection's.
void PaintHtmlCell(QPainter &Painter, const QRectF &Rect, const QString &Html, const QFont &Font,
                   Qt::Alignment HAlign, Qt::Alignment VAlign, const QColor &DefaultColor,
                   bool OnlyDefaultColor = false);
// The size Html takes in one line with Font.
QSizeF HtmlCellSize(const QString &Html, const QFont &Font);
// Entries the cell cache holds (for checks).
int HtmlCellCacheSize();

// Renders each item's display text as the HTML subset, vertically centred, over
// the item's background colour. The text is indented by a small margin.
class THtmlDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit THtmlDelegate(QObject *Parent = nullptr);
  void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;
  QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;

  // Every row at least this high (0: the text's height).
  void SetMinRowHeight(int Height) { FMinRowHeight = Height; }

 private:
  int FMinRowHeight = 0;
};

// A label that shows the HTML subset, optionally wrapped, and reports clicks on
// links.
class THtmlLabel : public QWidget {
  Q_OBJECT
 public:
  explicit THtmlLabel(const QString &Html = QString(), QWidget *Parent = nullptr);

  const QString &Html() const { return FHtml; }
  // Cheap when the text is unchanged; the layout is rebuilt at the next paint.
  void SetHtml(const QString &Html);
  QString PlainText() const { return HtmlToPlainText(FHtml); }

  void SetWordWrap(bool Wrap);
  void SetAlignment(Qt::Alignment Align);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return FWordWrap; }
  int heightForWidth(int Width) const override;

 signals:
  void LinkActivated(const QString &Href);

 protected:
  void paintEvent(QPaintEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;
  void changeEvent(QEvent *Event) override;

 private:
  const THtmlLayout &LayoutFor(qreal Width) const;

  QString FHtml;
  bool FWordWrap = false;
  Qt::Alignment FAlign = Qt::AlignLeft | Qt::AlignVCenter;
  mutable std::unique_ptr<THtmlDoc> FDoc;
  mutable THtmlLayout FLayout;
  mutable qreal FLayoutWidth = -1;
  mutable bool FLayoutValid = false;
};
