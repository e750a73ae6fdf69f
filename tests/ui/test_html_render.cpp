// The HTML subset of the program's grids and labels.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

#include "HtmlRender.h"
#include "Strings.h"
#include "UiTestSupport.h"

TEST(HtmlRender, ParsesTheSubsetIntoRuns) {
  const THtmlDoc doc =
      ParseHtml(QStringLiteral("Total: <b>12</b> <FONT color=\"#FF0000\" size=\"10\" "
                               "face=\"Arial\">-3<I>.5</I></FONT>&amp;&lt;&gt;&#65;"));
  ASSERT_EQ(doc.Paragraphs.size(), 1u);
  const auto &runs = doc.Paragraphs[0].Runs;
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0].Text, QStringLiteral("Total: "));
  EXPECT_FALSE(runs[0].Bold);
  EXPECT_EQ(runs[1].Text, QStringLiteral("12"));
  EXPECT_TRUE(runs[1].Bold);
  EXPECT_EQ(runs[2].Text, QStringLiteral(" "));
  EXPECT_EQ(runs[3].Text, QStringLiteral("-3"));
  EXPECT_EQ(runs[3].Color, QColor(0xFF, 0, 0));
  EXPECT_EQ(runs[3].PointSize, 10);
  EXPECT_EQ(runs[3].Face, QStringLiteral("Arial"));
  EXPECT_EQ(runs[4].Text, QStringLiteral(".5"));
  EXPECT_TRUE(runs[4].Italic);
  EXPECT_EQ(runs[4].Color, QColor(0xFF, 0, 0));
  EXPECT_EQ(runs[5].Text, QStringLiteral("&<>A"));
  // An invalid colour and a point size of 0 mean the run has no colour or size of its own, so the
  // caller's defaults apply.
  EXPECT_FALSE(runs[5].Color.isValid());  // the colour ended with its FONT
  EXPECT_EQ(runs[5].PointSize, 0);
}

TEST(HtmlRender, ParagraphsBreaksLinksAndPlainText) {
  struct Case {
    const char *html;
    const char *plain;
  };
  // Each case pairs markup with its plain text: P and BR both become line breaks, SUP keeps its
  // digits inline, unknown tags are dropped but keep their text, and a bare "<" or "&" that starts
  // no tag or entity stays literal.
  const Case cases[] = {
      {"<P align=\"center\">%d</P>", "%d"},
      {"a<BR>b", "a\nb"},
      {"<P>one</P><P>two</P>", "one\ntwo"},
      {"2<SUP>19937</SUP>-1", "219937-1"},
      {"x <unknown attr=1>y</unknown>", "x y"},
      {"a < b", "a < b"},
      {"AT&T", "AT&T"},
      {"0 spins simulated", "0 spins simulated"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(HtmlToPlainText(QString::fromUtf8(c.html)), QString::fromUtf8(c.plain)) << c.html;
  // The help string is expected to hold three paragraphs, the third starting with an underlined
  // run that carries the link target in Href.
  const THtmlDoc doc = ParseHtml(untStrings::rsHelpMersenne);
  ASSERT_EQ(doc.Paragraphs.size(), 3u);
  const THtmlRun &link = doc.Paragraphs[2].Runs[0];
  EXPECT_EQ(link.Href, QStringLiteral("http://www.math.sci.hiroshima-u.ac.jp/m-mat/MT/emt.html"));
  EXPECT_TRUE(link.Underline);
  EXPECT_EQ(ParseHtml(QStringLiteral("<P align=\"right\">7</P>")).Paragraphs[0].Align, Qt::AlignRight);
  // Script is 1 for the superscript run, which is Runs[1] because "2" comes before it.
  EXPECT_EQ(ParseHtml(QStringLiteral("2<SUP>19937</SUP>")).Paragraphs[0].Runs[1].Script, 1);
}

TEST(HtmlRender, CellsArePaintedInTheirColours) {
  QImage image(120, 20, QImage::Format_RGB32);
  struct Case {
    const char *html;
    QRgb colour;
  };
  // The third case has no FONT, so it must come out in the caller's default colour, black.
  const Case cases[] = {{"<FONT color=\"#008000\">+12.00</FONT>", qRgb(0, 0x80, 0)},
                        {"<FONT color=\"#FF0000\">-3.50</FONT>", qRgb(0xFF, 0, 0)},
                        {"88888", qRgb(0, 0, 0)}};
  for (const Case &c : cases) {
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      QFont font;
      font.setPixelSize(14);
      font.setBold(true);
      PaintHtmlCell(painter, QRectF(image.rect()), QString::fromUtf8(c.html), font, Qt::AlignLeft,
                    Qt::AlignVCenter, Qt::black);
    }
    int hits = 0, others = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        // RGB32 pixels carry 0xFF in the alpha byte, so only the colour bits are compared.
        const QRgb p = image.pixel(x, y) & 0xFFFFFF;
        // A dark grey pixel has channels within 20 of each other and red below 100, for example
        // (30, 35, 40); it catches black text and its antialiased edges.
        const bool darkGrey =
            std::abs(qRed(p) - qGreen(p)) < 20 && std::abs(qGreen(p) - qBlue(p)) < 20 && qRed(p) < 100;
        // Hits need the exact colour, so at least six solid pixels must match; dark grey only
        // counts as a fault when the expected colour is not black itself.
        if (p == (c.colour & 0xFFFFFF))
          ++hits;
        else if (darkGrey && (c.colour & 0xFFFFFF) != 0)
          ++others;
      }
    EXPECT_GT(hits, 5) << c.html;
    EXPECT_EQ(others, 0) << c.html;  // coloured text has no black pixel
  }
}

// A selected cell is painted in the selection's text colour only: a dark number
// on a dark selection would vanish.
TEST(HtmlRender, SelectedCellsTakeOnlyTheDefaultColour) {
  QImage image(120, 20, QImage::Format_RGB32);
  image.fill(qRgb(0, 0, 0x80));
  {
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(14);
    font.setBold(true);
    // The last argument marks the cell selected, so the FONT's black is expected to give way to
    // the white passed in.
    PaintHtmlCell(painter, QRectF(image.rect()), QStringLiteral("<FONT color=\"#000000\"><B>17</B></FONT>"),
                  font, Qt::AlignLeft, Qt::AlignVCenter, Qt::white, true);
  }
  int white = 0, black = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y) & 0xFFFFFF;
      white += p == 0xFFFFFF ? 1 : 0;
      black += p == 0 ? 1 : 0;
    }
  EXPECT_GT(white, 5);
  // The navy background holds no pure black, so any black pixel could only come from the FONT
  // colour.
  EXPECT_EQ(black, 0);
}

// "Arial Black" is a weight of Arial: where the face is missing, the stand-in
// is drawn at the heaviest weight, not as a regular face.
TEST(HtmlRender, BlackFacesAreHeavy) {
  QFont base;
  base.setPixelSize(20);
  QFont black(QStringLiteral("Arial Black"));
  black.setPixelSize(20);
  black.setWeight(QFont::Black);
  QFont regular = black;
  regular.setWeight(QFont::Normal);
  const QString text = QStringLiteral("ATTENTION!");
  const qreal heavy = QFontMetricsF(black).horizontalAdvance(text);
  // When both weights measure the same, no heavier face is installed and the comparison would
  // prove nothing.
  if (qFuzzyCompare(heavy, QFontMetricsF(regular).horizontalAdvance(text)))
    GTEST_SKIP() << "no heavier face installed to tell the weights apart";
  // The base font only lends its 20 px size; the width must match the Black weight, not the
  // regular one.
  EXPECT_DOUBLE_EQ(HtmlCellSize(QStringLiteral("<FONT face=\"Arial Black\">ATTENTION!</FONT>"), base).width(),
                   heavy);
}

// Lines break at blanks only: a word that spans a run's edge, as "(" before a
// link, moves to the next line whole.
TEST(HtmlRender, LinesBreakOnlyAtBlanks) {
  QFont font;
  font.setPixelSize(14);
  const QFontMetricsF fm(font);
  const THtmlDoc doc = ParseHtml(QStringLiteral("run-time library (<A href=\"x\">how it works</A>)."));
  THtmlLayout layout;
  // One pixel narrower than "run-time library (how", so "(how" cannot fit on the first line; since
  // "(" and "how" lie in different runs, the test shows the break follows blanks, not run edges.
  layout.Build(doc, font, fm.horizontalAdvance(QStringLiteral("run-time library (how")) - 1);
  const QStringList lines = layout.LineTexts();
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("run-time library "));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("(how"))) << lines[1].toStdString();
  EXPECT_EQ(lines.join(QString()), QStringLiteral("run-time library (how it works)."));
  // One word wider than the line stays whole on its own line.
  layout.Build(ParseHtml(QStringLiteral("<B>ab</B>cd ef")), font, 1);
  EXPECT_EQ(layout.LineTexts(), QStringList({QStringLiteral("abcd "), QStringLiteral("ef")}));
}

TEST(HtmlRender, CacheHoldsEachTextOnce) {
  QImage image(60, 20, QImage::Format_RGB32);
  QPainter painter(&image);
  // The cache is shared across tests, so only the growth from this starting size is checked.
  const int before = HtmlCellCacheSize();
  const QString html = QStringLiteral("<FONT color=\"#008000\">+777.25</FONT>");
  for (int i = 0; i < 5; ++i)
    PaintHtmlCell(painter, QRectF(image.rect()), html, QFont(), Qt::AlignLeft, Qt::AlignVCenter, Qt::black);
  PaintHtmlCell(painter, QRectF(image.rect()), QStringLiteral("plain"), QFont(), Qt::AlignLeft,
                Qt::AlignVCenter, Qt::black);
  // Five paints of the same markup are expected to add one entry, and the untagged "plain" none.
  EXPECT_EQ(HtmlCellCacheSize(), before + 1);
}

TEST(HtmlRender, DelegateAndLabel) {
  QStandardItemModel model(2, 1);
  model.setData(model.index(0, 0), QStringLiteral("<B>bold</B> and plain"));
  QTableView view;
  view.setModel(&model);
  // The view is the delegate's parent, so the delegate goes with it.
  view.setItemDelegate(new THtmlDelegate(&view));
  view.resize(300, 100);
  // Grabbing paints the cells through the delegate without showing the window.
  const QImage shot = view.grab().toImage();
  EXPECT_FALSE(shot.isNull());

  THtmlLabel label;
  label.SetHtml(QStringLiteral("Page <B>1</B> of 2"));
  EXPECT_EQ(label.PlainText(), QStringLiteral("Page 1 of 2"));
  EXPECT_GT(label.sizeHint().width(), 20);
  label.SetWordWrap(true);
  label.SetHtml(untStrings::rsHelpMersenne);
  // Wrapped text grows in height as the width shrinks.
  EXPECT_GT(label.heightForWidth(150), label.heightForWidth(600));
}
