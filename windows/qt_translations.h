#pragma once
// Qt's own strings (the Yes and No of a question, the OK of a message, the menu of an entry) in the
// player's language, from the Qt translations the system installs; English needs none.
#include <QString>

namespace tarvel {

// The Qt translation file's language code for a language of the text table ("ru", "zh_CN" ...), empty for
// English.
QString QtLanguageCode(int language);
// Installs the translation of Qt's own strings for `language` in place of the one installed before; false
// when the system has no such file (Qt's strings stay English).
bool UseQtTranslations(int language);

}  // namespace tarvel
