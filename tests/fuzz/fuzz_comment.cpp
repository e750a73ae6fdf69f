// The comment files on any bytes: decoding, encoding the text in the encoding
// found and decoding again gives the same text and encoding; the encoding found
// agrees with a plain reference (marks, then a UTF-8 check written out by hand);
// and a file in UTF-8 or the single-byte code page is written back with the same
// bytes but for line feeds that gain their carriage return.

#include "FuzzSupport.h"
#include "HistoryManager.h"

namespace {

// Plain UTF-8 validation: no overlong forms, no surrogates, nothing above U+10FFFF.
bool ReferenceValidUtf8(const QByteArray &Bytes) {
  const auto *p = reinterpret_cast<const unsigned char *>(Bytes.constData());
  const qsizetype n = Bytes.size();
  for (qsizetype i = 0; i < n;) {
    const unsigned c = p[i];
    int extra;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= n) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

// Every LF that has no CR before it gains one.
QByteArray CrBeforeLf(const QByteArray &Bytes) {
  QByteArray out;
  for (qsizetype i = 0; i < Bytes.size(); ++i) {
    if (Bytes[i] == '\n' && (i == 0 || Bytes[i - 1] != '\r')) out += '\r';
    out += Bytes[i];
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  const QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
  TCommentEncoding encoding;
  const QString text = DecodeComment(bytes, encoding);

  TCommentEncoding expected = TCommentEncoding::ceSystem;
  if (bytes.startsWith("\xEF\xBB\xBF"))
    expected = TCommentEncoding::ceUtf8Bom;
  else if (bytes.startsWith("\xFF\xFE"))
    expected = TCommentEncoding::ceUtf16LE;
  else if (bytes.startsWith("\xFE\xFF"))
    expected = TCommentEncoding::ceUtf16BE;
  else if (!ReferenceValidUtf8(bytes))
    expected = TCommentEncoding::ceCp1252;
  FUZZ_CHECK(encoding == expected, "encoding " + std::to_string(int(encoding)) + " of " + Hex(bytes));

  const QByteArray saved = EncodeComment(text, encoding);
  TCommentEncoding again;
  const QString back = DecodeComment(saved, again);
  FUZZ_CHECK(back == text && again == encoding,
             Hex(bytes) + " gives " + Show(text) + ", saved as " + Hex(saved) + " reads " + Show(back));

  const bool utf8AfterMark = encoding == TCommentEncoding::ceUtf8Bom && ReferenceValidUtf8(bytes.mid(3));
  if (encoding == TCommentEncoding::ceSystem || encoding == TCommentEncoding::ceCp1252 || utf8AfterMark)
    FUZZ_CHECK(saved == CrBeforeLf(bytes), Hex(bytes) + " saved as " + Hex(saved));
  return 0;
}
