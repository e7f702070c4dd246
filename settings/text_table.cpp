/*
 * Answers text and picture-name lookups by language column. Every language index first passes
 * through Column, so an index outside 0-9 reads the English column. Texts come from the generated
 * cell table, while the short per-language rows below follow the order of the Language enum.
 */
#include "settings/text_table.h"

#include <array>

#include "settings/text_table_data.h"

namespace tarvel {
namespace {

using Row = std::array<std::string_view, kLanguageCount>;

// Each Row has one entry per language in the order of the Language enum, so index 1 is Russian.
constexpr Row kLanguageNames = {"English", "Русский",  "Deutsch", "Français", "Español",
                                "中文",    "Italiano", "Čeština", "日本語",   "한국어"};

constexpr Row kProductNames = {"Tarvel", "Tarvel", "Tarvel", "Tarvel", "Tarvel",
                               "Tarvel", "Tarvel", "Tarvel", "Tarvel", "Tarvel"};

constexpr Row kProductNamesCapitals = {"TARVEL", "TARVEL", "TARVEL", "TARVEL", "TARVEL",
                                       "TARVEL", "TARVEL", "TARVEL", "TARVEL", "TARVEL"};

constexpr Row kThinkTexts = {"I think... ", "Думаю... ",   "Ich denke... ", "Je pense... ", "Creo... ",
                             "思考... ",    "Pensare... ", "Myslet si...",  "おもう...",    "제 생각에는..."};

// Japanese and Korean fall back to the English suffix here; the flag and plate names below
// override that.
constexpr Row kPictureSuffixes = {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Eng", "Eng"};

int Column(int language) {
  return language >= 0 && language < kLanguageCount ? language : kEnglish;
}

}  // namespace

std::string_view Text(int row, int language) {
  // Only the row needs a range check here, because Column always yields a valid column.
  if (row < 0 || row >= kTextRows) return {};
  return text_table_data::kCells[row][Column(language)];
}

std::string_view LanguageName(int language) {
  return kLanguageNames[Column(language)];
}
std::string_view ProductName(int language) {
  return kProductNames[Column(language)];
}
std::string_view ProductNameCapitals(int language) {
  return kProductNamesCapitals[Column(language)];
}
std::string_view ThinkText(int language) {
  return kThinkTexts[Column(language)];
}
std::string_view PictureSuffix(int language) {
  return kPictureSuffixes[Column(language)];
}

std::string PictureName(std::string_view base, int language) {
  std::string name(base);
  name += PictureSuffix(language);
  return name;
}

std::string FlagPictureName(int language) {
  // Switching on Column sends a language of 42 to the default branch, which gives "FlagOEng".
  switch (Column(language)) {
    case kJapanese:
      return "FlagOJap";
    case kKorean:
      return "FlagOKor";
    default:
      return PictureName("FlagO", language);
  }
}

std::string PlatePictureName(std::string_view base, int language) {
  switch (Column(language)) {
    case kJapanese:
      return std::string(base) + "Jap";
    case kKorean:
      return std::string(base) + "Kor";
    // For the other languages the suffix table applies: "Elite" in Czech gives "EliteCze".
    default:
      return PictureName(base, language);
  }
}

}  // namespace tarvel
