#include "table/font_substitutes.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QRawFont>
#include <QStringList>

namespace tarvel {

void InstallFontSubstitutes() {
  const QStringList text{kTextFace, kCjkFace};
  QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"), text);
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), text);
  QFont::insertSubstitutions(QStringLiteral("FixedSys"), QStringList{QStringLiteral("DejaVu Sans Mono")});
  QFont::insertSubstitutions(QStringLiteral("Courier New"), QStringList{QStringLiteral("DejaVu Sans Mono")});
  QFont font = QApplication::font();
  font.setFamilies(text);
  QApplication::setFont(font);
}

QFont CoveringFont(QFont font, const QString& text) {
  // A font that lacks some letters of a text has each of them drawn in another font, so that one word
  // mixes two faces: the whole text then takes a font that has them all.
  const QRawFont primary = QRawFont::fromFont(font);
  if (!primary.isValid()) return font;
  for (const uint c : text.toUcs4()) {
    if (c > ' ' && !primary.supportsCharacter(c)) {
      // The program's own text face has Latin, Cyrillic and Greek; the CJK face the rest.
      const QRawFont face = QRawFont::fromFont(QFont(kTextFace));
      bool covered = face.isValid();
      for (const uint d : text.toUcs4())
        if (covered && d > ' ' && !face.supportsCharacter(d)) covered = false;
      font.setFamily(covered ? kTextFace : kCjkFace);
      break;
    }
  }
  return font;
}

QFont FittingFont(QFont font, const QString& text, int width) {
  while (font.pixelSize() > 7 && QFontMetrics(font).horizontalAdvance(text) > width)
    font.setPixelSize(font.pixelSize() - 1);
  return font;
}

}  // namespace tarvel
