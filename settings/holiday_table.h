#pragma once
// The calendar's holiday table: one text per holiday, its fields ended by "#":
//   columns 1-10   the date: "dd.mm.yyyy" (year "0000": every year; any other year is that of the first
//                  event and gives the anniversary), or a rule:
//                    "EasterO+00", "EasterO-07"  Orthodox Easter plus a signed number of days
//                    "EasterW+00"                Western Easter likewise
//                    "****n.w.mm"                the n-th (1-5) weekday w (1 Sunday ... 7 Saturday) of month
//                    mm
//                    "****l.w.mm"                the last weekday w of month mm
//                    "YearDay256"                the 256th day of the year
//   columns 12-14  the region: ALL, RUS, RU- (Russia, no region note), USA, FRA, DEU, ISP, ENG, PRA, KAT
//   columns 16-24  the picture in the calendar library
//   from column 26 the name in Russian, English, German, French, Spanish, Chinese, Italian, Czech, Japanese
//                  and Korean; anything after the tenth name is not read.
// Texts are UTF-8.
#include <array>
#include <string_view>

#include "settings/text_table.h"

namespace tarvel {

inline constexpr int kHolidayRows = 82;

extern const std::array<std::string_view, kHolidayRows> kHolidayTable;

}  // namespace tarvel
