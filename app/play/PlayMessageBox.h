#pragma once

// The play window's own message boxes: the Yes/No questions (no icon) and the
// errors of its session file, which may carry a detailed text. Both are
// application-modal, so that nothing else starts while one waits for the user.
// Tests replace the boxes with a sink that records each request and answers it.

#include <QString>
#include <functional>

#include "QuestionBox.h"

enum class TPlayBoxKind { Question, Error };

struct TPlayBoxRequest {
  TPlayBoxKind Kind = TPlayBoxKind::Question;
  QString Caption;
  QString Text;
  QString Details;  // errors only; empty for none
};

// Answers a request: true stands for Yes (ignored for errors).
using TPlayBoxSink = std::function<bool(const TPlayBoxRequest &)>;

// Asks Text under Caption with the buttons Yes and No; true for Yes. A
// dismissal answers No, or, where No throws the user's work away, is Refused.
bool MessageBoxYesNo(QWidget *Owner, const QString &Text, const QString &Caption,
                     TDismissal Dismissal = TDismissal::AnswersNo);

// Shows an error with an OK button; Details, when not empty, goes into the box's
// detailed text.
void ShowPlayError(QWidget *Owner, const QString &Text, const QString &Details = QString());

// Sends every request to Sink instead of a box; an empty sink brings the boxes
// back. Returns the sink before.
TPlayBoxSink SetPlayBoxSink(TPlayBoxSink Sink);

class TPlayBoxSinkOverride {
 public:
  explicit TPlayBoxSinkOverride(TPlayBoxSink Sink) : FPrevious(SetPlayBoxSink(std::move(Sink))) {}
  ~TPlayBoxSinkOverride() { SetPlayBoxSink(std::move(FPrevious)); }
  TPlayBoxSinkOverride(const TPlayBoxSinkOverride &) = delete;
  TPlayBoxSinkOverride &operator=(const TPlayBoxSinkOverride &) = delete;

 private:
  TPlayBoxSink FPrevious;
};
