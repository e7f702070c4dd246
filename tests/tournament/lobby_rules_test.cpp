// The lobby's rules as case tables.
#include "tournament/lobby_rules.h"

#include <gtest/gtest.h>

namespace tarvel::tournament {
namespace {

// Builds a seated client; the address defaults to one shared value, so tests that ignore it never
// differ by it.
online::KexClient Player(const std::string& nick, int score, const std::string& ip = "5.5.5.5") {
  online::KexClient c;
  c.Nick = nick;
  c.Score = score;
  c.IP = ip;
  return c;
}

TEST(TournamentLobby, SeatButtonsFollowTheOrderOfTakingAndTheOwnSeat) {
  online::TableRows tables;  // every seat free
  tables[2].Seats[1] = Player("Anna", 40);
  tables[3].Seats[1] = Player("Boris", 10);
  tables[3].Seats[2] = Player("Me", 0);
  tables[4].Seats[1] = Player("Clara", 0);
  tables[4].Seats[2] = Player("Denis", 0);
  tables[4].Seats[3] = Player("Egor", 0);
  tables[4].Seats[4] = Player("Me", 5);
  // Holds no seat.
  const LobbyState none{};
  // Fields are table, seat, link and nick, in the order the rows give them.
  const LobbyState atThreeTwo{3, 2, Link::Announced, "Me"};
  const LobbyState atFourFour{4, 4, Link::Announced, "Me"};
  const LobbyState dropped{0, 0, Link::None, "Me"};  // the seat list still holds "Me" at 3/2 and 4/4
  struct Case {
    const LobbyState* state;
    int table, seat;
    bool serverOn;
    SeatLook look;
    bool enabled;
  };
  const Case cases[] = {
      {&none, 1, 1, true, SeatLook::Take, true},  // empty tables: only seat 1 can be taken
      {&none, 1, 2, true, SeatLook::Free, false},
      {&none, 1, 4, true, SeatLook::Free, false},
      {&none, 2, 1, true, SeatLook::Occupied, false},  // seat 2 once seat 1 is taken
      {&none, 2, 2, true, SeatLook::Take, true},
      {&none, 2, 3, true, SeatLook::Free, false},
      {&atThreeTwo, 3, 2, true, SeatLook::LogOff, true},  // the own seat
      {&atThreeTwo, 3, 3, true, SeatLook::Take, false},   // no second seat
      {&atThreeTwo, 1, 1, true, SeatLook::Take, false},
      {&atFourFour, 4, 4, true, SeatLook::Occupied, false},  // no "Log off" at seat 4
      {&none, 1, 1, false, SeatLook::ServerOff, false},
      {&dropped, 3, 2, true, SeatLook::BackToTable, true},  // a seat the player holds at the server only
      {&dropped, 4, 4, true, SeatLook::BackToTable, true},
      {&dropped, 3, 1, true, SeatLook::Occupied, false},
      {&dropped, 1, 1, true, SeatLook::Take, false},  // no second seat while one waits for him
      {&dropped, 4, 4, false, SeatLook::ServerOff, false},
      {&atThreeTwo, 4, 4, true, SeatLook::Occupied, false},  // his other seat while he holds one
  };
  // Look and enabled state are checked apart, and a failure names the table and seat.
  for (const Case& c : cases) {
    const SeatButton b = SeatButtonFor(tables, c.table, c.seat, *c.state, c.serverOn);
    EXPECT_EQ(b.look, c.look) << c.table << "/" << c.seat;
    EXPECT_EQ(b.enabled, c.enabled) << c.table << "/" << c.seat;
  }
  // An occupied button carries that seat's nick and score for display.
  const SeatButton anna = SeatButtonFor(tables, 2, 1, none, true);
  EXPECT_EQ(anna.nick, "Anna");
  EXPECT_EQ(anna.score, 40);

  // Only the own seat, other than seat 4, leaves on a click; a seat 4 holder and a click on
  // another seat while holding one get Nothing.
  EXPECT_EQ(ClickOn(atThreeTwo, 3, 2), SeatClick::Leave);
  EXPECT_EQ(ClickOn(atFourFour, 4, 4), SeatClick::Nothing);
  EXPECT_EQ(ClickOn(atThreeTwo, 1, 1), SeatClick::Nothing);
  EXPECT_EQ(ClickOn(none, 1, 1), SeatClick::Take);
  // The other lobby buttons are disabled while a seat is held and the server is on.
  EXPECT_FALSE(LobbyButtonsEnabled(atThreeTwo, true));
  EXPECT_TRUE(LobbyButtonsEnabled(atThreeTwo, false));
  // The lobby cannot close while a seat is held.
  EXPECT_FALSE(CanCloseLobby(atThreeTwo));
  EXPECT_TRUE(CanCloseLobby(none));
}

TEST(TournamentLobby, LeavingAndErrorsClearLaterSeats) {
  struct Case {
    int seat;
    std::vector<int> afterLeave, afterError;
  };
  const Case cases[] = {
      {1, {2, 3}, {1, 2, 3, 4}},
      {2, {3}, {2, 3, 4}},
      {3, {}, {3, 4}},
  };
  // Leaving seat s clears the later seats up to 3 only; an error clears seat s itself and every
  // later seat up to 4.
  for (const Case& c : cases) {
    EXPECT_EQ(SeatsClearedAfterLeave(c.seat), c.afterLeave) << c.seat;
    EXPECT_EQ(SeatsClearedAfterError(c.seat), c.afterError) << c.seat;
  }
}

TEST(TournamentLobby, RefreshDropsASeatWhoseTableLostSeatOneOrWhoseServerIsOff) {
  online::TableRows tables;
  tables[3].Seats[1] = Player("Boris", 0);
  tables[3].Seats[2] = Player("Me", 0);
  LobbyState state{3, 2, Link::Announced, "Me"};
  // With seat 1 taken and the server on, the seat is kept and false is returned.
  EXPECT_FALSE(AfterRefresh(state, tables, true));
  EXPECT_TRUE(state.HoldsSeat());
  EXPECT_TRUE(AfterRefresh(state, tables, false));  // server off: the seat is given up on the service
  EXPECT_FALSE(state.HoldsSeat());
  state = {3, 2, Link::Announced, "Me"};
  // Once seat 1 is free, the seat is dropped and the link reset to None, yet false is returned.
  tables[3].Seats[1] = online::FreeSeat();
  EXPECT_FALSE(AfterRefresh(state, tables, true));
  EXPECT_FALSE(state.HoldsSeat());
  EXPECT_EQ(state.link, Link::None);
}

// Refused when an earlier seat holder has the same address, unless the third argument is the
// loopback address 127.0.0.1.
TEST(TournamentLobby, TheSameAddressIsRefusedExceptOnThisMachine) {
  const std::vector<online::KexClient> before = {Player("Anna", 0, "1.1.1.1"), Player("Boris", 0, "7.7.7.7")};
  EXPECT_TRUE(SameAddressRefused(before, "7.7.7.7", "10.0.0.5"));
  EXPECT_FALSE(SameAddressRefused(before, "7.7.7.7", "127.0.0.1"));
  EXPECT_FALSE(SameAddressRefused(before, "8.8.8.8", "10.0.0.5"));
  // A list holding only a free seat refuses nothing.
  EXPECT_FALSE(SameAddressRefused({online::FreeSeat()}, "X", "10.0.0.5"));
}

}  // namespace
}  // namespace tarvel::tournament
