#pragma once

// An output device that passes the first Limit bytes on to Target and then fails
// every write, like a disk that fills up part-way. Tests put it under a writer to
// inject a failure after N bytes.

#include <QIODevice>
#include <QString>
#include <algorithm>

class TFailDevice : public QIODevice {
 public:
  TFailDevice(QIODevice *Target, qint64 Limit) : FTarget(Target), FLeft(Limit) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    setErrorString(QStringLiteral("injected write failure"));
  }

 protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *Data, qint64 Size) override {
    if (FLeft <= 0) return -1;
    const qint64 n = FTarget->write(Data, std::min(Size, FLeft));
    if (n > 0) FLeft -= n;
    return n;
  }

 private:
  QIODevice *FTarget;
  qint64 FLeft;
};
