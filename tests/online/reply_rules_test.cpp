#include "online/reply_rules.h"

#include <gtest/gtest.h>

namespace tarvel::online {
namespace {

TEST(ReplyRules, MarkerIsReadOnlyBeforeTheFirstDollar) {
  const struct {
    const char* reply;
    Marker marker;
  } cases[] = {
      {"ok", Marker::Ok},
      {"is", Marker::Exists},
      {"no", Marker::Refused},
      {"", Marker::None},
      {"xx$ok$", Marker::None},
      // A successful log-in carries the account's record: a city, an e-mail or a nick holding "no", "is"
      // or "ok" stays inside the record.
      {"ok$Krasnodar Russia 1-001 M nobody@mail.ru 01.02.2024 xxx xxx xxx 0 0 0$", Marker::Ok},
      {"ok$Nosferatu$", Marker::Ok},
      {"$Isabel Novosibirsk$", Marker::None},
      // The first marker before any record counts, inside a word too.
      {"not yet$ok$", Marker::Refused},
      {"ok is no", Marker::Ok},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadMarker(c.reply), c.marker) << c.reply;
}

TEST(ReplyRules, RecordRunsFromTheFirstDollarToTheNext) {
  EXPECT_EQ(ReadRecord("$one two three four$"), "one two three four");
  EXPECT_EQ(ReadRecord("junk$a b$c d$"), "a b");
  EXPECT_EQ(ReadRecord("ok$open to the end"), "open to the end");
  EXPECT_EQ(ReadRecord("no record"), std::nullopt);
}

TEST(ReplyRules, ListTakesAtMostWhatTheCallerHasRoomFor) {
  std::string eleven;
  for (int i = 1; i <= 11; ++i) eleven += "$" + std::to_string(i) + " row*";
  const auto ten = ReadList(eleven, 10);
  ASSERT_EQ(ten.size(), 10u);
  EXPECT_EQ(ten.front(), "1 row");
  EXPECT_EQ(ten.back(), "10 row");
  // A record without its "*" runs to the end of the text, over a later "$".
  const auto open = ReadList("$a$b*", 10);
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0], "a$b");
  EXPECT_EQ(open[1], "b");
  EXPECT_TRUE(ReadList("no list", 10).empty());
}

TEST(ReplyRules, NumberIsTheDigitsAfterTheLastDollar) {
  const struct {
    const char* reply;
    std::optional<int> value;
  } cases[] = {
      {"$12$34", 34},
      {"$7", 7},
      {"$-1", std::nullopt},
      {"$-3", std::nullopt},
      {"$5$-3", std::nullopt},
      {"$+3", std::nullopt},
      {"$42 players", 42},
      {"$2147483647", 2147483647},
      {"$2147483648", std::nullopt},
      {"$99999999999", std::nullopt},
      {"$12$", std::nullopt},
      {"$-", std::nullopt},
      {"42", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadNumber(c.reply), c.value) << c.reply;
}

TEST(ReplyRules, AcknowledgementWantsOkAsSecondAndThirdCharacterAfterTheLastDollar) {
  const struct {
    const char* reply;
    bool ok;
  } cases[] = {
      {"$ ok#", true},  {"$ ok", true},        {"$xok#junk", true}, {"$ok#", false},
      {"$ no#", false}, {"$ ok#$ no#", false}, {"$ o#k", false},    {"ok", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAcknowledgement(c.reply), c.ok) << c.reply;
}

TEST(ReplyRules, WritersAreReadBackByTheirRules) {
  EXPECT_EQ(ReadMarker(WriteMarkedRecord(Marker::Ok, {"Nosferatu", "Ivanovo"})), Marker::Ok);
  EXPECT_EQ(ReadRecord(WriteRecord({"a", "b"})), "a b");
  EXPECT_EQ(ReadList(WriteList({{"1", "x"}, {"2", "y"}}), 10).size(), 2u);
  // The server's refusal of a number request ("$-1") is no number: the client keeps its default.
  EXPECT_EQ(ReadNumber(WriteNumber(-1)), std::nullopt);
  EXPECT_EQ(ReadNumber(WriteNumber(1234)), 1234);
  EXPECT_TRUE(ReadAcknowledgement(WriteAcknowledgement(true)));
  EXPECT_FALSE(ReadAcknowledgement(WriteAcknowledgement(false)));
}

}  // namespace
}  // namespace tarvel::online
