#include "table/font_substitutes.h"

#include <QApplication>
#include <QFont>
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

}  // namespace tarvel
