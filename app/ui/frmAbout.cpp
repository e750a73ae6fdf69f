/*
 * Builds a fixed-size dialog with a picture on the left and, on the right, a column holding the
 * version label, the support link label and an OK button. The label texts are filled by FormShow
 * on each show the program itself triggers. ShowModal centres the dialog on a screen area before
 * running the modal loop, and an optional hook runs once that loop is up.
 */
#include "frmAbout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "HtmlRender.h"
#include "NumberFormat.h"
#include "Pictures.h"
#include "Strings.h"
#include "UrlOpener.h"
#include "VersionInfo.h"

namespace {

constexpr int ClientWidth = 526;
constexpr int ClientHeight = 198;
constexpr int PictureWidth = 160;
constexpr int PictureHeight = 150;
constexpr int Margin = 10;
constexpr int OkWidth = 75;
constexpr int OkHeight = 25;

}  // namespace

TfrmAbout::TfrmAbout(QWidget *Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral(" About Rovanta 3"));
  setFixedSize(ClientWidth, ClientHeight);

  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(Margin, Margin, Margin, Margin);
  layout->setSpacing(Margin);
  Image2 = new QLabel(this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setFixedSize(PictureWidth, PictureHeight);
  Image2->setAlignment(Qt::AlignCenter);
  Image2->setPixmap(RouletteWheelPicture(QSize(PictureWidth, PictureHeight)));
  layout->addWidget(Image2, 0, Qt::AlignTop);

  auto *right = new QVBoxLayout;
  right->setSpacing(6);
  lblVersion = new THtmlLabel(QString(), this);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  QFont versionFont = lblVersion->font();
  // The version line is drawn at one and a half times the label's default point size.
  versionFont.setPointSizeF(versionFont.pointSizeF() * 1.5);
  lblVersion->setFont(versionFont);
  right->addWidget(lblVersion);
  lblSupport = new THtmlLabel(QString(), this);
  lblSupport->setObjectName(QStringLiteral("lblSupport"));
  // A clicked support link goes to OpenLabelLink: file URLs through the help's local-file opening,
  // anything else as a web link.
  connect(lblSupport, &THtmlLabel::LinkActivated, this, &OpenLabelLink);
  right->addWidget(lblSupport);
  right->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setFixedSize(OkWidth, OkHeight);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  right->addWidget(btnOK, 0, Qt::AlignRight);
  layout->addLayout(right, 1);
}

int TfrmAbout::ShowModal(const QRect &ScreenArea) {
  // An empty area leaves the position alone. For an area at 0,0 sized 1920x1080, the 526x198
  // dialog moves to (697, 441).
  if (!ScreenArea.isEmpty())
    move(ScreenArea.left() + (ScreenArea.width() - width()) / 2,
         ScreenArea.top() + (ScreenArea.height() - height()) / 2);
  return exec();
}

void TfrmAbout::FormShow() {
  lblVersion->SetHtml(Rovcore::Format(untStrings::rsAboutVersion, {GetVersionStr(ProgramFileName(), 4)}));
  const QString url = QString::fromLatin1(ProgramSupportUrl);
  lblSupport->SetHtml(Rovcore::Format(untStrings::rsAboutSupport, {url, url}));
}

void TfrmAbout::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  // Spontaneous shows come from the window system, for example after a minimize, so only shows the
  // program triggers refresh the texts and run the hook.
  if (Event->spontaneous()) return;
  FormShow();
  if (FShownHook)
    QTimer::singleShot(0, this, [this] {
      if (FShownHook && isVisible()) FShownHook(*this);
    });
}
