#include "MainSkin.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

TSkin DefaultSkin() {
  TSkin skin;
  skin.Window = 0xFFECEFF4;
  skin.WindowText = 0xFF1E2633;
  skin.Base = 0xFFFFFFFF;
  skin.Text = 0xFF1E2633;
  skin.Button = 0xFFDDE3EC;
  skin.ButtonText = 0xFF1E2633;
  skin.Highlight = 0xFF3A6EA5;
  skin.HighlightedText = 0xFFFFFFFF;
  // Selectors name the roles of the settings panels; a plug-in frame that takes the
  // same sheet only meets the general rules.
  skin.StyleSheet = QStringLiteral(
      "QFrame[rovRole=\"groupPanel\"] { border: 1px solid #9AA7BA; background: #ECEFF4; }\n"
      "QWidget[rovRole=\"groupCaption\"] { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
      "stop:0 #5C82B0, stop:1 #3A6EA5); }\n"
      "QLabel[rovRole=\"groupCaptionText\"] { color: white; font-weight: bold; background: transparent; }\n"
      // A disabled panel says so on its caption too.
      "QWidget[rovRole=\"groupCaption\"]:disabled { background: #AEB8C6; }\n"
      "QLabel[rovRole=\"groupCaptionText\"]:disabled { color: #E8ECF1; }\n"
      "QLabel[rovRole=\"rowLabel\"] { border: 1px solid #B4BFCE; background: #F7F9FC; }\n"
      "QLineEdit { border: 1px solid #9AA7BA; background: white; padding: 0 2px; }\n"
      "QLineEdit:read-only { background: #F1F3F6; }\n"
      "QLineEdit:disabled { background: #F1F3F6; color: #8C96A5; }\n"
      // The protection level needs every pixel of its narrow edit for "100%".
      "QLineEdit#edtProtection { padding: 0; }\n"
      "QGroupBox { border: 1px solid #B4BFCE; margin-top: 14px; padding-top: 2px; }\n"
      // The visual settings' sub-pages are chosen with flat buttons.
      "QTabWidget#pagesVisualSettings QTabBar::tab { border: 1px solid #9AA7BA; border-radius: 3px; "
      "background: #DDE3EC; padding: 3px 10px; margin: 2px 3px 2px 0; }\n"
      "QTabWidget#pagesVisualSettings QTabBar::tab:selected { background: #3A6EA5; color: white; "
      "border-color: #2F5A88; }\n"
      "QTabWidget#pagesVisualSettings QTabBar::tab:hover:!selected { background: #E8EDF4; }\n"
      "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }\n");
  return skin;
}

void ApplySkin(const TSkin &Skin) {
  auto colour = [](uint32_t Argb) { return QColor::fromRgba(Argb); };
  QPalette p = QApplication::palette();
  p.setColor(QPalette::Window, colour(Skin.Window));
  p.setColor(QPalette::WindowText, colour(Skin.WindowText));
  p.setColor(QPalette::Base, colour(Skin.Base));
  p.setColor(QPalette::Text, colour(Skin.Text));
  p.setColor(QPalette::Button, colour(Skin.Button));
  p.setColor(QPalette::ButtonText, colour(Skin.ButtonText));
  p.setColor(QPalette::Highlight, colour(Skin.Highlight));
  p.setColor(QPalette::HighlightedText, colour(Skin.HighlightedText));
  // The colours above go to every state; a control that is off must look off,
  // or a click on it seems to do nothing for no reason.
  const QColor offText(0x8C, 0x96, 0xA5);
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, offText);
  p.setColor(QPalette::Disabled, QPalette::Base, QColor(0xF1, 0xF3, 0xF6));
  p.setColor(QPalette::Disabled, QPalette::Button, QColor(0xE6, 0xEA, 0xF0));
  QApplication::setPalette(p);
  if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
    app->setStyleSheet(Skin.StyleSheet);
}
