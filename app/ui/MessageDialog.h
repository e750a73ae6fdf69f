#pragma once

// The one way the windows show a message dialog with an OK button: a message box
// with its top-left corner at a given point (see DialogPlacement.h). Tests replace
// the box with a sink, so that no modal dialog waits for a user.

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation };

struct TMessageRequest {
  TMsgDlgType Type = mtError;
  QString Text;
  QPoint TopLeft;
  int32_t HelpContext = 0;
};

using TMessageSink = std::function<void(const TMessageRequest &)>;

// Shows Text (a "\r\n" in it breaks the line) and waits for OK.
void MessageDlgPos(QWidget *Owner, TMsgDlgType Type, const QString &Text, QPoint TopLeft,
                   int32_t HelpContext);

// Sends every message to Sink instead of a dialog; an empty sink brings the dialog
// back. Returns the sink before.
TMessageSink SetMessageSink(TMessageSink Sink);

class TMessageSinkOverride {
 public:
  explicit TMessageSinkOverride(TMessageSink Sink) : FPrevious(SetMessageSink(std::move(Sink))) {}
  ~TMessageSinkOverride() { SetMessageSink(std::move(FPrevious)); }
  TMessageSinkOverride(const TMessageSinkOverride &) = delete;
  TMessageSinkOverride &operator=(const TMessageSinkOverride &) = delete;

 private:
  TMessageSink FPrevious;
};
