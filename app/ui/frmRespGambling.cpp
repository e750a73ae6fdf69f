/*
 * Builds and runs a frameless, always-on-top modal dialog that warns about the risks of roulette
 * play before the program starts. A black panel stacks a drawn caption bar, a warning row with a
 * picture, an HTML message that ends in a list of help links, and a row with two answer buttons.
 * ShowModal centres the dialog in a given screen area and runs exec. The OK button ends it with
 * mrOk and the Close button with mrClose. After each programmatic show, showEvent defers one call
 * to FShownHook, if it is set.
 */
#include "frmRespGambling.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "HtmlButton.h"
#include "HtmlRender.h"
#include "Pictures.h"
#include "UrlOpener.h"

namespace {

constexpr int ClientWidth = 517;
constexpr int ClientHeight = 502;
// The caption bar's fixed height and the radius of its rounded top corners, both used by
// TCaptionBar.
constexpr int CaptionHeight = 22;
constexpr int CaptionRadius = 6;
constexpr int TopPanelHeight = 92;
constexpr int PictureWidth = 89;
constexpr int PictureHeight = 86;
constexpr int PictureMargin = 20;
constexpr int MessageMargin = 10;
constexpr int BottomPanelHeight = 34;
constexpr int ButtonWidth = 218;
constexpr int ButtonHeight = 28;
constexpr int IconSize = 16;
constexpr int WindowFontSize = 8;  // points

// NewBlackPanel paints every panel in this colour and sets its text colour to white.
const QColor PanelColour(Qt::black);
// Links stand out from the white text on the black panel.
const char *const LinkColour = "#6CB4FF";

// The caption bar of the window's panel: rounded at the top, shaded from white
// to silver.
class TCaptionBar : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // The gradient runs top to bottom over the bar's height. The outline is inset by half a pixel on
  // the left, top and right so the one-pixel antialiased pen lands on pixel centres, while the
  // bottom reaches the edge. With height 22 and radius 6, the straight sides run from y = 6.5 to
  // 22, and each corner is a quadratic curve whose control point is the corner of the rectangle.
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, Qt::white);
    shade.setColorAt(1, QColor(0xC0, 0xC0, 0xC0));
    QPainterPath bar;
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0);
    bar.moveTo(r.left(), r.bottom());
    bar.lineTo(r.left(), r.top() + CaptionRadius);
    bar.quadTo(r.topLeft(), QPointF(r.left() + CaptionRadius, r.top()));
    bar.lineTo(r.right() - CaptionRadius, r.top());
    bar.quadTo(r.topRight(), QPointF(r.right(), r.top() + CaptionRadius));
    bar.lineTo(r.right(), r.bottom());
    bar.closeSubpath();
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(shade);
    p.drawPath(bar);
  }
};

// A QFrame does not paint its Window colour unless autoFillBackground is on. Children take the
// white WindowText from this palette, which is why the caption label is set back to black.
QFrame *NewBlackPanel(const QString &Name, QWidget *Parent) {
  auto *panel = new QFrame(Parent);
  panel->setObjectName(Name);
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, PanelColour);
  pal.setColor(QPalette::WindowText, Qt::white);
  panel->setPalette(pal);
  return panel;
}

// The small icon of the caption bar: the wheel of the about window.
QPixmap CaptionIcon() { return RouletteWheelPicture(QSize(IconSize, IconSize)); }

}  // namespace

QString TfrmRespGambling::CaptionHtml() {
  return QStringLiteral(
      "<IMG src=\"idx:0\"> <FONT color=\"#000040\">Rovanta</FONT> - <B>Responsible Gambling</B>");
}

QString TfrmRespGambling::AttentionHtml() {
  return QStringLiteral(
      "<FONT color=\"#FF0000\"  size=\"36\"   face=\"Arial Black\">ATTENTION!</FONT><BR><FONT  size=\"14\" "
      "color=\"#FFFFFF\" face=\"Arial\">Be sure to read this message.</FONT>");
}

QStringList TfrmRespGambling::HelpSites() {
  return {QStringLiteral("https://www.gamblersanonymous.org"),
          QStringLiteral("https://www.begambleaware.org"), QStringLiteral("https://www.gamcare.org.uk"),
          QStringLiteral("https://www.ncpgambling.org"), QStringLiteral("https://www.gamblingtherapy.org")};
}

// Four paragraphs, each wrapped by the lambda in a font with the given size in white, are joined
// by line breaks. Then one line per help site is added in HelpSites' order. In each link line, %1
// fills both the link target and its visible text with the site, and %2 fills the link colour.
QString TfrmRespGambling::MessageHtml() {
  auto paragraph = [](int Size, const QString &Text) {
    return QStringLiteral("<FONT face=\"Arial\" size=\"%1\" color=\"#FFFFFF\">").arg(Size) + Text +
           QStringLiteral("</FONT>");
  };
  QString html =
      paragraph(12,
                QStringLiteral("&nbsp;&nbsp;<B>Rovanta</B> is a software that is designed especially for "
                               "roulette players. We as a team of <B>Rovanta</B> software developers "
                               "believe, that our software, if used properly, will help you to constantly "
                               "win at online roulette.")) +
      QStringLiteral("<BR>") +
      paragraph(12,
                QStringLiteral("&nbsp;&nbsp;However, at this point of time there isn't exact mathematical "
                               "proof, that the algorithm used in <B>Rovanta</B> will give You positive "
                               "mathematical expectation.")) +
      QStringLiteral("<BR>") +
      paragraph(14,
                QStringLiteral("<B>&nbsp;&nbsp;In any case, roulette is a gamble. We must warn you that any "
                               "gambling can cause serious problems, because they can cause <I>compulsive "
                               "gambling</I>.</B>")) +
      QStringLiteral("<BR>") +
      paragraph(12,
                QStringLiteral("&nbsp;&nbsp;If You feel that your roulette activity is becoming a problem, "
                               "we recommend You to search for help. You can start by visiting one of the "
                               "following websites:"));
  for (const QString &site : HelpSites())
    html +=
        QStringLiteral("<BR>&nbsp;<A href=\"%1\"><FONT face=\"Arial\" size=\"12\" color=\"%2\">%1</FONT></A>")
            .arg(site, QLatin1String(LinkColour));
  return html;
}

// With FramelessWindowHint there is no system title bar; the painted caption bar stands in its
// place. WindowStaysOnTopHint keeps the dialog above other windows while it waits for an answer.
TfrmRespGambling::TfrmRespGambling(QWidget *Parent)
    : QDialog(Parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmRespGambling"));
  setWindowTitle(QStringLiteral("Responsible Gambling"));
  setFont(QFont(QStringLiteral("Tahoma"), WindowFontSize));
  setFixedSize(ClientWidth, ClientHeight);
  auto *windowLayout = new QVBoxLayout(this);
  windowLayout->setContentsMargins(0, 0, 0, 0);

  AdvPanel1 = NewBlackPanel(QStringLiteral("AdvPanel1"), this);
  windowLayout->addWidget(AdvPanel1);
  auto *panelLayout = new QVBoxLayout(AdvPanel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(0);

  AdvPanel1Caption = new TCaptionBar(AdvPanel1);
  AdvPanel1Caption->setObjectName(QStringLiteral("AdvPanel1Caption"));
  AdvPanel1Caption->setFixedHeight(CaptionHeight);
  auto *captionLayout = new QHBoxLayout(AdvPanel1Caption);
  captionLayout->setContentsMargins(4, 0, 4, 0);
  captionLayout->setSpacing(0);
  // The label skips the image tag; the icon stands in its place.
  AdvPanel1Icon = new QLabel(AdvPanel1Caption);
  AdvPanel1Icon->setObjectName(QStringLiteral("AdvPanel1Icon"));
  AdvPanel1Icon->setPixmap(CaptionIcon());
  AdvPanel1Icon->setFixedSize(IconSize, IconSize);
  captionLayout->addWidget(AdvPanel1Icon);
  AdvPanel1CaptionLabel = new THtmlLabel(CaptionHtml(), AdvPanel1Caption);
  AdvPanel1CaptionLabel->setObjectName(QStringLiteral("AdvPanel1CaptionLabel"));
  // The label would otherwise take the panel's white text colour, which is hard to read on the
  // light caption gradient.
  QPalette captionPalette = AdvPanel1CaptionLabel->palette();
  captionPalette.setColor(QPalette::WindowText, Qt::black);
  AdvPanel1CaptionLabel->setPalette(captionPalette);
  captionLayout->addWidget(AdvPanel1CaptionLabel, 1);
  panelLayout->addWidget(AdvPanel1Caption);

  // 1. The warning.
  pnlTop = NewBlackPanel(QStringLiteral("pnlTop"), AdvPanel1);
  pnlTop->setFixedHeight(TopPanelHeight);
  auto *topLayout = new QHBoxLayout(pnlTop);
  topLayout->setContentsMargins(PictureMargin, 0, MessageMargin, 0);
  topLayout->setSpacing(PictureMargin);
  Image2 = new QLabel(pnlTop);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setFixedSize(PictureWidth, PictureHeight);
  Image2->setPixmap(WarningPicture(QSize(PictureWidth, PictureHeight)));
  topLayout->addWidget(Image2, 0, Qt::AlignVCenter);
  HTMLabel2 = new THtmlLabel(AttentionHtml(), pnlTop);
  HTMLabel2->setObjectName(QStringLiteral("HTMLabel2"));
  topLayout->addWidget(HTMLabel2, 1);
  panelLayout->addWidget(pnlTop);

  // 2. The message and the help organisations.
  HTMLabel1 = new THtmlLabel(MessageHtml(), AdvPanel1);
  HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
  HTMLabel1->SetWordWrap(true);
  HTMLabel1->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
  HTMLabel1->setContentsMargins(MessageMargin, 0, MessageMargin, 0);
  HTMLabel1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Clicked links go to OpenLabelLink; the label does not open them itself.
  connect(HTMLabel1, &THtmlLabel::LinkActivated, this, &OpenLabelLink);
  // Stretch 1 gives the message all the height left between the fixed rows. With no margins or
  // spacing, that is 502 − 22 − 92 − 34 = 354 pixels.
  panelLayout->addWidget(HTMLabel1, 1);

  // 3. The two answers.
  pnlBottom = NewBlackPanel(QStringLiteral("pnlBottom"), AdvPanel1);
  pnlBottom->setFixedHeight(BottomPanelHeight);
  auto *bottomLayout = new QHBoxLayout(pnlBottom);
  bottomLayout->setContentsMargins(MessageMargin, 0, MessageMargin, 0);
  btnClose = new THtmlButton(
      QStringLiteral("<FONT color=\"#008000\"  >I will not play today </FONT> (<B>Close</B><FONT "
                     "color=\"#0000A0\"> Rovanta</FONT>)"),
      pnlBottom);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnOK = new THtmlButton(
      QStringLiteral("<FONT color=\"#FF0000\">I understand the risk</FONT> (<B>Start</B><FONT "
                     "color=\"#0000A0\"> Rovanta</FONT>)"),
      pnlBottom);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  // With neither button default nor auto-default, Enter presses no answer, so the user has to
  // click one. Escape still goes through QDialog's reject, and exec then returns
  // QDialog::Rejected.
  for (THtmlButton *button : {btnClose, btnOK}) {
    button->setFixedSize(ButtonWidth, ButtonHeight);
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  // Close sits at the left and OK at the right, with the stretch pushing them apart.
  bottomLayout->addWidget(btnClose, 0, Qt::AlignVCenter);
  bottomLayout->addStretch(1);
  bottomLayout->addWidget(btnOK, 0, Qt::AlignVCenter);
  panelLayout->addWidget(pnlBottom);

  // Under the program's style sheet a widget takes the application's font rather
  // than its parent's: every control gets the window's own.
  for (QWidget *child : findChildren<QWidget *>()) child->setFont(font());

  // done ends exec with the given code, and ShowModal returns that code to its caller.
  connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(btnClose, &QPushButton::clicked, this, [this] { done(mrClose); });
}

// An empty area leaves the position to Qt. Otherwise the dialog is centred with integer division:
// in an area at (0, 0) sized 1920×1080 it moves to x = (1920 − 517) / 2 = 701 and y = (1080 − 502)
// / 2 = 289.
int TfrmRespGambling::ShowModal(const QRect &ScreenArea) {
  if (!ScreenArea.isEmpty())
    move(ScreenArea.left() + (ScreenArea.width() - width()) / 2,
         ScreenArea.top() + (ScreenArea.height() - height()) / 2);
  return exec();
}

void TfrmRespGambling::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  // Spontaneous shows, such as the window system restoring the dialog, are skipped. The zero-delay
  // timer lets the show finish before the hook runs. The check is repeated inside because the hook
  // may be cleared, or the dialog hidden, before the timer fires.
  if (FShownHook && !Event->spontaneous())
    QTimer::singleShot(0, this, [this] {
      if (FShownHook && isVisible()) FShownHook(*this);
    });
}
