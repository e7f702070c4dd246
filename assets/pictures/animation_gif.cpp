/*
 * Converts each frame to RGBA8888, gives the GIF encoder a view of each converted image's pixels,
 * row stride and delay, and copies the encoded bytes into a QByteArray.
 */
#include "assets/pictures/animation_gif.h"

#include <vector>

#include "gif/gif_encoder.h"

namespace tarvel::assets {

QByteArray EncodeGif(const QList<GifFrame>& frames) {
  std::vector<QImage> images;
  std::vector<gif::FrameView> views;
  images.reserve(static_cast<std::size_t>(frames.size()));
  for (const GifFrame& frame : frames) {
    // Keeping the converted image in `images` keeps its pixels alive until the encoder has run,
    // since each view only points at them.
    const QImage& image = images.emplace_back(frame.image.convertToFormat(QImage::Format_RGBA8888));
    views.push_back({image.constBits(), image.width(), image.height(), static_cast<int>(image.bytesPerLine()),
                     gif::PixelLayout::Rgba, frame.delayMs});
  }
  const std::vector<std::uint8_t> bytes = gif::EncodeGif(views);
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace tarvel::assets
