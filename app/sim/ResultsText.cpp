/*
 * Builds the HTML-coloured texts of result cells and signed statistics, the stake cell text, the
 * statistics line and the title of a finished random-bets line. Statistics are rounded through R
 * before they are formatted.
 */
#include "ResultsText.h"

#include "NumberFormat.h"
#include "Strings.h"

using Rovcore::FloatToStr;
using Rovcore::RoundTo2Statistics;

namespace {
double R(double Value) { return double(RoundTo2Statistics(Value)); }
}  // namespace

QString FormatResultCell(double Value) {
  if (Value > 0)
    return QStringLiteral("<FONT color=\"#008000\">+") + Rovcore::FormatFixed2(Value) +
           QStringLiteral("</FONT>");
  if (Value < 0)
    return QStringLiteral("<FONT color=\"#FF0000\">") + Rovcore::FormatFixed2(Value) +
           QStringLiteral("</FONT>");
  // Zero takes neither a sign nor decimals.
  return QStringLiteral("<FONT color=\"#000000\">0</FONT>");
}

QString FormatSignedHtml(const QString &Suffix, double Value) {
  if (Value > 0)
    return QStringLiteral("<FONT color=\"#008000\">+") + FloatToStr(Value) + Suffix +
           QStringLiteral("</FONT>");
  // Zero also falls here: it is shown in red with no plus.
  return QStringLiteral("<FONT color=\"#FF0000\">") + FloatToStr(Value) + Suffix + QStringLiteral("</FONT>");
}

QString FormatStakeCell(double Stake) { return Stake == 0 ? QStringLiteral("-") : FloatToStr(Stake); }

QString StatsLineText(const TStatsInfo &Stats, int32_t Spins, double Total) {
  // No stakes means no line, which also keeps the percentage below from dividing by zero.
  if (Stats.TotalBets == 0) return {};
  // The payout comes from the unrounded figures and is rounded afterwards.
  return Rovcore::Format(untStrings::rsStatistics,
                         {int64_t(Spins), R(Stats.TotalBets), FormatSignedHtml(QString(), R(Total)),
                          FormatSignedHtml(QStringLiteral("%"), R(Total * 100 / Stats.TotalBets)),
                          R(Stats.Max), R(Stats.Min), R(Stats.MaxDD)});
}

QString RandomLineTitle(int32_t Index, double Total, double Stakes) {
  QString stem = untStrings::rsRandom + QLatin1Char(' ') + QString::number(Index + 1);
  // Without stakes the title has no percentage. Example: Total -5 over Stakes 200 gives p = -2.5
  // and the text -2.50, which keeps its own sign.
  if (Stakes == 0) return stem;
  // "+0.00;-0.00": a plus sign before zero and positive values.
  const double p = R(100 * Total / Stakes);
  QString text = Rovcore::FormatFixed2(p);
  if (!text.startsWith(QLatin1Char('-'))) text.prepend(QLatin1Char('+'));
  return stem + QStringLiteral(" (") + text + QStringLiteral("%)");
}
