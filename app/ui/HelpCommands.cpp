/*
 * Turns help commands into a file path or a keyword query under the help path HF, then opens the
 * result through a replaceable opener. TargetFor picks the form for each command and reads text
 * data through DataText. JI( topics lose control codes at both ends and their last character.
 * ShellOpen first checks the target with stat, then throws EHelpOpenError when stat fails or the
 * opener is empty or refuses.
 */
#include "HelpCommands.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "Strings.h"

namespace HelpCommands {

namespace {

TLocalFileOpener &Opener() {
  // Empty until SetLocalFileOpener installs an opener.
  static TLocalFileOpener opener;
  return opener;
}

QString Keyword(const QString &HF, const QString &Text) { return HF + QStringLiteral("?q=") + Text; }

// Codes of 32 and below are trimmed from both ends of a JI( topic.
QString TrimControls(const QString &Text) {
  qsizetype first = 0, last = Text.size();
  while (first < last && Text.at(first).unicode() <= 32) ++first;
  while (last > first && Text.at(last - 1).unicode() <= 32) --last;
  return Text.mid(first, last - first);
}

// Drops one whole character: a surrogate pair goes together, so a target never
// ends in half a character.
QString DropLastCharacter(const QString &Text) {
  if (Text.isEmpty()) return Text;
  qsizetype cut = Text.size() - 1;
  if (cut > 0 && Text.at(cut).isLowSurrogate() && Text.at(cut - 1).isHighSurrogate()) --cut;
  return Text.left(cut);
}

}  // namespace

QString DataText(qintptr Data) {
  if (Data == 0) return {};
  // The help request's data word carries the text's address.
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(Data));  // NOLINT(performance-no-int-to-ptr)
}

THelpTarget TargetFor(quint16 Command, qintptr Data, const QString &HF) {
  switch (Command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
      // Data 42 gives HF/article42.html.
      return {true,
              HF + QStringLiteral("/article") + QString::number(qint64(Data)) + QStringLiteral(".html")};
    case HELP_CONTENTS:
    case HELP_FINDER:
    case HELP_TAB:
      return {true, HF};
    case HELP_KEY:
      return {true, Keyword(HF, DataText(Data))};
    case HELP_COMMAND: {
      const QString s = DataText(Data);
      // A search or find request opens only the help root.
      if (s.startsWith(QStringLiteral("SEARCH(")) || s.startsWith(QStringLiteral("FIND("))) return {true, HF};
      if (s.startsWith(QStringLiteral("JI("))) {
        // "JI(intro)" leaves "intro)" after the prefix; trimming keeps it, and dropping the last
        // character gives HF/intro.html.
        const QString topic = DropLastCharacter(TrimControls(s.mid(3)));
        return {true, HF + QLatin1Char('/') + topic + QStringLiteral(".html")};
      }
      // Any other command text becomes a keyword query, HF?q=text.
      return {true, Keyword(HF, s)};
    }
    default:
      // Unlisted commands are reported as not handled, with no target.
      return {false, std::nullopt};
  }
}

TLocalFileOpener SetLocalFileOpener(TLocalFileOpener NewOpener) {
  TLocalFileOpener old = std::move(Opener());
  Opener() = std::move(NewOpener);
  return old;
}

EHelpOpenError::EHelpOpenError(const QString &Message) : std::runtime_error(Message.toStdString()) {}
QString EHelpOpenError::Message() const { return QString::fromStdString(what()); }

void ShellOpen(const QString &Target) {
  struct stat st {};
  // The failure message carries the system's reason from errno.
  if (::stat(QFile::encodeName(Target).constData(), &st) != 0)
    throw EHelpOpenError(
        untStrings::rsUnableToOpen.arg(Target, QString::fromLocal8Bit(std::strerror(errno))));
  // A missing opener counts the same as a refusal.
  if (!Opener() || !Opener()(Target))
    throw EHelpOpenError(untStrings::rsUnableToOpen.arg(Target, untStrings::rsDesktopRefused));
}

}  // namespace HelpCommands
