#pragma once

// Whole files as bytes, for tests that compare what was written byte for byte.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

// A file that cannot be read gives "(missing)", so that a comparison names the cause.
inline QByteArray ReadFileBytes(const QString &FileName) {
  QFile f(FileName);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Replaces the file's bytes; a test failure when they cannot all be written.
inline void WriteFileBytes(const QString &FileName, const QByteArray &Bytes) {
  QFile f(FileName);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(Bytes), Bytes.size());
}
