/*
 * Tests how records and chat messages reach the record server and come back. It covers the body of
 * the submit-record request, chat text filtering and stamps, and a full write-then-read trip of a
 * record list for the chat table. It also checks the newest message number, chat slot order, news
 * numbers in a page, menu statistics, rewards by place, and the per-kind values of a series
 * report.
 */
#include "online/world_records.h"

#include <gtest/gtest.h>

#include "online/requests.h"
#include "online/wire_text.h"

namespace tarvel::online {
namespace {

TEST(WorldRecords, SubmittedCycleEndsWithTheClosedEmptyR10) {
  const RecordAuthor author{"Vasya", "1-001", "Moscow", 'M'};
  const auto built = BuildRequest(Request::SubmitRecord, {}, SubmitRecordValues(kSystemTable, author, 120));
  ASSERT_TRUE(built);
  // The system table sends gid=16. With no stamp and no chat text, both R9 and R10 travel as "#",
  // and the body ends with "*". R7 carries the author's one-character field.
  EXPECT_EQ(built->body, "gid=16&nick=Vasya&city=Moscow&country=1-001&score=120&R7=M&R8=5.7f&R9=#&R10=#*");
}

TEST(WorldRecords, ChatTextIsStoredWithUnderscoresAndShownWithSpaces) {
  struct Case {
    std::string typed, stored, shown;
  };
  // The filter turns a space, '?' and each of $ # * ~ & % + into '_'. The display turns every '_'
  // back into a space, so an underscore the user typed also shows as a space, as in "@_1" becoming
  // "@ 1". Brackets, '-', '.', '@', ',' and '!' pass unchanged.
  const Case cases[] = {
      {"hello world?", "hello_world_", "hello world "},
      {"\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xB8!", "\xCF\xF0\xE8\xE2\xE5\xF2,_\xA8\xB8!",
       "\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xB8!"},  // Cyrillic and Ё/ё pass
      {"a$b#c*d~e&f%g+h", "a_b_c_d_e_f_g_h", "a b c d e f g h"},
      {"(x) -.@_1", "(x)_-.@_1", "(x) -.@ 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilterChatText(c.typed), c.stored) << c.typed;
    EXPECT_EQ(ShownChatText(FilterChatText(c.typed)), c.shown) << c.typed;
  }
  // A longer text is cut to kChatLineLength characters.
  EXPECT_EQ(FilterChatText(std::string(200, 'a')).size(), kChatLineLength);
}

TEST(WorldRecords, ChatStampIsOneReadableToken) {
  struct Case {
    std::string time, date, stamp, shown;
  };
  // The time, the date and the third argument are filtered and joined with '_', so the whole stamp
  // is one space-free token that FreeTextTravels accepts.
  const Case cases[] = {
      {"9:05 PM", "12/13/2026", "9:05_PM_12/13/2026_Tarvel", "9:05 PM 12/13/2026 Tarvel"},
      {"21:05:33", "13.12.2026", "21:05:33_13.12.2026_Tarvel", "21:05:33 13.12.2026 Tarvel"},
      {"21$05*33", "13#12~2026", "21_05_33_13_12_2026_Tarvel", "21 05 33 13 12 2026 Tarvel"},
  };
  for (const Case& c : cases) {
    const std::string stamp = ChatStamp(c.time, c.date, "Tarvel");
    EXPECT_EQ(stamp, c.stamp);
    EXPECT_TRUE(FreeTextTravels(stamp)) << stamp;
    EXPECT_EQ(stamp.find(' '), std::string::npos) << stamp;
    EXPECT_EQ(ShownChatText(stamp), c.shown);
  }
}

TEST(WorldRecords, ChatHeaderKeepsTheUnderscoresOfCityAndNick) {
  // The message travels through the submit request and back through the chat list unchanged in
  // length: the stamp is still token 9 and the line token 10.
  const std::string stamp = ChatStamp("21:05:33", "13.12.2026", "Tarvel");
  const auto built =
      BuildRequest(Request::SubmitRecord, {},
                   SubmitRecordValues(kChatTable, {"Ivan_Petrov", "1-001", "Nizhny_Tagil", 'M'}, 44, stamp,
                                      FilterChatText("hi there")));
  ASSERT_TRUE(built);
  // The stamp goes into R9 verbatim.
  EXPECT_NE(built->body.find("&R9=21:05:33_13.12.2026_Tarvel&"), std::string::npos) << built->body;
  KexRecord sent;
  sent.Place = 1;
  sent.Score = 44;
  sent.Nick = "Ivan_Petrov";
  sent.Country = "1-001";
  sent.City = "Nizhny_Tagil";
  sent.R07 = "M";
  sent.R08 = std::string(kRecordVersion);
  sent.R09 = stamp;
  sent.R10 = FilterChatText("hi there");
  // Rows of the read list are numbered from 1, so the one record sent comes back as row 1.
  const Read<RecordRows> rows = ReadRecordList(WriteRecordList({sent}), kChatTable);
  ASSERT_TRUE(rows.done);
  EXPECT_EQ(rows.value[1].R10, "hi_there");
  // Only the stamp part has its underscores shown as spaces. The city and the nick keep theirs,
  // and R08 follows the stamp.
  EXPECT_EQ(ChatHeader(rows.value[1]), "Nizhny_Tagil : 21:05:33 13.12.2026 Tarvel 5.7f : Ivan_Petrov");
}

TEST(WorldRecords, NewestMessageAndSlots) {
  Read<RecordRows> chat;
  // A read whose done flag is false yields 0.
  EXPECT_EQ(NewestMessage(chat), 0);  // a failed read
  chat.done = true;
  chat.value[1].Score = 43;
  chat.value[2].Score = 42;
  // Here the result is the score of row 1, 43, not that of row 2.
  EXPECT_EQ(NewestMessage(chat), 43);
  EXPECT_EQ(ChatSlotRow(1, false), 1);
  // With the flag set, the order is reversed: slot 1 maps to row 10 and slot 10 to row 1. Without
  // the flag, slot 1 stays row 1.
  EXPECT_EQ(ChatSlotRow(1, true), 10);
  EXPECT_EQ(ChatSlotRow(10, true), 1);
}

TEST(WorldRecords, NewsNumberFollowsTheFirstMarker) {
  struct Case {
    std::string_view page;
    int number;
  };
  // Exactly five digits must follow the first marker. Four digits, a letter in the fifth place, or
  // a '-' after the marker all give 0. A byte-order mark before the marker does not stop it.
  const Case cases[] = {
      {"<p>KexNews00017</p>", 17},
      {"KexNews00017 KexNews00099", 17},
      {"KexNews0001", 0},
      {"KexNews0001x", 0},
      {"no marker", 0},
      {"KexNews-0001", 0},
      {"\xEF\xBB\xBFKexNews12345", 12345},
  };
  for (const Case& c : cases) EXPECT_EQ(NewsNumberIn(c.page), c.number) << c.page;
}

TEST(WorldRecords, MenuStatisticsRewardsAndSeriesReport) {
  KexStat stat;
  // With both counters at zero, the result is 0 rather than a division.
  EXPECT_EQ(MenuStatistic(1, stat), 0);
  stat.StatX[3] = 30;
  stat.StatX[4] = 70;
  stat.StatX[1] = 1234;
  // Statistic 1 is StatX[4] as a whole percentage of StatX[3] + StatX[4]: 70 of 100 gives 70, and
  // 1 of 3 gives 33. Statistic 2 is StatX[1] as stored.
  EXPECT_EQ(MenuStatistic(1, stat), 70);
  EXPECT_EQ(MenuStatistic(2, stat), 1234);
  stat.StatX[3] = 2;
  stat.StatX[4] = 1;
  EXPECT_EQ(MenuStatistic(1, stat), 33);

  // Place 1 earns 25, places 3 to 10 earn 10, and any place outside 1 to 10 earns 0.
  EXPECT_EQ(RewardForPlace(1), 25);
  EXPECT_EQ(RewardForPlace(3), 10);
  EXPECT_EQ(RewardForPlace(10), 10);
  EXPECT_EQ(RewardForPlace(11), 0);
  EXPECT_EQ(RewardForPlace(-1), 0);

  using K = SeriesKind;
  // For a local series, the first number goes to index 0 and the flag to index 1. A positive score
  // goes to index 2, and the size of a negative score goes to index 3. A LAN host's count goes to
  // index 4 and a first tournament seat's to index 5. A LAN guest reports all zeros.
  EXPECT_EQ(SeriesReportValues({K::Local, 30, -45, true}), (std::array<int, 12>{30, 1, 0, 45}));
  EXPECT_EQ(SeriesReportValues({K::Local, 7, 12, false}), (std::array<int, 12>{7, 0, 12, 0}));
  EXPECT_EQ(SeriesReportValues({K::LanHost, 3, 5, false}), (std::array<int, 12>{0, 0, 0, 0, 3}));
  EXPECT_EQ(SeriesReportValues({K::TournamentSeat1, 1, 5, false}), (std::array<int, 12>{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(SeriesReportValues({K::LanGuest, 3, 5, false}), (std::array<int, 12>{}));
}

}  // namespace
}  // namespace tarvel::online
