/*
 * Brings card pictures to the table's card size. FramedSmallCard fits a bitmap into a fixed 71 x
 * 96 card with a one-pixel black border and transparent corner pixels. ResampleCard smooth-scales
 * any other picture and can cut its corners round with an antialiased mask.
 */
#include "table/card_resample.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvel {

QImage FramedSmallCard(const QImage& bitmap) {
  QImage card(71, 96, QImage::Format_ARGB32_Premultiplied);
  card.fill(Qt::black);
  QPainter p(&card);
  // Converting to RGB32 drops the bitmap's alpha, so it is drawn opaque, stretched to 69 x 94
  // inside the border.
  p.drawImage(QRect(1, 1, 69, 94), bitmap.convertToFormat(QImage::Format_RGB32));
  p.end();
  for (const QPoint corner : {QPoint(0, 0), QPoint(70, 0), QPoint(0, 95), QPoint(70, 95)})
    card.setPixel(corner, 0);
  return card;
}

QImage ResampleCard(const QImage& picture, QSize size, int cornerRadius) {
  // A null picture or an empty size returns the input unchanged. A picture already at the size is
  // also returned as it is, so it gets no corner mask.
  if (picture.isNull() || size.isEmpty()) return picture;
  if (picture.size() == size) return picture;
  // Resampled with its alpha, so that the deck's own rounded corners leave no dark fringe.
  QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                   .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (cornerRadius > 0) {
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter m(&mask);
    m.setRenderHint(QPainter::Antialiasing);
    m.setPen(Qt::NoPen);
    m.setBrush(Qt::black);
    m.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), cornerRadius, cornerRadius);
    m.end();
    QPainter p(&out);
    // DestinationIn keeps the card's pixels only where the mask is opaque, so everything outside
    // the rounded rectangle becomes transparent.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
  }
  return out;
}

}  // namespace tarvel
