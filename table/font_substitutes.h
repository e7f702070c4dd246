#pragma once
// The program's fonts are named as their players know them ("Comic Sans MS", "MS Sans Serif", "FixedSys",
// "Courier New"); each is drawn with an installed free font of the same character. The two text fonts
// share one face for every script: Andika (Latin, Cyrillic and Greek, a plain friendly hand) with
// WenQuanYi Zen Hei for Chinese, Japanese and Korean, a sans of the same weight.
#include <QString>

namespace tarvel {

// The face of every text in Latin, Cyrillic or Greek letters, and the face that has the CJK characters.
inline const QString kTextFace = QStringLiteral("Andika");
inline const QString kCjkFace = QStringLiteral("WenQuanYi Zen Hei");

// Registers the substitutes with Qt and makes the text face the application's font (so that Qt's own
// dialogs and lists match the program's windows); call once after the application object exists.
void InstallFontSubstitutes();

}  // namespace tarvel
