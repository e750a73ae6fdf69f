/*
 * Wraps the application clipboard so that copied spins go out as one QMimeData holding both the
 * raw block and its text, while a paste reads back only the block.
 */
#include "SpinsClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "SpinsCodec.h"

void PutSpinsOnClipboard(const TCopiedSpins &Spins) {
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  auto *data = new QMimeData;
  data->setData(QString::fromLatin1(SpinsMimeType), Spins.Block);
  data->setText(Spins.Text);
  clipboard->setMimeData(data);  // the clipboard owns it
}

std::optional<QByteArray> SpinsOnClipboard() {
  const QClipboard *clipboard = QGuiApplication::clipboard();
  const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
  const QString format = QString::fromLatin1(SpinsMimeType);
  // A missing clipboard, no data or no block format all give nullopt.
  if (!data || !data->hasFormat(format)) return std::nullopt;
  return data->data(format);
}
