#pragma once

// A push button whose caption is the HTML subset of the program's labels
// (HtmlRender.h), centred on the button.

#include <QPushButton>
#include <QString>

class THtmlButton : public QPushButton {
  Q_OBJECT
 public:
  explicit THtmlButton(const QString &Html, QWidget *Parent = nullptr);

  const QString &Html() const { return FHtml; }
  void SetHtml(const QString &Html);
  QString PlainText() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *Event) override;

 private:
  // The smallest size a caption shrinks to, in points.
  static constexpr qreal MinCaptionPointSize = 5.0;
  QFont CaptionFont(int Width) const;

  QString FHtml;
};
