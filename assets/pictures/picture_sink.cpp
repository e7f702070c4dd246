/*
 * Encodes pictures and raw bytes into files under an output directory, one subdirectory per
 * library. It records each stored file so that WriteQrcFiles can list it in that library's Qt
 * resource file. Put encodes an image in memory and hands the bytes to PutData, which writes them
 * and registers the entry. The mutex guards only the entry map and the failure list, so the file
 * writing itself runs outside the lock. Failures are collected as text, not thrown.
 */
#include "assets/pictures/picture_sink.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>

namespace tarvel::assets {

PictureSink::PictureSink(QString outDir) : out_(std::move(outDir)) {}

bool PictureSink::Put(const QString& library, const QString& name, const QImage& image, const char* format,
                      int quality) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImage img = image;
  const QByteArray fmt(format);
  // BMP and JPEG output is encoded from a 24-bit RGB copy without alpha; every other format keeps
  // the image as given.
  if (fmt == "bmp" || fmt == "jpg") img = image.convertToFormat(QImage::Format_RGB888);
  QImageWriter writer(&buffer, format);
  // A negative quality leaves the writer's own default in place.
  if (quality >= 0) writer.setQuality(quality);
  if (!writer.write(img)) {
    QMutexLocker lock(&mutex_);
    failures_ << library + "/" + name + ": " + writer.errorString();
    return false;
  }
  return PutData(library, name, data, QString::fromLatin1(fmt));
}

bool PictureSink::PutData(const QString& library, const QString& name, const QByteArray& data,
                          const QString& ext) {
  const QString rel = library + "/" + name + "." + ext;
  QDir().mkpath(out_ + "/" + library);
  QSaveFile file(out_ + "/" + rel);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves no partial file behind.
  const bool ok = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
  QMutexLocker lock(&mutex_);
  if (!ok) {
    failures_ << rel + ": " + file.errorString();
    return false;
  }
  // A repeated library and name replaces the earlier path. For example, library L, name N and
  // extension png give L/N.png.
  entries_[library][name] = rel;
  return true;
}

bool PictureSink::WriteQrcFiles() const {
  QMutexLocker lock(&mutex_);
  for (auto lib = entries_.cbegin(); lib != entries_.cend(); ++lib) {
    // The built-in pictures live under ":/tarvel/"; a resource file is mapped under a root of its own.
    const QByteArray prefix = lib.key() == kBuiltIn ? "/tarvel" : "/";
    QByteArray text = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"" + prefix + "\">\n";
    for (auto e = lib.value().cbegin(); e != lib.value().cend(); ++e)
      text += "  <file alias=\"" + e.key().toUtf8() + "\">" + e.value().toUtf8() + "</file>\n";
    text += "</qresource>\n</RCC>\n";
    QSaveFile file(out_ + "/" + lib.key() + ".qrc");
    // Returns at the first library that fails, so later libraries get no resource file.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) return false;
  }
  return true;
}

int PictureSink::Count() const {
  QMutexLocker lock(&mutex_);
  int n = 0;
  for (const auto& lib : entries_) n += lib.size();
  return n;
}

QStringList PictureSink::Failures() const {
  QMutexLocker lock(&mutex_);
  return failures_;
}

}  // namespace tarvel::assets
