#include "BetSystems.h"

#include <QDir>
#include <algorithm>

#include "ProgramFolder.h"

namespace {
const QString PluginExtension = QStringLiteral(".rbs");
}

QString BetSystemsFolder() { return ProgramFolder() + QStringLiteral("BetSystems/"); }

QString BetSystemFileName(const QString &ABetSys) { return BetSystemsFolder() + ABetSys + PluginExtension; }

QStringList ListBetSystems(const QString &Folder) {
  QStringList names;
  QDir dir(Folder);
  if (Folder.isEmpty() || !dir.exists()) return names;
  const QStringList entries = dir.entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::CaseSensitive,
      QDir::NoSort);
  for (const QString &entry : entries)
    // An entry named ".rbs" alone would be an empty item, which reads as "no bet
    // system chosen" everywhere the name travels; it is left out.
    if (entry.endsWith(PluginExtension, Qt::CaseSensitive) && entry.size() > PluginExtension.size())
      names.append(entry.chopped(PluginExtension.size()));
  std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a.compare(b, Qt::CaseSensitive) < 0;
  });
  return names;
}
