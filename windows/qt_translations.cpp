/*
 * Maps a text-table language number to a Qt translation code and swaps in the matching qtbase
 * translator, keeping at most one installed through a function-local static.
 */
#include "windows/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <array>
#include <memory>

namespace tarvel {

QString QtLanguageCode(int language) {
  // Indexed by language number: index 0 is empty, so it installs nothing, and 5 gives "zh_CN",
  // which is loaded as "qtbase_zh_CN".
  static constexpr std::array<const char*, 10> kCodes = {"",      "ru", "de", "fr", "es",
                                                         "zh_CN", "it", "cs", "ja", "ko"};
  if (language < 0 || language >= static_cast<int>(kCodes.size())) return {};
  return QString::fromLatin1(kCodes[static_cast<std::size_t>(language)]);
}

bool UseQtTranslations(int language) {
  static std::unique_ptr<QTranslator> installed;
  // The old translator is removed before any load, so a failed load leaves no Qt translation
  // installed.
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  const QString code = QtLanguageCode(language);
  if (code.isEmpty()) return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  installed = std::move(translator);
  return true;
}

}  // namespace tarvel
