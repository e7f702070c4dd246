#pragma once
// The calendar's own words in the ten languages of the text table: month names (the Russian and Czech
// ones in the genitive, as they follow a day number), zodiac signs, the years of the eastern animals, the
// region notes of the holiday hints and the anniversary suffix. A language outside 0-9 reads English;
// a number out of range reads an empty text.
#include <string_view>

namespace tarvel {

// month 1-12
std::string_view MonthName(int month, int language);
// sign 1 Aries ... 12 Pisces
std::string_view SignName(int sign, int language);
// animal 0 Rat ... 11 Pig, as "Year Of The Rat"
std::string_view AnimalYearName(int animal, int language);
// The note of a region code ("RUS" -> "Russian Festival"); empty for "ALL", "RU-" and unknown codes.
std::string_view RegionNote(std::string_view region, int language);
// Follows the number of years: "77" + "-th anniversary".
std::string_view AnniversarySuffix(int language);

}  // namespace tarvel
