// The bet system that the plug-in author's guide shows, built from the guide's own
// text and loaded the way the program loads a plug-in: a guide whose code no longer
// builds, loads or behaves as its text says fails here.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <map>

#include "BetSystemLoader.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "Skin.h"

namespace {

// The files the guide shows: every fenced block right after a line "File `NAME`:".
std::map<QString, QString> GuideFiles(const QString &Text) {
  std::map<QString, QString> files;
  const QStringList lines = Text.split(QLatin1Char('\n'));
  QString name;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.startsWith(QLatin1String("File `")) && line.endsWith(QLatin1String("`:"))) {
      name = line.mid(6, line.size() - 8);
      continue;
    }
    if (line.startsWith(QLatin1String("```")) && !name.isEmpty()) {
      QString body;
      for (++i; i < lines.size() && !lines[i].startsWith(QLatin1String("```")); ++i) body += lines[i] + '\n';
      files[name] = body;
      name.clear();
      continue;
    }
    if (!line.isEmpty()) name.clear();
  }
  return files;
}

QString ReadGuide() {
  QFile file(QStringLiteral(GUIDE_FILE));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Runs a command; on failure returns what it printed.
bool RunCommand(const QString &Program, const QStringList &Args, const QString &Dir, QString &Output) {
  QProcess p;
  p.setWorkingDirectory(Dir);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(Program, Args);
  const bool ok = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  Output = QString::fromLocal8Bit(p.readAll());
  return ok;
}

// A panel as the host lends it: a widget with a layout.
struct TPanel {
  QWidget Widget;
  TPanel() { new QVBoxLayout(&Widget); }
  QSpinBox *Stake() const { return Widget.findChild<QSpinBox *>(QStringLiteral("edtStake")); }
};

}  // namespace

TEST(GuideExample, TheGuideShowsABuildFileAndASource) {
  const auto files = GuideFiles(ReadGuide());
  ASSERT_EQ(files.size(), 2u);
  ASSERT_TRUE(files.count(QStringLiteral("CMakeLists.txt")));
  ASSERT_TRUE(files.count(QStringLiteral("FlatStake.cpp")));
  EXPECT_TRUE(
      files.at(QStringLiteral("CMakeLists.txt")).contains(QLatin1String("add_library(FlatStake MODULE")));
  EXPECT_TRUE(files.at(QStringLiteral("FlatStake.cpp")).contains(QLatin1String("ROV_PLUGIN_EXPORT")));
}

TEST(GuideExample, BuildsFromTheGuideLoadsAndPlays) {
  int argc = 0;
  QApplication app(argc, nullptr);
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const QString source = work.filePath(QStringLiteral("src"));
  const QString build = work.filePath(QStringLiteral("build"));
  ASSERT_TRUE(QDir().mkpath(source));
  const auto files = GuideFiles(ReadGuide());
  ASSERT_FALSE(files.empty());
  for (const auto &[name, text] : files) {
    QFile out(source + QLatin1Char('/') + name);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
  }

  // Configured and built as the guide says, with the program's compiler and warnings.
  QString output;
  QStringList configure = {QStringLiteral("-S"),
                           source,
                           QStringLiteral("-B"),
                           build,
                           QStringLiteral("-G"),
                           QStringLiteral(GUIDE_GENERATOR),
                           QStringLiteral("-DCMAKE_MAKE_PROGRAM=" GUIDE_MAKE_PROGRAM),
                           QStringLiteral("-DCMAKE_CXX_COMPILER=" GUIDE_CXX),
                           QStringLiteral("-DCMAKE_CXX_FLAGS=" GUIDE_CXX_FLAGS),
                           QStringLiteral("-DCMAKE_MODULE_LINKER_FLAGS=" GUIDE_LINK_FLAGS),
                           QStringLiteral("-DQt6_DIR=" GUIDE_QT6_DIR),
                           QStringLiteral("-DROVCORE_INCLUDE_DIR=" GUIDE_ROVCORE_INCLUDE_DIR),
                           QStringLiteral("-DROVCORE_LIBRARY=" GUIDE_ROVCORE_LIBRARY)};
  if (!QStringLiteral(GUIDE_LAUNCHER).isEmpty())
    configure << QStringLiteral("-DCMAKE_CXX_COMPILER_LAUNCHER=" GUIDE_LAUNCHER);
  ASSERT_TRUE(RunCommand(QStringLiteral(GUIDE_CMAKE), configure, source, output)) << output.toStdString();
  ASSERT_TRUE(RunCommand(QStringLiteral(GUIDE_CMAKE), {QStringLiteral("--build"), build}, source, output))
      << output.toStdString();

  // Installed into a program folder of its own and loaded by the host's loader.
  const QString program = work.filePath(QStringLiteral("program"));
  ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/BetSystems")));
  ASSERT_TRUE(QFile::copy(build + QStringLiteral("/FlatStake.rbs"),
                          program + QStringLiteral("/BetSystems/FlatStake.rbs")));
  TProgramFolderOverride folder(program + QLatin1Char('/'));

  TPanel preset, runTime;
  TSkin skin;
  skin.Window = 0xFF102030;
  TBetSystemLoader loader;
  ASSERT_EQ(loader.LoadBetSystem(QStringLiteral("FlatStake"), {&preset.Widget, &runTime.Widget, &skin}),
            QString());
  TCustomBetSystem *bs = loader.BetSystem();
  ASSERT_NE(bs, nullptr);
  // The preset frame sits in the main window's panel, in the host's colours.
  ASSERT_NE(preset.Stake(), nullptr);
  EXPECT_EQ(preset.Stake()->value(), 1);
  EXPECT_EQ(preset.Widget.findChild<QWidget *>()->palette().color(QPalette::Window),
            QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(runTime.Stake(), nullptr);

  // Its settings come from a settings file's own section.
  {
    QFile ini(work.filePath(QStringLiteral("in.rv3")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[TESTSETTINGS]\r\nBetSystem=FlatStake\r\n[FlatStake]\r\nStake=7\r\n");
  }
  {
    TIniFile ini(work.filePath(QStringLiteral("in.rv3")));
    bs->LoadSettingsFromIni(&ini);
  }
  EXPECT_EQ(preset.Stake()->value(), 7);

  // The simulator opens: the run-time frame starts from the preset; a run takes its value.
  bs->DrawSettings(true);
  ASSERT_NE(runTime.Stake(), nullptr);
  EXPECT_EQ(runTime.Stake()->value(), 7);
  runTime.Stake()->setValue(3);
  bs->Start();

  TTableMask best, other;
  for (int n : {0, 5, 36}) best.Include(n);
  other.Include(1);
  const TBets bets = bs->ProcessForecast(TForecast{best, other});
  for (int n = 0; n <= 36; ++n) EXPECT_EQ(bets[size_t(n)], (n == 0 || n == 5 || n == 36) ? 3.0 : 0.0) << n;
  EXPECT_EQ(bs->ProcessForecast(TForecast{}), EMPTY_BET);
  EXPECT_EQ(bs->ProcessSpinResults(5, 99.0), cactRestartForecast);
  EXPECT_EQ(bs->ProcessSpinResults(1, -9.0), cactUseCurrentForecast);

  // The preset's value goes into the settings file, in the host's one save.
  {
    TIniFile ini(work.filePath(QStringLiteral("out.rv3")));
    bs->SaveSettingsToIni(&ini);
    ini.UpdateFile();
  }
  EXPECT_EQ(TIniFile(work.filePath(QStringLiteral("out.rv3")))
                .ReadInteger(QStringLiteral("FLATSTAKE"), QStringLiteral("Stake"), 0),
            7);

  // The simulator closes, then the bet system is unloaded: no frame stays behind.
  bs->FreeSettings(true);
  EXPECT_EQ(runTime.Stake(), nullptr);
  loader.FreeBetSystem();
  EXPECT_FALSE(loader.LibraryLoaded());
  EXPECT_EQ(preset.Stake(), nullptr);
}
