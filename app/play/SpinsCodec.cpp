#include "SpinsCodec.h"

#include "NumberFormat.h"
#include "Strings.h"

namespace {

constexpr int32_t MaxSpin = 36;
// What a line without a readable number counts as; it gives no spin.
constexpr int32_t NoSpin = 255;

}  // namespace

TCopiedSpins CopySpins(const QStringList &Lines, const std::function<bool(int32_t Line)> &Selected) {
  TCopiedSpins copy;
  for (int32_t i = int32_t(Lines.size()) - 1; i >= 0; --i) {
    if (!Selected(i)) continue;
    const QString text = ExtractBetween(Lines[i], QStringLiteral("<B>"), QStringLiteral("</B>"), 1, 1);
    const int32_t value = Rovcore::StrToIntDef(text, NoSpin);
    // Only the engine's and the picker's own lines reach the list, and they hold
    // roulette numbers; anything else would not survive the trip as one byte.
    if (value < 0 || value > MaxSpin) continue;
    copy.Block.append(char(value));
    copy.Text += QString::number(value) + QLatin1Char(' ');
  }
  return copy;
}

std::vector<uint8_t> PastedSpins(const QByteArray &Block) {
  std::vector<uint8_t> spins;
  spins.reserve(size_t(Block.size()));
  for (const char byte : Block) {
    const uint8_t spin = uint8_t(byte);
    if (spin <= MaxSpin) spins.push_back(spin);
  }
  return spins;
}

QString SpinsText(const std::vector<uint8_t> &Spins) {
  QString text;
  for (const uint8_t spin : Spins) text += QString::number(spin) + QLatin1Char(' ');
  return text;
}
