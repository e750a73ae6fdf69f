#pragma once

// A temporary program folder for one test, with helpers to fill its history folder.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "History.h"
#include "ProgramFolder.h"

class HistoryTestFolder : public ::testing::Test {
 protected:
  HistoryTestFolder() : FFolder(FTemp.path()) {}

  QString Root() const { return FTemp.path() + QLatin1Char('/'); }
  QString History() const { return Root() + QStringLiteral("history/"); }

  void MakeHistoryFolder() const { ASSERT_TRUE(QDir().mkpath(History())); }

  void WriteFile(const QString &Name, const QByteArray &Bytes) const {
    MakeHistoryFolder();
    QFile file(History() + Name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(Bytes), Bytes.size());
  }

  void WriteSpins(const QString &Name, const std::vector<uint8_t> &Spins) const {
    WriteFile(Name, QByteArray(reinterpret_cast<const char *>(Spins.data()), qsizetype(Spins.size())));
  }

  // A folder with a history file's name: listed like one, unreadable like one.
  void MakeFolderEntry(const QString &Name) const { ASSERT_TRUE(QDir().mkpath(History() + Name)); }

  // Copies the entries of a fixture folder under tests/data/history into the history folder.
  void CopyFixture(const QString &Case) const {
    MakeHistoryFolder();
    const QDir source(QStringLiteral(ROVANTA_TEST_DATA "/history/") + Case);
    ASSERT_TRUE(source.exists()) << source.path().toStdString();
    for (const QString &name : source.entryList(QDir::Files | QDir::Hidden)) {
      ASSERT_TRUE(QFile::copy(source.filePath(name), History() + name)) << name.toStdString();
    }
  }

  QByteArray ReadFile(const QString &Path) const {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir FTemp;
  TProgramFolderOverride FFolder;
};
