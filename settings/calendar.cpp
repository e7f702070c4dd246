/*
 * Finds today's holidays in a table of rows. Each row's ten-character date field is either a fixed
 * date or a rule (an Easter offset, a day of the year, a weekday of a month). ResolveDateField
 * turns a rule into dd.mm.0000 for today's year, so HolidaysOf can compare day and month before
 * ParseHolidayRow splits a matching row at its '#' separators. Date arithmetic goes through
 * std::chrono civil-calendar types.
 */
#include "settings/calendar.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "settings/calendar_texts.h"
#include "settings/decimal_field.h"
#include "settings/utf8.h"

namespace tarvel {
namespace {

namespace chr = std::chrono;

constexpr std::string_view kNoDate = "00.00.0000";

chr::sys_days Days(const CalendarDate& d) {
  return chr::sys_days(chr::year(d.year) / chr::month(static_cast<unsigned>(d.month)) /
                       chr::day(static_cast<unsigned>(d.day)));
}

std::string DayMonthText(const CalendarDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.0000", d.day, d.month);
  return text;
}

// "EasterO+39": the Easter of the church letter plus the signed days; nothing when the field is malformed.
std::optional<CalendarDate> EasterRule(std::string_view f, int year) {
  if (f.size() != 10 || f.substr(0, 6) != "Easter" || (f[7] != '+' && f[7] != '-') ||
      !AllDigits(f.substr(8, 2)))
    return std::nullopt;
  CalendarDate easter;
  if (f[6] == 'O')
    easter = OrthodoxEaster(year);
  else if (f[6] == 'W')
    easter = WesternEaster(year);
  else
    return std::nullopt;
  // Example: EasterW-02 in 2024 is 31 March minus two days, 29 March.
  const int offset = DigitsValue(f.substr(8, 2)) * (f[7] == '-' ? -1 : 1);
  const chr::year_month_day ymd{Days(easter) + chr::days(offset)};
  return CalendarDate{static_cast<int>(static_cast<unsigned>(ymd.day())),
                      static_cast<int>(static_cast<unsigned>(ymd.month())), static_cast<int>(ymd.year())};
}

// "****3.2.01" (the third Monday of January) or "****l.5.11" (the last Thursday of November): matches today
// only.
std::optional<bool> WeekdayRule(std::string_view f, const CalendarDate& today) {
  if (f.size() != 10 || f.substr(0, 4) != "****" || f[5] != '.' || f[7] != '.' ||
      !AllDigits(f.substr(6, 1)) || !AllDigits(f.substr(8, 2)))
    return std::nullopt;
  // Example: ****3.2.01 matches 15 January 2024: (15 - 1) / 7 + 1 = 3, and that day is a Monday,
  // weekday 2.
  const int weekday = f[6] - '0';
  const int month = DigitsValue(f.substr(8, 2));
  if (weekday < 1 || weekday > 7 || month < 1 || month > 12) return std::nullopt;
  bool inWeek;
  if (f[4] == 'l') {
    // The last such weekday falls in the month's final seven days, e.g. 24 to 30 November.
    inWeek = today.day > DaysInMonth(today.month, today.year) - 7;
  } else if (f[4] >= '1' && f[4] <= '5') {
    inWeek = (today.day - 1) / 7 + 1 == f[4] - '0';
  } else {
    return std::nullopt;
  }
  return inWeek && Weekday(today) == weekday && today.month == month;
}

// "YearDay256": the 256th day of the year (Programmer's Day: 13 September, 12 September in leap years).
std::optional<CalendarDate> YearDayRule(std::string_view f, int year) {
  if (f.size() != 10 || f.substr(0, 7) != "YearDay" || !AllDigits(f.substr(7, 3))) return std::nullopt;
  const int n = DigitsValue(f.substr(7, 3));
  // Day 366 is accepted only in leap years; YearDay256 gives 13 September in 2023 and 12 September
  // in 2024.
  if (n < 1 || n > 365 + (IsLeapYear(year) ? 1 : 0)) return std::nullopt;
  return DateOfYearDay(year, n);
}

std::string_view Field(std::string_view row, std::size_t from, std::size_t length) {
  // A row too short for the field gives an empty view, so the comparisons in ParseHolidayRow fail
  // instead of reading past the end.
  return row.size() >= from + length ? row.substr(from, length) : std::string_view();
}

}  // namespace

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

int Weekday(const CalendarDate& date) {
  // c_encoding counts 0 for Sunday, so the + 1 gives 1 Sunday to 7 Saturday.
  return static_cast<int>(chr::weekday(Days(date)).c_encoding()) + 1;
}

CalendarDate DateOfYearDay(int year, int n) {
  const chr::year_month_day ymd{chr::sys_days(chr::year(year) / chr::January / 1) + chr::days(n - 1)};
  return {static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(static_cast<unsigned>(ymd.month())), static_cast<int>(ymd.year())};
}

CalendarDate OrthodoxEaster(int year) {
  const int d = (19 * (year % 19) + 15) % 30;
  const int e = (2 * (year % 4) + 4 * (year % 7) + 6 * d + 6) % 7;
  // The Julian date, March 22 + d + e, moved onto the civil calendar. The gap between the two calendars grows
  // by a day in every century year not divisible by 400: 13 days from 1900 to 2099, 14 from 2100.
  const int gap = year / 100 - year / 400 - 2;
  const chr::sys_days julianMarch22 = chr::sys_days(chr::year(year) / chr::March / 22);
  // Example 2024: d = 25, e = 6 and gap = 13, so 22 March plus 44 days is 5 May.
  const chr::year_month_day ymd{julianMarch22 + chr::days(d + e + gap)};
  return {static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(static_cast<unsigned>(ymd.month())), year};
}

CalendarDate WesternEaster(int year) {
  const int g = year % 19 + 1;
  const int c = year / 100 + 1;
  const int x = 3 * c / 4 - 12;
  const int z = (8 * c + 5) / 25 - 5;
  const int d = 5 * year / 4 - x - 10;
  // The double modulo keeps e in 0..29 even when z - x makes the sum negative.
  int e = ((11 * g + 20 + z - x) % 30 + 30) % 30;
  if ((e == 25 && g > 11) || e == 24) ++e;
  int n = 44 - e;
  if (n < 21) n += 30;
  // n counts days from 1 March. The subtracted remainder is 0 to 6, so this step moves n forward
  // by 1 to 7 days, never leaving it on the same day.
  n = n + 7 - (d + n) % 7;
  // Example 2024: g = 11, c = 21, x = 3, z = 1, d = 2517, e = 19 and n = 25; (2517 + 25) % 7 = 1
  // then gives n = 31, so 31 March.
  return n <= 31 ? CalendarDate{n, 3, year} : CalendarDate{n - 31, 4, year};
}

std::string ResolveDateField(std::string_view field, const CalendarDate& today) {
  // A field whose first character is 0 to 3 is a fixed date, returned with its own year, e.g.
  // 09.05.1945; HolidaysOf compares only its first five characters.
  if (!field.empty() && field[0] >= '0' && field[0] <= '3') return std::string(field);
  if (auto date = EasterRule(field, today.year)) return DayMonthText(*date);
  if (auto date = YearDayRule(field, today.year)) return DayMonthText(*date);
  if (auto matches = WeekdayRule(field, today); matches && *matches) return DayMonthText(today);
  return std::string(kNoDate);
}

bool ParseHolidayRow(std::string_view row, TInfoX& out) {
  // Layout: the date in columns 0 to 9, then '#', the region in 11 to 13, '#', the picture in 15
  // to 23, '#', then ten names each closed by '#'. The checks on columns 10, 14 and 24 also make
  // sure the row is long enough for the substr calls below.
  if (Field(row, 10, 1) != "#" || Field(row, 14, 1) != "#" || Field(row, 24, 1) != "#") return false;
  out.Year = std::string(row.substr(6, 4));
  out.Region = std::string(row.substr(11, 3));
  out.Picture = std::string(row.substr(15, 9));
  // Russian comes first in the row; the names are stored by language index, English first.
  static constexpr int kLanguageOfColumn[kLanguageCount] = {kRussian, kEnglish, kGerman, kFrench,   kSpanish,
                                                            kChinese, kItalian, kCzech,  kJapanese, kKorean};
  std::size_t at = 25;
  for (int column = 0; column < kLanguageCount; ++column) {
    const std::size_t end = row.find('#', at);
    if (end == std::string_view::npos) return false;
    out.Names[static_cast<std::size_t>(kLanguageOfColumn[column])] = std::string(row.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

std::vector<TInfoX> HolidaysOf(const CalendarDate& today, std::span<const std::string_view> table) {
  std::vector<TInfoX> holidays;
  const std::string todayText = DayMonthText(today).substr(0, 5);
  for (std::string_view row : table) {
    if (static_cast<int>(holidays.size()) == kMaxHolidays) break;
    if (ResolveDateField(Field(row, 0, 10), today).substr(0, 5) != todayText) continue;
    TInfoX holiday;
    if (ParseHolidayRow(row, holiday)) holidays.push_back(std::move(holiday));
  }
  return holidays;
}

int ZodiacSign(int day, int month) {
  // The first day of the sign that begins in each month, January to December: Aquarius from 21 January ...
  static constexpr int kFirstDay[] = {21, 21, 21, 21, 21, 22, 23, 24, 24, 24, 23, 22};
  static constexpr int kSignFrom[] = {11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  if (month < 1 || month > 12) return 1;
  const int i = month - 1;
  // Example: 15 March is before the 21st, so the sign is the one from February, 12 Pisces; 21
  // March gives 1 Aries.
  return day >= kFirstDay[i] ? kSignFrom[i] : kSignFrom[(i + 11) % 12];
}

int EasternAnimal(int year) {
  // Example: 2020 gives 0 and 2019 gives 11; the + 12 keeps years before 4 in range.
  return ((year - 4) % 12 + 12) % 12;
}

std::string SignPicture(int sign) {
  char name[8];
  std::snprintf(name, sizeof name, "R_%02d", sign >= 1 && sign <= 12 ? sign : 1);
  return name;
}

std::string_view AnimalPicture(int animal) {
  static constexpr std::string_view kAnimals[] = {"R_VOSKRIS", "R_VOSBULL", "R_VOSTIGR", "R_VOSRABB",
                                                  "R_VOSDRAG", "R_VOSSNAK", "R_VOSHORS", "R_VOSKOZA",
                                                  "R_VOSMONK", "R_VOSPETU", "R_VOSDOG0", "R_VOSPIG0"};
  return kAnimals[animal >= 0 && animal < 12 ? animal : 0];
}

std::string HolidayHint(const TInfoX& holiday, int year, int language) {
  std::string hint =
      holiday.Names[static_cast<std::size_t>(language >= 0 && language < kLanguageCount ? language : 0)];
  std::string anniversary;
  if (holiday.Year != "0000" && AllDigits(holiday.Year))
    anniversary = std::to_string(year - DigitsValue(holiday.Year)) + std::string(AnniversarySuffix(language));
  const std::string_view region = RegionNote(holiday.Region, language);
  if (!anniversary.empty() && !region.empty())
    hint += " (" + anniversary + ", " + std::string(region) + ")";
  else if (!anniversary.empty())
    hint += " (" + anniversary + ")";
  else if (!region.empty())
    hint += " (" + std::string(region) + ")";
  return hint;
}

int MonthPointSize(std::string_view monthName, int pointSize) {
  int characters = 0;
  // The loop counts one per DecodeUtf8 call while that call advances pos through the name, so the
  // test is on that count rather than on bytes: September gets pointSize - 1 and February keeps
  // pointSize.
  for (std::size_t pos = 0; pos < monthName.size(); ++characters) DecodeUtf8(monthName, pos);
  return characters > 8 ? pointSize - 1 : pointSize;
}

}  // namespace tarvel
