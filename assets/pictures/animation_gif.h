#pragma once
// The result and menu animations as GIF files, written by the program's GIF encoder (gif/).
#include <QByteArray>
#include <QImage>
#include <QList>

namespace tarvel::assets {

struct GifFrame {
  QImage image;
  int delayMs = 100;
};

// Empty when there are no frames or the frames differ in size.
QByteArray EncodeGif(const QList<GifFrame>& frames);

}  // namespace tarvel::assets
