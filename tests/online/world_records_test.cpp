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
  EXPECT_EQ(built->body, "gid=16&nick=Vasya&city=Moscow&country=1-001&score=120&R7=M&R8=5.7f&R9=#&R10=#*");
}

TEST(WorldRecords, ChatTextIsStoredWithUnderscoresAndShownWithSpaces) {
  struct Case {
    std::string typed, stored, shown;
  };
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
  EXPECT_EQ(FilterChatText(std::string(200, 'a')).size(), kChatLineLength);
}

TEST(WorldRecords, ChatStampIsOneTokenWhateverTheTimeFormat) {
  const std::string stamp = ChatStamp("9:05 PM", "12/13/2026", "Tarvel");
  EXPECT_EQ(stamp, "9_05_PM_12_13_2026_Tarvel");
  EXPECT_TRUE(FreeTextTravels(stamp));
  EXPECT_EQ(stamp.find(' '), std::string::npos);
}

TEST(WorldRecords, NewestMessageAndSlots) {
  Read<RecordRows> chat;
  EXPECT_EQ(NewestMessage(chat), 0);  // a failed read
  chat.done = true;
  chat.value[1].Score = 43;
  chat.value[2].Score = 42;
  EXPECT_EQ(NewestMessage(chat), 43);
  EXPECT_EQ(ChatSlotRow(1, false), 1);
  EXPECT_EQ(ChatSlotRow(1, true), 10);
  EXPECT_EQ(ChatSlotRow(10, true), 1);
}

TEST(WorldRecords, NewsNumberFollowsTheFirstMarker) {
  struct Case {
    std::string_view page;
    int number;
  };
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
  EXPECT_EQ(MenuStatistic(1, stat), 0);
  stat.StatX[3] = 30;
  stat.StatX[4] = 70;
  stat.StatX[1] = 1234;
  EXPECT_EQ(MenuStatistic(1, stat), 70);
  EXPECT_EQ(MenuStatistic(2, stat), 1234);
  stat.StatX[3] = 2;
  stat.StatX[4] = 1;
  EXPECT_EQ(MenuStatistic(1, stat), 33);

  EXPECT_EQ(RewardForPlace(1), 25);
  EXPECT_EQ(RewardForPlace(3), 10);
  EXPECT_EQ(RewardForPlace(10), 10);
  EXPECT_EQ(RewardForPlace(11), 0);
  EXPECT_EQ(RewardForPlace(-1), 0);

  using K = SeriesKind;
  EXPECT_EQ(SeriesReportValues({K::Local, 30, -45, true}), (std::array<int, 12>{30, 1, 0, 45}));
  EXPECT_EQ(SeriesReportValues({K::Local, 7, 12, false}), (std::array<int, 12>{7, 0, 12, 0}));
  EXPECT_EQ(SeriesReportValues({K::LanHost, 3, 5, false}), (std::array<int, 12>{0, 0, 0, 0, 3}));
  EXPECT_EQ(SeriesReportValues({K::TournamentSeat1, 1, 5, false}), (std::array<int, 12>{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(SeriesReportValues({K::LanGuest, 3, 5, false}), (std::array<int, 12>{}));
}

}  // namespace
}  // namespace tarvel::online
