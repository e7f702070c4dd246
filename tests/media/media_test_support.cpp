/*
 * Reads and writes whole files through QFile, fetches a built-in effect's bytes, and holds the one
 * audio output that main sets before the tests run and clears after them.
 */
#include "media_test_support.h"

#include <QFile>

#include "media/media_assets.h"

namespace tarvel::test {

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray EffectWav(const char* name) {
  InitMediaAssets();
  return ReadFile(QString::fromLatin1(kEffectResourceDir) + QLatin1Char('/') + QLatin1String(name));
}

namespace {
AudioOut* sharedOut = nullptr;
}
AudioOut& SharedAudioOut() {
  // Valid only between main's two SetSharedAudioOut calls; outside them the pointer is null.
  return *sharedOut;
}
void SetSharedAudioOut(AudioOut* out) {
  sharedOut = out;
}

}  // namespace tarvel::test
