#pragma once
// Which of the game's ten languages a web page is written in: the one the visitor chose with the page's
// language switch ("?lang=ru"), else the first of the browser's Accept-Language that the game speaks,
// else English. No Qt.
#include <optional>
#include <string_view>

namespace tarvel::services {

// The language's code as web pages name it ("en", "ru", "de", "fr", "es", "zh", "it", "cs", "ja", "ko"),
// by the text table's column; "en" for any other number.
std::string_view LanguageCode(int language);

// The column of a code, in any letter case, with or without a region ("pt-BR" names no column, "ru-RU"
// names Russian); nothing for a code of another language.
std::optional<int> LanguageOfCode(std::string_view code);

// The best language of an Accept-Language header ("de-CH, fr;q=0.9, en;q=0.8"): the game's language of
// the highest weight, the earlier of equal weights; a range of weight 0 is refused, "*" stands for
// English. Malformed entries are passed over. English when none fits.
int LanguageOfHeader(std::string_view accept_language);

// The value of "lang" in a query string ("lang=ru&x=1"), when it names a language.
std::optional<int> LanguageOfQuery(std::string_view query);

}  // namespace tarvel::services
