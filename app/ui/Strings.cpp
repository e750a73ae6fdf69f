#include "Strings.h"

QString ExtractBetween(const QString &Source, const QString &StartDelim, const QString &EndDelim,
                       int StartCount, int EndCount) {
  if (Source.isEmpty()) return {};
  // Positions are 0-based here; the rules count from the first character.
  qsizetype start = 0;
  if (!StartDelim.isEmpty()) {
    for (int k = 0; k < StartCount; ++k) {
      const qsizetype found = Source.indexOf(StartDelim, start);
      if (found < 0) return {};
      start = found + StartDelim.size();
    }
  }
  qsizetype last;
  if (EndDelim.isEmpty()) {
    last = Source.size() - 1;
  } else {
    // The text sought is at least one character long.
    qsizetype search = start + 1;
    for (int k = 0; k < EndCount; ++k) {
      const qsizetype found = Source.indexOf(EndDelim, search);
      if (found < 0) return {};
      search = found + EndDelim.size();
    }
    last = search - EndDelim.size() - 1;
  }
  if (last < start) return {};
  return Source.mid(start, last - start + 1);
}
