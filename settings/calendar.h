#pragma once
// The date logic of the menu's calendar leaves (UnCalendar): the two Easters, the rule rows of the holiday
// table resolved for a year, today's holidays taken apart, the zodiac sign, the eastern animal and the hint
// of a holiday leaf. Dates come in from the caller, so every rule can be tested on any day.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/holiday_table.h"

namespace tarvel {

struct CalendarDate {
  int day = 1, month = 1, year = 2000;
  bool operator==(const CalendarDate&) const = default;
};

// The leaves hold the date, the animal and at most this many holidays.
inline constexpr int kMaxHolidays = 6;

bool IsLeapYear(int year);
int DaysInMonth(int month, int year);
// 1 Sunday ... 7 Saturday.
int Weekday(const CalendarDate& date);
// Day `n` of `year` counted from 1 January = 1; days past the year's end run on into the next one.
CalendarDate DateOfYearDay(int year, int n);

// Orthodox Easter (the Julian computus) on the civil calendar.
CalendarDate OrthodoxEaster(int year);
// Western Easter (the Gregorian computus).
CalendarDate WesternEaster(int year);

// One of today's holidays taken apart: the year of its first event, the region, the picture and the
// name in every language.
struct TInfoX {
  std::string Year;                               // "0000" or the year of the first event
  std::string Region;                             // "ALL", "RUS", "RU-", "USA", ...
  std::string Picture;                            // its picture in the calendar library
  std::array<std::string, kLanguageCount> Names;  // by language index, 0 English ... 9 Korean
};

// The date field of a row as it falls in `today`'s year: a fixed date as it stands; a rule as "dd.mm.0000",
// or "00.00.0000" when it gives no date (a weekday rule that is not today, a field that cannot be read).
std::string ResolveDateField(std::string_view field, const CalendarDate& today);

// A row taken apart; false when it lacks a field (a short row or a missing separator).
bool ParseHolidayRow(std::string_view row, TInfoX& out);

// Today's holidays in table order, at most kMaxHolidays; rows that cannot be read are skipped.
std::vector<TInfoX> HolidaysOf(const CalendarDate& today,
                               std::span<const std::string_view> table = kHolidayTable);

// 1 Aries ... 12 Pisces.
int ZodiacSign(int day, int month);
// 0 Rat ... 11 Pig; the animal changes on 1 January.
int EasternAnimal(int year);
// The picture names of a sign and of an animal.
std::string SignPicture(int sign);
std::string_view AnimalPicture(int animal);

// The hint of a holiday leaf: the name, with the anniversary and the region in brackets where they exist,
// as "Victory day in Great Patriotic war (77-th anniversary, Russian Festival)".
std::string HolidayHint(const TInfoX& holiday, int year, int language);

// The point size of the month's name: one point smaller for a name of more than eight characters.
int MonthPointSize(std::string_view monthName, int pointSize);

}  // namespace tarvel
