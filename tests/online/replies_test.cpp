/*
 * Round-trips each reply through its writer and its reader: a Write function builds the text a
 * server sends, and the matching Read function returns a Read holding done and the value. The
 * tests check that every field comes back from its own token and that words inside a record never
 * pass for a reply marker. They also check that short, refused or malformed replies leave the
 * defaults with done false. Row tables are read from index 1 to 10, and rows with no record keep
 * their empty form.
 */
#include "online/replies.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tarvel::online {
namespace {

// The city, e-mail and countries hold the letters of reply markers, which must not change how the
// reply is read.
TEST(Replies, LogInReadsTheAccountAndIsNotFooledByItsTexts) {
  AccountRecord account;
  account.City = "Krasnodar";
  account.Country1 = "Norway";
  account.Country2 = "1-035";
  account.Sex = 'W';
  account.EMail = "nobody@isp.no";
  account.DateR = "01.02.2024";
  account.R04 = 125;
  const Read<AccountRecord> read = ReadLogIn(WriteLogIn(account));
  ASSERT_TRUE(read.done);
  EXPECT_EQ(read.value.City, "Krasnodar");
  EXPECT_EQ(read.value.Country1, "Norway");
  EXPECT_EQ(read.value.Country2, "1-035");
  EXPECT_EQ(read.value.Sex, 'W');
  EXPECT_EQ(read.value.EMail, "nobody@isp.no");
  EXPECT_EQ(read.value.DateR, "01.02.2024");
  // R01 is never set here and still reads back as "xxx".
  EXPECT_EQ(read.value.R01, "xxx");
  EXPECT_EQ(read.value.R04, 125);

  account.EMail.clear();
  EXPECT_EQ(ReadLogIn(WriteLogIn(account)).value.EMail, "");  // travels as "#"
  EXPECT_FALSE(ReadLogIn("no").done);
  // The tenth token, "many", is not a number, so the whole record is refused.
  EXPECT_FALSE(ReadLogIn("ok$Moscow Russia 1-001 M a@b 01.01.2024 xxx xxx xxx many 0 0$").done);
  // A bare "ok" carries no record: done with every field left at its default.
  const Read<AccountRecord> bare = ReadLogIn("ok");
  EXPECT_TRUE(bare.done);  // no record: defaults, yet done
  EXPECT_EQ(bare.value.Country1, "Russia");
}

TEST(Replies, ResultsKeepTheRatingExact) {
  // The fields in order are Kon, Best, Rating, Sessions, KonL, Score, R1 and R2. The rating is a
  // sum of fractions, which can only come back equal if it is written at full precision.
  GameResults g{33, 120, 33.0 / 30 + 30.0 / 33, 1, 3, 17, 0, "x"};
  const Read<GameResults> read = ReadResults(WriteResults(g));
  ASSERT_TRUE(read.done);
  EXPECT_EQ(read.value.Kon, 33);
  EXPECT_EQ(read.value.Best, 120);
  EXPECT_EQ(read.value.Rating, g.Rating);
  EXPECT_EQ(read.value.KonL, 3);
  EXPECT_EQ(read.value.Score, 17);
  EXPECT_EQ(read.value.R2, "x");
  // Written by another server with a comma.
  EXPECT_EQ(ReadResults("$3 0 2,5 0 3 -4 0 #$").value.Rating, 2.5);
  // A rating that is no number spoils the whole record.
  EXPECT_FALSE(ReadResults("$3 0 high 0 3 -4 0 #$").done);
}

// Three records fill rows 1 to 3. The GID given to ReadRecordList, 316, goes on all ten rows. The
// seven rows left keep their empty form, with R10 set to "#*".
TEST(Replies, RecordListFillsRowsInOrderAndKeepsTheRestEmpty) {
  std::vector<KexRecord> three(3);
  for (int i = 0; i < 3; ++i) {
    three[i].Place = i + 1;
    three[i].RID = 100 + i;
    three[i].Score = 90 - i;
    three[i].Nick = "Player" + std::to_string(i + 1);
    three[i].Country = "1-001";
    three[i].City = "Moscow";
    three[i].R07 = "M";
    three[i].R08 = "5.7f";
    three[i].R10 = "#";
  }
  const Read<RecordRows> read = ReadRecordList(WriteRecordList(three), 316);
  ASSERT_TRUE(read.done);
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(read.value[row].Place, row);
    EXPECT_EQ(read.value[row].Nick, "Player" + std::to_string(row));
    // Record i has score 90 - i and lands in row i + 1, so row r reads 91 - r.
    EXPECT_EQ(read.value[row].Score, 91 - row);
    EXPECT_EQ(read.value[row].GID, 316);
  }
  for (int row = 4; row <= 10; ++row) {
    EXPECT_TRUE(read.value[row].Empty()) << row;
    EXPECT_EQ(read.value[row].R10, "#*");
    EXPECT_EQ(read.value[row].GID, 316);
  }
}

// An eleventh record is dropped: row 10 holds the tenth, and the tournament row 10 has score 50 -
// 9 = 41.
TEST(Replies, ListsOfElevenAreReadAsTen) {
  std::vector<KexRecord> eleven(11);
  for (int i = 0; i < 11; ++i) eleven[i].Nick = "N" + std::to_string(i + 1);
  const Read<RecordRows> records = ReadRecordList(WriteRecordList(eleven), 16);
  ASSERT_TRUE(records.done);
  EXPECT_EQ(records.value[10].Nick, "N10");

  std::vector<TournamentRow> rows(11);
  for (int i = 0; i < 11; ++i) rows[i] = {i + 1, "T" + std::to_string(i + 1), "Kazan", "1-001", 'W', 50 - i};
  const Read<TournamentRows> top = ReadTournamentTopTen(WriteTournamentTopTen(rows));
  ASSERT_TRUE(top.done);
  EXPECT_EQ(top.value[10].Nick, "T10");
  EXPECT_EQ(top.value[10].Score, 41);
  EXPECT_EQ(top.value[1].Sex, 'W');
}

// Each rating row carries two country tokens. The reader keeps the second, "1-001", and row 2
// stays empty.
TEST(Replies, RatingTopTenKeepsTheLaterCountry) {
  const Read<RatingTopTen> read =
      ReadRatingTopTen(WriteRatingTopTen({{1, "Ace", "Omsk", "Russia", "1-001", 'W', 2.0090909090909093}}));
  ASSERT_TRUE(read.done);
  EXPECT_EQ(read.value[1].Nick, "Ace");
  EXPECT_EQ(read.value[1].Country, "1-001");
  EXPECT_EQ(read.value[1].Rating, 2.0090909090909093);
  EXPECT_EQ(read.value[2].Nick, "");
}

TEST(Replies, ContactPageTravelsInItsWireOrder) {
  ContactPage page;
  page.Name1 = "Anna";
  page.About = "Plays every evening";
  page.Skype = "anna.s";
  page.WebSite = "anna.example";
  page.YouTube = "annaplays";
  // The empty e-mail travels as "#", ahead of the web site and Skype, with "~" between them.
  const std::string wire = WriteContactPage(page);
  EXPECT_NE(wire.find("#~anna.example~anna.s~"), std::string::npos) << wire;  // e-mail, web site, Skype
  const Read<ContactPage> read = ReadContactPage(wire);
  ASSERT_TRUE(read.done);
  EXPECT_EQ(read.value.About, "Plays every evening");
  EXPECT_EQ(read.value.Skype, "anna.s");
  EXPECT_EQ(read.value.WebSite, "anna.example");
  EXPECT_EQ(read.value.YouTube, "annaplays");
  EXPECT_EQ(read.value.Telephone, "");
  EXPECT_FALSE(ReadContactPage("no").done);
  // "know" in the page is not a refusal.
  EXPECT_TRUE(ReadContactPage("ok$I_know~#$").done);
}

// Tables 10, 9 and 8 are set; the writer lists them first, from table 10 down.
TEST(Replies, TableListFillsFromTableTenDown) {
  TableRows tables;
  tables[10].IP = "10.0.0.1";
  tables[10].Port = 25667;
  tables[10].Seats[3] = {"Ivan", 5, 7, 1, "Russia", "Tver", 'M', "1.2.3.4"};
  tables[9].IP = "10.0.0.9";
  tables[8].IP = "10.0.0.8";
  std::string three;
  const std::string all = WriteTableList(tables);
  // The first three records of the written list.
  std::size_t at = 0;
  // Each find starts one past the last "*", so after three rounds the cut ends just after the
  // third record's "*".
  for (int i = 0; i < 3; ++i) at = all.find('*', at) + 1;
  three = all.substr(0, at);
  const Read<TableRows> read = ReadTableList(three);
  ASSERT_TRUE(read.done);
  EXPECT_EQ(read.value[10].IP, "10.0.0.1");
  EXPECT_EQ(read.value[10].Port, 25667);
  EXPECT_EQ(read.value[10].Seats[3].Nick, "Ivan");
  EXPECT_EQ(read.value[10].Seats[3].City, "Tver");
  EXPECT_EQ(read.value[10].Seats[1].Nick, "X");
  EXPECT_EQ(read.value[9].IP, "10.0.0.9");
  EXPECT_EQ(read.value[8].IP, "10.0.0.8");
  for (int t = 1; t <= 7; ++t) {
    EXPECT_EQ(read.value[t].IP, "0.0.0.0") << t;
    EXPECT_EQ(read.value[t].Seats[4].Nick, "X") << t;
  }
  // The full list also leaves table 1 at its unset IP.
  EXPECT_EQ(ReadTableList(all).value[1].IP, "0.0.0.0");
}

TEST(Replies, TournamentRecordsAndDefaults) {
  const Read<ServerState> state = ReadServerState(WriteServerState({'Y', "Final at nine"}));
  ASSERT_TRUE(state.done);
  EXPECT_EQ(state.value.Flag, 'Y');
  EXPECT_EQ(state.value.Message, "Final at nine");
  // An empty reply gives the default flag 'X'.
  EXPECT_EQ(ReadServerState("").value.Flag, 'X');

  const KexClient ivan{"Ivan", 12, 30, 4, "Russia", "Tver", 'M', "1.2.3.4"};
  const Read<KexClient> seat = ReadSeat(WriteSeat(ivan));
  ASSERT_TRUE(seat.done);
  EXPECT_EQ(seat.value.Nick, "Ivan");
  EXPECT_EQ(seat.value.Kon, 30);
  EXPECT_EQ(seat.value.IP, "1.2.3.4");

  EXPECT_EQ(ReadStanding(WriteStanding({12, 30, 4})).value.Kon, 30);
  // A reply with no record gives the default standing, a score of -1.
  EXPECT_EQ(ReadStanding("nothing").value.Score, -1);

  EXPECT_EQ(ReadBalance(WriteBalance(77)).value, 77);
  EXPECT_FALSE(ReadBalance("no").done);
  // The number is read after the last "$", so "$5$9" gives 9. A failed reply keeps -1 with done
  // false.
  EXPECT_EQ(ReadNumberReply("$5$9").value, 9);
  EXPECT_FALSE(ReadNumberReply("fail").done);
  EXPECT_EQ(ReadNumberReply("fail").value, -1);
  // A negative number is no place, count or size: the default -1 and not done.
  EXPECT_FALSE(ReadNumberReply("$-3").done);
  EXPECT_EQ(ReadNumberReply("$-3").value, -1);
}

// The 18 tokens are Stat1 to Stat4, the twelve StatX entries indexed from 1, StatY and StatZ: 4 +
// 12 + 2.
TEST(Replies, StatisticsReadTheirEighteenTokens) {
  KexStat s;
  s.Stat1 = 900;
  s.Stat3 = 12;
  s.Stat4 = "Lena";
  for (int i = 1; i <= 12; ++i) s.StatX[i] = i * 10;
  const Read<KexStat> read = ReadStatistics(WriteStatistics(s));
  ASSERT_TRUE(read.done);
  EXPECT_EQ(read.value.Stat1, 900);
  EXPECT_EQ(read.value.Stat4, "Lena");
  EXPECT_EQ(read.value.StatX[1], 10);
  EXPECT_EQ(read.value.StatX[12], 120);
}

// Every field set apart from its default and from the others comes back from its own token: a writer and
// a reader that disagreed on a position or an encoding would swap or spoil one.
TEST(Replies, EveryRecordReadsBackWhatItsWriterWrote) {
  // Positional initialisation gives each field a value that no other field holds. Comparing
  // std::tie tuples then checks every field at once, so two swapped positions show up as a
  // mismatch.
  const AccountRecord a{"Nizhny_Tagil", "India", "2-015", 'W', "a@b.ru", "13.12.2026",
                        "r1",           "r2",    "r3",    4,   5,        6};
  const AccountRecord la = ReadLogIn(WriteLogIn(a)).value;
  EXPECT_EQ(std::tie(la.City, la.Country1, la.Country2, la.Sex, la.EMail, la.DateR, la.R01, la.R02, la.R03),
            std::tie(a.City, a.Country1, a.Country2, a.Sex, a.EMail, a.DateR, a.R01, a.R02, a.R03));
  EXPECT_EQ(std::tie(la.R04, la.R05, la.R06), std::tie(a.R04, a.R05, a.R06));

  const GameResults g{1, 2, 3.25, 4, 5, 6, 7, "eight"};
  const GameResults rg = ReadResults(WriteResults(g)).value;
  EXPECT_EQ(std::tie(rg.Kon, rg.Best, rg.Rating, rg.Sessions, rg.KonL, rg.Score, rg.R1, rg.R2),
            std::tie(g.Kon, g.Best, g.Rating, g.Sessions, g.KonL, g.Score, g.R1, g.R2));

  KexStat stat;
  stat.Stat1 = 101;
  stat.Stat2 = 102;
  stat.Stat3 = 103;
  stat.Stat4 = "Liker";
  for (int i = 1; i <= 12; ++i) stat.StatX[static_cast<std::size_t>(i)] = 200 + i;
  stat.StatY = 300;
  stat.StatZ = "z";
  const KexStat rs = ReadStatistics(WriteStatistics(stat)).value;
  EXPECT_EQ(std::tie(rs.Stat1, rs.Stat2, rs.Stat3, rs.Stat4, rs.StatY, rs.StatZ),
            std::tie(stat.Stat1, stat.Stat2, stat.Stat3, stat.Stat4, stat.StatY, stat.StatZ));
  EXPECT_EQ(rs.StatX, stat.StatX);

  TableRows tables;
  tables[4].IP = "10.0.0.4";
  tables[4].Port = 4444;
  tables[4].Free = "F";
  tables[4].R1 = 41;
  tables[4].R2 = "R2";
  tables[4].Seats[2] = {"Lena_K", 11, 12, 13, "1-001", "Tver", 'W', "1.2.3.4"};
  // Only seat 2 of table 4 is set; it is read back through the whole list.
  const KexClient c = ReadTableList(WriteTableList(tables)).value[4].Seats[2];
  const KexClient& w = tables[4].Seats[2];
  EXPECT_EQ(std::tie(c.Nick, c.Score, c.Kon, c.Rating, c.Country, c.City, c.Sex, c.IP),
            std::tie(w.Nick, w.Score, w.Kon, w.Rating, w.Country, w.City, w.Sex, w.IP));
  const KexTable t = ReadTableList(WriteTableList(tables)).value[4];
  EXPECT_EQ(std::tie(t.IP, t.Port, t.Free, t.R1, t.R2),
            std::tie(tables[4].IP, tables[4].Port, tables[4].Free, tables[4].R1, tables[4].R2));
  // The single seat record goes through its own writer and reader, apart from the table list.
  const KexClient seat = ReadSeat(WriteSeat(w)).value;
  EXPECT_EQ(std::tie(seat.Nick, seat.Rating, seat.IP), std::tie(w.Nick, w.Rating, w.IP));
}

}  // namespace
}  // namespace tarvel::online
