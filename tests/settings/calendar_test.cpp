/*
 * Tests the holiday calendar. HolidaysOf picks the table rows, the built-in table or a given one,
 * that fall on a date. HolidayHint turns a row into text in one language, with an anniversary and
 * a region note. Alongside them the tests check both Easter computations, the weekday and
 * day-of-year rules, zodiac signs and eastern animals, and month names. The helpers match holidays
 * by their English name, so that a check does not hang on the wording of notes.
 */
#include "settings/calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "settings/calendar_texts.h"
#include "settings/utf8.h"

namespace tarvel {
namespace {

// Keeps the order HolidaysOf returns; the year lets HolidayHint count anniversaries, 77 for 9 May
// 2022.
std::vector<std::string> EnglishHints(const CalendarDate& date) {
  std::vector<std::string> hints;
  for (const TInfoX& h : HolidaysOf(date)) hints.push_back(HolidayHint(h, date.year, kEnglish));
  return hints;
}

// One-based day of the year from the lengths of the earlier months: 2 June 2022 is
// 31+28+31+30+31+2 = 153.
int YearDayOf(const CalendarDate& d) {
  int n = d.day;
  for (int m = 1; m < d.month; ++m) n += DaysInMonth(m, d.year);
  return n;
}

// Only the English name is compared, so anniversaries and region notes in the hint make no
// difference.
bool Shows(const CalendarDate& date, std::string_view englishName) {
  for (const TInfoX& h : HolidaysOf(date))
    if (h.Names[kEnglish] == englishName) return true;
  return false;
}

TEST(Calendar, HintsOfKnownDays) {
  struct Case {
    CalendarDate date;
    std::vector<std::string> hints;
  };
  // 3 March 2026 has no holiday, so an empty list is expected.
  const Case cases[] = {
      {{9, 5, 2022}, {"Victory day in Great Patriotic war (77-th anniversary, Russian Festival)"}},
      {{1, 1, 2023}, {"New Year"}},
      {{22, 6, 2022}, {"Day of remembrance and mourning"}},  // "RU-": Russia without a note
      {{2, 2, 2026},
       {"The day of the victory of Soviet forces in the battle of Stalingrad (83-th anniversary, Russian "
        "Festival)",
        "Candlemas (Catholic feast)"}},
      {{5, 11, 2026}, {"Guy Fawkes Night (Holiday UK)"}},
      {{3, 3, 2026}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(EnglishHints(c.date), c.hints) << c.date.day << "." << c.date.month;
}

TEST(Calendar, HintsInOtherLanguages) {
  // The size check makes may9[0] valid below.
  const std::vector<TInfoX> may9 = HolidaysOf({9, 5, 2022});
  ASSERT_EQ(may9.size(), 1u);
  EXPECT_EQ(HolidayHint(may9[0], 2022, kRussian),
            "День Победы в Великой Отечественной войне (77-я годовщина, Российский праздник)");
  EXPECT_EQ(HolidayHint(may9[0], 2022, kChinese), "伟大卫国战争胜利日 (77周年, 俄罗斯节日)");
  EXPECT_EQ(HolidayHint(may9[0], 2022, kGerman),
            "Tag des Sieges im Großen Vaterländischen Krieg (77. Jahrestag, Russischer Feiertag)");
}

TEST(Calendar, EasterOf2018And2022) {
  EXPECT_EQ(OrthodoxEaster(2018), (CalendarDate{8, 4, 2018}));
  EXPECT_EQ(WesternEaster(2018), (CalendarDate{1, 4, 2018}));
  EXPECT_EQ(OrthodoxEaster(2022), (CalendarDate{24, 4, 2022}));
  EXPECT_EQ(WesternEaster(2022), (CalendarDate{17, 4, 2022}));
  EXPECT_EQ(EnglishHints({24, 4, 2022}), std::vector<std::string>{"Easter (The Orthodox holiday)"});
  // Western Easter 2022 fell on the Orthodox Palm Sunday: two leaves, in table order.
  EXPECT_EQ(EnglishHints({17, 4, 2022}),
            (std::vector<std::string>{"The entry into Jerusalem (The Orthodox holiday)",
                                      "Easter (Catholic feast)"}));
}

// Published Easter tables for 2000-2030, March days as day, April as 31 + day, May as 61 + day.
TEST(Calendar, EasterAgainstPublishedTables) {
  // Index is year - 2000; for 2022 the entries are 48 = 31 + 17 (17 April) and 55 = 31 + 24 (24
  // April), the same dates as the test above.
  const int western[] = {54, 46, 31, 51, 42, 27, 47, 39, 23, 43, 35, 55, 39, 31, 51, 36,
                         27, 47, 32, 52, 43, 35, 48, 40, 31, 51, 36, 28, 47, 32, 52};
  const int orthodox[] = {61, 46, 66, 58, 42, 62, 54, 39, 58, 50, 35, 55, 46, 66, 51, 43,
                          62, 47, 39, 59, 50, 63, 55, 47, 66, 51, 43, 63, 47, 39, 59};
  // Only March, April and May are mapped; the largest entry, 66, is 5 May.
  const auto asDay = [](const CalendarDate& d) {
    return d.month == 3 ? d.day : d.month == 4 ? 31 + d.day : 61 + d.day;
  };
  for (int year = 2000; year <= 2030; ++year) {
    EXPECT_EQ(asDay(WesternEaster(year)), western[year - 2000]) << year;
    EXPECT_EQ(asDay(OrthodoxEaster(year)), orthodox[year - 2000]) << year;
  }
  // The earliest and latest Western Easters, and the two corrections of the computus (1954, 1981).
  EXPECT_EQ(WesternEaster(1818), (CalendarDate{22, 3, 1818}));
  EXPECT_EQ(WesternEaster(2285), (CalendarDate{22, 3, 2285}));
  EXPECT_EQ(WesternEaster(1943), (CalendarDate{25, 4, 1943}));
  EXPECT_EQ(WesternEaster(2038), (CalendarDate{25, 4, 2038}));
  EXPECT_EQ(WesternEaster(1954), (CalendarDate{18, 4, 1954}));
  EXPECT_EQ(WesternEaster(1981), (CalendarDate{19, 4, 1981}));
  // From 2100 the Julian calendar lags 14 days: Orthodox Easter is always a Sunday, never before 3 April.
  for (int year = 2090; year <= 2110; ++year) {
    const CalendarDate e = OrthodoxEaster(year);
    // Weekday numbers Sunday as 1, so this checks a Sunday; 34 in asDay is 3 April.
    EXPECT_EQ(Weekday(e), 1) << year;
    EXPECT_GE(asDay(e), 34) << year;
  }
}

// Palm Sunday a week before Easter, Ascension on the Thursday of the sixth week, Trinity on the Sunday of
// the seventh: 40 and 50 days counting Easter itself.
TEST(Calendar, FeastsCountedFromOrthodoxEaster) {
  EXPECT_TRUE(Shows({17, 4, 2022}, "The entry into Jerusalem"));
  EXPECT_TRUE(Shows({2, 6, 2022}, "Ascension Of Our Lord"));
  EXPECT_TRUE(Shows({12, 6, 2022}, "Trinity Sunday"));
  // The Monday after Trinity: the feast must be shown on its own day only.
  EXPECT_FALSE(Shows({13, 6, 2022}, "Trinity Sunday"));
  for (int year = 2020; year <= 2030; ++year) {
    const CalendarDate easter = OrthodoxEaster(year);
    // Adding 39 days gives the fortieth day counting Easter itself, the Thursday numbered 5.
    const CalendarDate ascension = DateOfYearDay(year, YearDayOf(easter) + 39);
    EXPECT_EQ(Weekday(ascension), 5) << year;  // Thursday
    EXPECT_TRUE(Shows(ascension, "Ascension Of Our Lord")) << year;
  }
}

// Day 256 is 13 September in 2023 (243 days to the end of August plus 13) and 12 September in leap
// 2024 (244 plus 12).
TEST(Calendar, ProgrammersDayIsTheDay256) {
  EXPECT_TRUE(Shows({13, 9, 2023}, "Programmer`s day"));
  EXPECT_FALSE(Shows({12, 9, 2023}, "Programmer`s day"));
  EXPECT_TRUE(Shows({12, 9, 2024}, "Programmer`s day"));
  EXPECT_FALSE(Shows({13, 9, 2024}, "Programmer`s day"));
}

TEST(Calendar, WeekdayRules) {
  struct Case {
    CalendarDate date;
    std::string_view name;
    bool shown;
  };
  const Case cases[] = {
      {{17, 1, 2022}, "Martin Luther King Jr. Day", true},   // third Monday
      {{10, 1, 2022}, "Martin Luther King Jr. Day", false},  // second Monday
      {{24, 1, 2022}, "Martin Luther King Jr. Day", false},  // fourth Monday
      {{18, 1, 2022}, "Martin Luther King Jr. Day", false},  // third week, Tuesday
      {{24, 11, 2022}, "Thanksgiving", true},
      {{28, 11, 2024}, "Thanksgiving", true},  // the fourth Thursday is the last one here
      {{21, 11, 2024}, "Thanksgiving", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Shows(c.date, c.name), c.shown) << c.date.day << "." << c.date.month;

  // The last-weekday rule: the last Friday of February, leap year and not.
  EXPECT_EQ(ResolveDateField("****l.6.02", {24, 2, 2023}), "24.02.0000");
  // February 2024 has 29 days, so its last Friday falls between 23 and 29.
  EXPECT_EQ(ResolveDateField("****l.6.02", {23, 2, 2024}), "23.02.0000");  // 23-29 in a leap year
  EXPECT_EQ(ResolveDateField("****l.6.02", {16, 2, 2024}), "00.00.0000");  // a Friday, not the last
  // A Friday, but in March, so the February rule does not hold.
  EXPECT_EQ(ResolveDateField("****l.6.02", {1, 3, 2024}), "00.00.0000");
  // The same rule for the last Thursday of August: 29 August 2024, but not 22 August.
  EXPECT_EQ(ResolveDateField("****l.5.08", {29, 8, 2024}), "29.08.0000");
  EXPECT_EQ(ResolveDateField("****l.5.08", {22, 8, 2024}), "00.00.0000");
}

TEST(Calendar, BadRowsAndFieldsAreSkipped) {
  // Only the last row is usable: the rest are empty, short of fields or names, or carry a date
  // rule that cannot be read; the last one's trailing text is ignored.
  const std::string_view table[] = {
      "",
      "01.01",
      "01.01.0000#ALL#R_NEWYEAR#only#two#",
      "Easter?+00#PRA#R_PASXA00#a#b#c#d#e#f#g#h#i#j#",
      "****9.2.01#USA#R_USAFLAG#a#b#c#d#e#f#g#h#i#j#",
      "****3.9.01#USA#R_USAFLAG#a#b#c#d#e#f#g#h#i#j#",
      "YearDay999#ALL#R_ALLPROG#a#b#c#d#e#f#g#h#i#j#",
      "01.01.0000#ALL#R_NEWYEAR#р#e#d#f#s#z#i#c#j#k#tail",
  };
  for (int day = 1; day <= 31; ++day) {
    const std::vector<TInfoX> found = HolidaysOf({day, 1, 2022}, table);
    // A single match on 1 January shows the earlier rows for that day were skipped, not counted.
    ASSERT_EQ(found.size(), day == 1 ? 1u : 0u) << day;
    if (day == 1) {
      // The name fields are read in language order: Russian first, English second, Korean tenth.
      EXPECT_EQ(found[0].Names[kEnglish], "e");
      EXPECT_EQ(found[0].Names[kRussian], "р");
      EXPECT_EQ(found[0].Names[kKorean], "k");
    }
  }
  TInfoX h;
  h.Year = "19x5";
  h.Region = "XYZ";
  h.Names[kEnglish] = "Odd";
  // A year that is not a number, an unknown region and an unknown language index leave the bare
  // English name.
  EXPECT_EQ(HolidayHint(h, 2022, 42), "Odd");
}

TEST(Calendar, NoMoreThanSixHolidaysADay) {
  // Nine identical rows on one day are cut to six.
  std::vector<std::string_view> crowded(9, "08.03.0000#ALL#R_8MARCH0#а#b#c#d#e#f#g#h#i#j#");
  EXPECT_EQ(HolidaysOf({8, 3, 2022}, crowded).size(), 6u);
}

// Every day of an ordinary and of a leap year: rows all read, at most six holidays, every hint named, each
// fixed and movable row shown on exactly one day of the year.
TEST(Calendar, EveryDayOfTwoYears) {
  // A leap and an ordinary year, so that 29 February and day 366 are covered.
  for (int year : {2024, 2026}) {
    std::map<std::string, int> daysShown;
    int maxHolidays = 0;
    for (int n = 1; n <= (IsLeapYear(year) ? 366 : 365); ++n) {
      const CalendarDate date = DateOfYearDay(year, n);
      const std::vector<TInfoX> holidays = HolidaysOf(date);
      maxHolidays = std::max(maxHolidays, static_cast<int>(holidays.size()));
      for (const TInfoX& h : holidays) {
        // Picture, region and English name together identify a row; the map's size must equal
        // kHolidayRows, and each count must be 1.
        ++daysShown[h.Picture + h.Region + h.Names[kEnglish]];
        for (int language = 0; language < kLanguageCount; ++language) {
          const std::string hint = HolidayHint(h, year, language);
          // Each language's name must be filled in, not only the hint produced.
          EXPECT_FALSE(h.Names[static_cast<std::size_t>(language)].empty())
              << h.Names[kEnglish] << " " << language;
          EXPECT_TRUE(IsValidUtf8(hint)) << hint;
        }
      }
    }
    EXPECT_LE(maxHolidays, kMaxHolidays);
    EXPECT_EQ(daysShown.size(), static_cast<std::size_t>(kHolidayRows)) << year;
    for (const auto& [row, days] : daysShown) EXPECT_EQ(days, 1) << row << " " << year;
  }
}

TEST(Calendar, ZodiacSignsAndAnimals) {
  struct Case {
    int day, month, sign;
  };
  // Sign 1 is Aries from 21 March and 12 is Pisces; each boundary is tested on both sides, and 29
  // February too.
  const Case signs[] = {{20, 3, 12}, {21, 3, 1},   {20, 4, 1},   {21, 4, 2}, {21, 6, 3},  {22, 6, 4},
                        {23, 8, 5},  {24, 8, 6},   {23, 9, 6},   {24, 9, 7}, {22, 11, 8}, {23, 11, 9},
                        {21, 12, 9}, {22, 12, 10}, {31, 12, 10}, {1, 1, 10}, {20, 1, 10}, {21, 1, 11},
                        {20, 2, 11}, {21, 2, 12},  {29, 2, 12}};
  for (const Case& c : signs) EXPECT_EQ(ZodiacSign(c.day, c.month), c.sign) << c.day << "." << c.month;
  EXPECT_EQ(SignName(ZodiacSign(20, 3), kEnglish), "Pisces");
  EXPECT_EQ(SignName(ZodiacSign(21, 3), kEnglish), "Aries");
  EXPECT_EQ(SignPicture(12), "R_12");

  // EasternAnimal gives an index from 0 to 11, as the i - 1 in ListsInEveryLanguage shows.
  EXPECT_EQ(AnimalYearName(EasternAnimal(2024), kEnglish), "Year Of The Dragon");
  EXPECT_EQ(AnimalYearName(EasternAnimal(2020), kEnglish), "Year Of The Rat");
  EXPECT_EQ(AnimalYearName(EasternAnimal(2016), kEnglish), "Year Of The Monkey");
  EXPECT_EQ(AnimalYearName(EasternAnimal(2031), kEnglish), "Year Of The Pig");
  EXPECT_EQ(AnimalPicture(EasternAnimal(2024)), "R_VOSDRAG");
  EXPECT_EQ(AnimalYearName(EasternAnimal(2026), kRussian), "Год Лошади");
}

TEST(Calendar, ListsInEveryLanguage) {
  for (int language = 0; language < kLanguageCount; ++language) {
    for (int i = 1; i <= 12; ++i) {
      EXPECT_FALSE(MonthName(i, language).empty()) << language << " " << i;
      EXPECT_FALSE(SignName(i, language).empty()) << language << " " << i;
      EXPECT_FALSE(AnimalYearName(i - 1, language).empty()) << language << " " << i;
    }
    // Regional codes carry a note in each language; "ALL" and "RU-" carry none.
    for (std::string_view code : {"ENG", "RUS", "DEU", "FRA", "ISP", "USA", "PRA", "KAT"})
      EXPECT_FALSE(RegionNote(code, language).empty()) << language << " " << code;
    EXPECT_TRUE(RegionNote("ALL", language).empty());
    EXPECT_TRUE(RegionNote("RU-", language).empty());
  }
  EXPECT_EQ(MonthName(5, kRussian), "мая");  // after a day number: the genitive
  // A month out of range gives an empty name, and an unknown language falls back to English.
  EXPECT_TRUE(MonthName(13, kEnglish).empty());
  EXPECT_EQ(MonthName(1, 77), "January");
}

TEST(Calendar, LongMonthNamesOnePointSmaller) {
  // Letters are counted, not bytes: nine letters drop the size from 8 to 7, while eight letters in
  // sixteen bytes keep 8.
  EXPECT_EQ(MonthPointSize(MonthName(9, kEnglish), 8), 7);   // "September", nine letters
  EXPECT_EQ(MonthPointSize(MonthName(10, kEnglish), 8), 8);  // "October"
  EXPECT_EQ(MonthPointSize(MonthName(9, kRussian), 8), 8);  // "сентября": eight letters, sixteen bytes
  EXPECT_EQ(MonthPointSize(MonthName(2, kFrench), 8), 8);   // "février"
}

}  // namespace
}  // namespace tarvel
