/*
 * Turns language codes, Accept-Language headers and query strings into an index of the ten-entry
 * code table, which is the language number. LanguageOfHeader and LanguageOfQuery split their input
 * into pieces, reduce each piece to a code and hand it to LanguageOfCode, so all three accept the
 * same codes. Trimmed and Weight serve only the header parsing.
 */
#include "server/page_language.h"

#include <array>

namespace tarvel::services {
namespace {

constexpr std::array<std::string_view, 10> kCodes = {"en", "ru", "de", "fr", "es",
                                                     "zh", "it", "cs", "ja", "ko"};

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A weight "q=0.8" in thousandths; nothing when malformed.
std::optional<int> Weight(std::string_view parameter) {
  parameter = Trimmed(parameter);
  if (parameter.size() < 3 || Lower(parameter[0]) != 'q' || parameter[1] != '=') return std::nullopt;
  const std::string_view value = parameter.substr(2);
  // At most five characters allows up to three decimals ("0.125"), so scale falls through 100, 10
  // and 1. For example, "q=0.8" gives 8*100 = 800.
  if (value.empty() || value.size() > 5 || (value[0] != '0' && value[0] != '1')) return std::nullopt;
  int thousandths = (value[0] - '0') * 1000;
  if (value.size() > 1) {
    if (value[1] != '.') return std::nullopt;
    int scale = 100;
    for (const char c : value.substr(2)) {
      if (c < '0' || c > '9') return std::nullopt;
      thousandths += (c - '0') * scale;
      scale /= 10;
    }
  }
  // "q=1.5" comes to 1500 and is refused here, while "q=1.000" passes as 1000.
  if (thousandths > 1000) return std::nullopt;
  return thousandths;
}

}  // namespace

std::string_view LanguageCode(int language) {
  return language >= 0 && language < static_cast<int>(kCodes.size())
             ? kCodes[static_cast<std::size_t>(language)]
             : kCodes[0];
}

std::optional<int> LanguageOfCode(std::string_view code) {
  const std::size_t dash = code.find_first_of("-_");
  const std::string_view primary = code.substr(0, dash);
  // The code may have two letters before the first dash or underscore, or no separator at all.
  // "eng" and "" name nothing, and "zh_TW" gives 5.
  if (primary.size() != 2) return std::nullopt;
  for (std::size_t i = 0; i < kCodes.size(); ++i) {
    if (Lower(primary[0]) == kCodes[i][0] && Lower(primary[1]) == kCodes[i][1]) return static_cast<int>(i);
  }
  return std::nullopt;
}

int LanguageOfHeader(std::string_view accept_language) {
  int best = 0, best_weight = 0;
  while (!accept_language.empty()) {
    const std::size_t comma = accept_language.find(',');
    std::string_view entry = accept_language.substr(0, comma);
    accept_language =
        comma == std::string_view::npos ? std::string_view() : accept_language.substr(comma + 1);
    const std::size_t semicolon = entry.find(';');
    const std::string_view range = Trimmed(entry.substr(0, semicolon));
    // An entry with no parameter weighs 1000. All the text after the first semicolon must be one
    // weight, so "fr;level=1;q=0.5" is malformed and skipped.
    std::optional<int> weight = 1000;
    if (semicolon != std::string_view::npos) weight = Weight(entry.substr(semicolon + 1));
    if (!weight || *weight == 0) continue;
    const std::optional<int> language = range == "*" ? std::optional<int>(0) : LanguageOfCode(range);
    // Strictly greater keeps the earlier of equal weights. For "de-CH, fr;q=0.9", de at 1000 gives
    // 2, and fr's 900 does not replace it.
    if (language && *weight > best_weight) {
      best = *language;
      best_weight = *weight;
    }
  }
  return best;
}

std::optional<int> LanguageOfQuery(std::string_view query) {
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    // The first pair of "lang=" and exactly two characters decides, even when LanguageOfCode
    // refuses it. Longer values such as "lang=pt-BR" are passed over and the search goes on.
    if (pair.substr(0, 5) == "lang=" && pair.size() == 7) return LanguageOfCode(pair.substr(5));
  }
  return std::nullopt;
}

}  // namespace tarvel::services
