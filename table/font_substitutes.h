#pragma once
// The program's fonts are named as their players know them ("Comic Sans MS", "MS Sans Serif", "FixedSys",
// "Courier New"); each is drawn with an installed free font of the same character. The two text fonts
// share one face for every script: Andika (Latin, Cyrillic and Greek, a plain friendly hand) with
// WenQuanYi Zen Hei for Chinese, Japanese and Korean, a sans of the same weight.
#include <QFont>
#include <QString>

namespace tarvel {

// The face of every text in Latin, Cyrillic or Greek letters, and the face that has the CJK characters.
inline const QString kTextFace = QStringLiteral("Andika");
inline const QString kCjkFace = QStringLiteral("WenQuanYi Zen Hei");

// Registers the substitutes with Qt and makes the text face the application's font (so that Qt's own
// dialogs and lists match the program's windows); call once after the application object exists.
void InstallFontSubstitutes();

// The font itself when it has every letter of `text`, else the same size and weight in the text face or,
// for the letters that face lacks (Chinese, Japanese, Korean), the CJK face: one face for the whole text,
// so that one word never mixes two faces and the text's height is the face's own.
QFont CoveringFont(QFont font, const QString& text);

// The font itself, or one pixel smaller at a time (7 pixels at least) until `text` fits in `width`
// pixels: a caption longer than its place in some language is made smaller rather than cut.
QFont FittingFont(QFont font, const QString& text, int width);

}  // namespace tarvel
