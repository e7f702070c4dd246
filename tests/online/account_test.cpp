// The account's pure parts: the rating's charge and settlement, the transfer's checks before any request,
// and the local account file.
#include "online/account.h"

#include <gtest/gtest.h>

#include "online/account_requests.h"
#include "online/countries.h"
#include "online/entry_rules.h"
#include "settings/options.h"

namespace tarvel::online {
namespace {

// Builds a game record with only the given counters set; every other field keeps TKexGame's
// default.
TKexGame Results(int kon, double rating, int konL = 0, int score = 0, int sessions = 0, int best = 0) {
  TKexGame g;
  g.Kon = kon;
  g.Rating = rating;
  g.KonL = konL;
  g.Score = score;
  g.Sessions = sessions;
  g.Best = best;
  return g;
}

// Worked example: 30 deals at 2.0 is, by k/30 + T/k, 30 points. The charge adds a game's 3 deals
// and rates them as if no points were held, 33/30 = 1.1, clearing KonL and Score. Settling with 0
// new points then gives 33/30 + 30/33 ≈ 2.00909, KonL 12 + 3 = 15, and Score the cycle total 40.
TEST(GlobalRating, TheWorkedExampleChargesThirtyPointsAndSettlesTheGame) {
  const TKexGame charged = AdvanceCharge(Results(30, 2.0, 12, 40));
  EXPECT_EQ(charged.Kon, 33);
  EXPECT_NEAR(charged.Rating, 1.1, 1e-12);
  EXPECT_EQ(charged.KonL, 0);
  EXPECT_EQ(charged.Score, 0);
  const auto settled = Settlement(charged, 12, 0, 40);
  ASSERT_TRUE(settled);
  EXPECT_EQ(settled->Kon, 33);
  EXPECT_NEAR(settled->Rating, 1.1 + 30.0 / 33.0, 1e-12);
  EXPECT_EQ(RequestReal(settled->Rating).substr(0, 7), "2.00909");
  EXPECT_EQ(settled->KonL, 15);
  EXPECT_EQ(settled->Score, 40);
}

TEST(GlobalRating, RatingStaysAtDealsOverThirtyPlusScoresOverDeals) {
  // Games scoring 12, -5 and 30 on a fresh account: k/30 + T/k after each settlement.
  TKexGame server;
  int konL = 0, total = 0;
  for (int p : {12, -5, 30}) {
    server = AdvanceCharge(server);
    total += p;
    server = *Settlement(server, konL, p, total);
    konL = server.KonL;
    EXPECT_NEAR(server.Rating, server.Kon / 30.0 + double(total) / server.Kon, 1e-9) << p;
  }
}

// The charge adds 3 deals to KonL. At 27 + 3 = 30 the cycle completes: KonL and Score go to zero,
// a session is added and Best keeps the larger of itself and b. At 24 + 3 and 0 + 3 the game stays
// inside the cycle, and Score takes b even when it is negative.
TEST(GlobalRating, CycleRules) {
  struct Case {
    int konL, best, b;
    int wantKonL, wantScore, wantSessions, wantBest;
  };
  const Case cases[] = {
      {27, 50, 80, 0, 0, 4, 80},    // the cycle completes with a better score
      {27, 90, 80, 0, 0, 4, 90},    // completes, the best stays
      {24, 50, 80, 27, 80, 3, 50},  // still inside the cycle
      {0, 50, -10, 3, -10, 3, 50},
  };
  for (const Case& c : cases) {
    const auto g = Settlement(AdvanceCharge(Results(60, 3.0, c.konL, 0, 3, c.best)), c.konL, 5, c.b);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->KonL, c.wantKonL) << c.konL;
    EXPECT_EQ(g->Score, c.wantScore) << c.konL;
    EXPECT_EQ(g->Sessions, c.wantSessions) << c.konL;
    EXPECT_EQ(g->Best, c.wantBest) << c.konL;
  }
  EXPECT_FALSE(Settlement(Results(0, 0), 0, 0, 0)) << "nothing charged: nothing to divide by";
}

// Near-zero values of either sign are written as a bare "0", while 1.1 keeps its digits.
TEST(GlobalRating, TinyRealsAreWrittenAsZero) {
  EXPECT_EQ(RequestReal(0.000009), "0");
  EXPECT_EQ(RequestReal(-0.000009), "0");
  EXPECT_EQ(RequestReal(1.1), "1.1");
}

// The check runs before any request. An amount above the second argument is NotEnough, zero or
// less is Empty, and an equal amount gives a false result, meaning no refusal.
TEST(Transfer, RefusedBeforeAnyRequest) {
  EXPECT_EQ(CheckTransfer(5, 3), TransferOutcome::NotEnough);
  EXPECT_EQ(CheckTransfer(0, 3), TransferOutcome::Empty);
  EXPECT_EQ(CheckTransfer(-2, 3), TransferOutcome::Empty);
  EXPECT_FALSE(CheckTransfer(3, 3));
}

// The enciphered password is upper-case hex that does not contain the plain text, and it reads
// back to the plain password. Refused files: a first line off by one letter or by case, a missing
// line, a PwC two digits short, empty text, and 5000 K's.
TEST(KexUserFile, RoundTripAndRefusals) {
  const std::string pwc = EncipherPassword("secret-12");
  EXPECT_EQ(pwc.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(pwc.find("secret"), std::string::npos);
  const auto file = ReadKexUserFile(WriteKexUserFile("Ivan_77", pwc));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Nick, "Ivan_77");
  EXPECT_EQ(file->Password, "secret-12");
  // Unix line ends are read as well.
  EXPECT_TRUE(ReadKexUserFile("Kex User File\nIvan_77\n" + pwc + "\n"));

  const std::string refused[] = {
      "Kex User Fil\r\nIvan_77\r\n" + pwc + "\r\n",  // a wrong first line
      "kex user file\r\nIvan_77\r\n" + pwc + "\r\n",
      "Kex User File\r\nIvan_77\r\n",                           // no PwC
      "Kex User File\r\n\r\n" + pwc + "\r\n",                   // no nick
      "Kex User File\r\nIvan_77\r\n" + pwc.substr(2) + "\r\n",  // a damaged PwC
      "",
      std::string(5000, 'K'),
  };
  for (const std::string& text : refused) EXPECT_FALSE(ReadKexUserFile(text)) << text;
}

}  // namespace
}  // namespace tarvel::online

namespace tarvel::online {
namespace {

// Each continent's list has its tabled length, and each index gives a code that validates and
// parses back to that index. Only index 0 lacks an ISO code, and one past the end gives "". Short
// names fit in 20 nick characters, with "_" for a space. Refused codes: continent 7, index 49 of a
// 49-entry list, and a code with no dash.
TEST(Countries, TheTableMatchesTheCodesTheOptionsAccept) {
  const std::size_t sizes[] = {49, 52, 36, 15, 24, 55};
  for (int c = 1; c <= kContinents; ++c) {
    const auto list = CountriesOf(c);
    EXPECT_EQ(list.size(), sizes[c - 1]) << c;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string code = CountryCodeOf(c, static_cast<int>(i));
      EXPECT_TRUE(IsValidCountryCode(code)) << code;
      const auto place = ParseCountryCode(code);
      ASSERT_TRUE(place) << code;
      EXPECT_EQ(place->Index, static_cast<int>(i));
      // The short name travels as one token of a reply and passes the server's country check.
      const std::string name = ShortName(list[i]);
      EXPECT_FALSE(name.empty()) << code;
      EXPECT_EQ(std::string_view(list[i].Iso).size(), i == 0 ? 0u : 2u) << code;
      EXPECT_LE(name.size(), 20u) << code;
      for (char ch : name) EXPECT_TRUE(NickCharacter(ch)) << code << " " << name;
    }
    EXPECT_EQ(CountryCodeOf(c, static_cast<int>(list.size())), "");
  }
  EXPECT_EQ(CountryCodeOf(2, 15), "2-015");
  EXPECT_STREQ(CountriesOf(2)[15].English, "India");
  EXPECT_EQ(ShortName(CountriesOf(1)[7]), "Bosnia_Herz.");
  EXPECT_EQ(ShortName(CountriesOf(4)[1]), "Argentina");
  EXPECT_EQ(ShortName(CountriesOf(3)[27]), "Puerto_Rico");
  EXPECT_FALSE(ParseCountryCode("7-001"));
  EXPECT_FALSE(ParseCountryCode("1-049"));
  EXPECT_FALSE(ParseCountryCode("1001"));
}

}  // namespace
}  // namespace tarvel::online
