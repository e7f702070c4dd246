/*
 * Tests the fixed-length text messages of the network game by building each one, parsing it back
 * and checking that the parsers refuse malformed input. Join requests, seat assignments,
 * player-joined and player-left notices, deals and chat lines are each covered. Each message has
 * one exact length. Names are cut or padded to four characters, and seat and count fields are
 * range-checked against each other.
 */
#include "lan/lan_messages.h"

#include <gtest/gtest.h>

#include "lan/seat_table.h"

namespace tarvel {
namespace {

TEST(JoinRequest, GameKindAndNameAsTheHostChecksThem) {
  // The kind is written as two digits, so 7 gives "07". The name fills exactly four characters:
  // "Al" is padded with two spaces and "Alexander" is cut to "Alex".
  EXPECT_EQ(JoinRequest(7, "Al"), "kex0725connect1Al  ");
  EXPECT_EQ(JoinRequest(16, "Alexander"), "kex1625connect1Alex");
  struct Case {
    const char* text;
    int hostKind;
    bool accepted;
  } cases[] = {
      {"kex0725connect1Al  ", 7, true},  {"kex0725connect1Al  ", 17, false},
      {"kex1725connect1Al  ", 17, true}, {"kez0725connect1Al  ", 7, false},
      {"kex0726connect1Al  ", 7, false}, {"kex0725connect2Al  ", 7, false},
      {"kex0725connect1Al ", 7, false},  {"kex0725connect1Al   ", 7, false},
  };
  // Each refused case changes one part of the 19-character request: the kind against the host's, a
  // prefix letter, the digits after the kind, the digit after "connect", or a name one character
  // short or long.
  for (const Case& c : cases) {
    const auto name = ParseJoinRequest(c.text, c.hostKind);
    EXPECT_EQ(name.has_value(), c.accepted) << c.text << " host " << c.hostKind;
    if (name) {
      EXPECT_EQ(name->size(), 4u);
    }
  }
}

TEST(SeatMessages, FixedLengthsAndNamesInSeatOrder) {
  SeatNames names;
  names[1] = "Al";
  names[2] = "Boris";
  names[3] = std::string(kComputerName);
  names[4] = "";
  // The assigned seat's digit follows "connect2+", then four four-character names for seats 1 to
  // 4. An empty name becomes four spaces, so the message is 9 + 1 + 16 = 26 characters.
  const std::string assign = SeatAssignment(2, names);
  EXPECT_EQ(assign, "connect2+2Al  BoriPC      ");
  EXPECT_EQ(assign.size(), 26u);
  EXPECT_EQ(assign.substr(10, 4), "Al  ");  // seat 1's name at characters 11-14
  // Three clients are written as "connect4+" with no seat digit, giving 9 + 16 = 25 characters.
  // The parser restores the count 3.
  const std::string joined = PlayerJoined(3, names);
  EXPECT_EQ(joined.substr(0, 9), "connect4+");
  EXPECT_EQ(joined.size(), 25u);
  EXPECT_EQ(joined.substr(9, 4), "Al  ");  // characters 10-13

  const auto a = ParseSeatMessage(assign);
  ASSERT_TRUE(a && a->assignment);
  EXPECT_EQ(a->seat, 2);
  EXPECT_EQ(a->names[2], "Bori");
  const auto j = ParseSeatMessage(joined);
  ASSERT_TRUE(j && !j->assignment);
  EXPECT_EQ(j->clients, 3);
  // Only "3" and "4" name a later seat; any other digit leaves seat 2.
  EXPECT_EQ(ParseSeatMessage("connect2+9" + assign.substr(10))->seat, 2);
  EXPECT_EQ(ParseSeatMessage("connect2+4" + assign.substr(10))->seat, 4);
  // Cutting the assignment to 25 characters while it keeps its "connect2+" prefix makes it fit
  // neither form.
  EXPECT_FALSE(ParseSeatMessage(assign.substr(0, 25)));
  EXPECT_FALSE(ParseSeatMessage("connect5+" + joined.substr(9)));
}

TEST(SeatMessages, APlayerWhoLeftTheLobbyIsNamedWithTheSeatsAsTheyAreNow) {
  SeatNames names;
  names[1] = "Al";
  names[2] = "Cyril";
  names[3] = names[4] = std::string(kComputerName);
  // After "connect0+" come the leaver's seat and the number of clients left, then the names: 11 +
  // 16 = 27 characters.
  const std::string left = PlayerLeft(2, 1, names);
  EXPECT_EQ(left, "connect0+21Al  CyriPC  PC  ");
  const auto l = ParsePlayerLeft(left);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->seat, 2);
  EXPECT_EQ(l->clients, 1);
  EXPECT_EQ(l->names[2], "Cyri");
  // Seat 1 is the host, who never leaves a lobby; a seat past those that were taken never left one.
  for (const char* bad :
       {"connect0+11Al  CyriPC  PC  ", "connect0+50Al  CyriPC  PC  ", "connect0+40Al  CyriPC  PC  ",
        "connect0+23Al  CyriPC  PC  ", "connect0+21Al  CyriPC  PC ", "connect2+21Al  CyriPC  PC  "})
    EXPECT_FALSE(ParsePlayerLeft(bad)) << bad;
  // Seat 4 leaving with two clients left is accepted: the leaver and the two others fill seats 2
  // to 4.
  EXPECT_TRUE(ParsePlayerLeft("connect0+42Al  CyriPC  PC  "));
}

// The game has no view or computer player. A given seed always yields the same dealt state.
GameState DealtState(std::uint64_t seed) {
  Game g(nullptr, nullptr, nullptr, seed);
  NewDeal(g, false);
  return g.st;
}

TEST(DealMessage, CarriesTheDeckRanksAndSwitches) {
  const GameState st = DealtState(11);
  RuleSwitches rules;
  rules.OptFirstMove = 3;
  rules.OptFirstDiscardFive = false;
  const std::string m = DealMessage(st, rules);
  // The layout is 111 characters. For p = 1 to 36, index 72 + p holds a card's rank digit, index
  // 109 holds the first-move digit and index 110 holds the discard switch.
  ASSERT_EQ(m.size(), 111u);
  EXPECT_EQ(m.substr(109), "3\xCB");  // "3Л"
  rules.OptFirstMove = 1;
  rules.OptFirstDiscardFive = true;
  EXPECT_EQ(DealMessage(st, rules).substr(109), "1\xC8");  // "1И"
  for (int p = 1; p <= 36; ++p) EXPECT_EQ(m[72 + p], '0' + st.KolodaJ[p]);
}

TEST(DealMessage, EveryClientHoldsTheHandsOfTheHostsSeats) {
  Game host(nullptr, nullptr, nullptr, 5);
  NewDeal(host, false);
  const std::string m = DealMessage(host.st, host.rules);
  // Each client seat parses the host's deal. PositionOf converts a seat to a position on a given
  // table, so the host's hand at hp must reappear at cp. The first mover must also map to the same
  // seat.
  for (int own = 2; own <= 4; ++own) {
    const auto d = ParseDeal(m, own);
    ASSERT_TRUE(d);
    Game client(nullptr, nullptr);
    client.kind = GameKind::Network;
    client.ownNumber = own;
    NewDeal(client, false, &d->cards);
    for (int seat = 1; seat <= 4; ++seat) {
      const int hp = PositionOf(1, seat), cp = PositionOf(own, seat);
      ASSERT_EQ(client.st.KolCards[cp], 6);
      for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(client.st.CardsI[cp][k], host.st.CardsI[hp][k]) << own << " " << seat;
    }
    EXPECT_EQ(SeatAt(own, client.st.FirstHod), SeatAt(1, host.st.FirstHod));
  }
}

TEST(DealMessage, BrokenDealsAreRefused) {
  const std::string m = DealMessage(DealtState(3), RuleSwitches{});
  ASSERT_TRUE(ParseDeal(m, 2));
  // These cases copy a card and its rank over another, change a rank, corrupt the switch, set the
  // first move to 4, replace a card, and make the message one character short or long.
  std::string duplicate = m;
  duplicate[3] = m[1];
  duplicate[4] = m[2];
  duplicate[74] = m[73];
  std::string rank = m;
  rank[73] = rank[73] == '9' ? '1' : static_cast<char>(rank[73] + 1);
  std::string flag = m;
  flag[110] = 'X';
  std::string first = m;
  first[109] = '4';
  std::string noCard = m;
  noCard[1] = '#';
  for (const std::string& bad : {duplicate, rank, flag, first, noCard, m.substr(0, 110), m + "x"})
    EXPECT_FALSE(ParseDeal(bad, 2));
  EXPECT_FALSE(ParseDeal(m, 5));
}

TEST(ChatMessage, LineEndsWithCrLfAndRoundTrips) {
  // Line ends and other control characters cannot stand in a chat line: each becomes "?".
  EXPECT_EQ(ChatMessage(3, "hi\r\nall\t"), "s3hi??all?\r\n");
  const auto line = ParseChat(ChatMessage(4, "\xCF\xF0\xE8\xE2\xE5\xF2"));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->seat, 4);
  EXPECT_EQ(line->text, "\xCF\xF0\xE8\xE2\xE5\xF2");
  // An empty text is accepted. Seat 5, a wrong first letter, or a text longer than kMaxChatText is
  // refused.
  EXPECT_TRUE(ParseChat("s2"));
  EXPECT_FALSE(ParseChat("s5hello"));
  EXPECT_FALSE(ParseChat("x1hello"));
  EXPECT_FALSE(ParseChat("s1" + std::string(kMaxChatText + 1, 'a')));
}

}  // namespace
}  // namespace tarvel
