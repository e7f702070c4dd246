/*
 * Loads one SVG card deck and renders its elements into transparent images. The deck's kind, set
 * by a K: prefix on the file name, picks both the directory and the word order of the card element
 * ids.
 */
#include "assets/pictures/svg_deck.h"

#include <QPainter>

namespace tarvel::assets {

SvgDeck::SvgDeck(const DeckDirs& dirs, const QString& file) {
  kde_ = file.startsWith(QLatin1String("K:"));
  // mid(2) drops the first two characters whatever they are.
  path_ = (kde_ ? dirs.kde : dirs.gnome) + "/" + file.mid(2);
  renderer_ = std::make_unique<QSvgRenderer>(path_);
}

bool SvgDeck::IsValid() const {
  return renderer_->isValid();
}

QString SvgDeck::CardElement(int level, int suit) const {
  static const char* const kSuits[] = {"", "heart", "diamond", "club", "spade"};
  static const char* const kRanks[] = {"", "6", "7", "8", "9", "10", "jack", "queen", "king", "1"};
  const QString rank = QString::fromLatin1(kRanks[level]);
  const QString s = QString::fromLatin1(kSuits[suit]);
  // Level runs from 1 to 9 and suit from 1 to 4. Level 6 with suit 4 gives jack_spade for a K:
  // deck and spade_jack otherwise.
  return kde_ ? rank + "_" + s : s + "_" + rank;
}

bool SvgDeck::HasElement(const QString& id) const {
  return renderer_->elementExists(id);
}

QImage SvgDeck::Render(const QString& id, QSize size, double crop) const {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  // The target rectangle grows by crop on each side, so the element's outer margin falls outside
  // the image. For example, 71 x 96 with crop 2 draws into (-2, -2, 75, 100).
  renderer_->render(&p, id, QRectF(-crop, -crop, size.width() + 2 * crop, size.height() + 2 * crop));
  p.end();
  return image;
}

}  // namespace tarvel::assets
