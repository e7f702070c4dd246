// The game server of one table in memory: four scripted clients, an injected clock, forged frames.
#include "tournament/table_referee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "lan/rejoin_token.h"
#include "tests/lan/lan_fixtures.h"
#include "tests/tournament/table_client.h"

namespace tarvel::tournament {
namespace {

using testing::TableClient;

class Table : public ::testing::Test {
 protected:
  void SetUp() override {
    referee.events.seatHolder = [this](int seat, const std::string& address) -> std::optional<std::string> {
      if (address != kAddress || !holders.count(seat)) return std::nullopt;
      return holders[seat];
    };
    referee.events.clearSeats = [this](int from) { cleared.push_back(from); };
    referee.events.gameFinished = [this](const GameRecord& r) { records.push_back(r); };
    referee.events.log = [this](const std::string& line) { log += line + "\n"; };
  }

  // A player takes his seat; one who had it before comes back with the key his last connection got.
  ConnId Join(int seat) {
    const ConnId c = referee.Opened(kAddress, now);
    conn[seat] = c;
    std::string key = clients[seat] ? clients[seat]->link.Key() : std::string();
    clients[seat] = std::make_unique<TableClient>(seat, 9, std::move(key));
    referee.Received(c, clients[seat]->Connected(), now);
    Pump();
    return c;
  }
  void SeatAll() {
    for (int s = 1; s <= 4; ++s) Join(s);
  }
  // Hands every client what the referee wrote for it; a closed connection gets its last bytes.
  void Pump() {
    for (const TableReferee::Closing& c : referee.TakeClosing()) {
      gone.push_back(c.conn);
      for (int s = 1; s <= 4; ++s)
        if (conn[s] == c.conn && clients[s]) {
          clients[s]->Feed(c.lastOutput);
          closed[s] = true;
        }
    }
    for (int s = 1; s <= 4; ++s)
      if (clients[s] && !closed[s]) clients[s]->Feed(referee.TakeOutput(conn[s]));
  }
  void Send(int seat, const std::string& frame) {
    referee.Received(conn[seat], frame, now);
    Pump();
  }
  int Acting() {
    for (int s = 1; s <= 4; ++s)
      if (clients[s]->MyTurn()) return s;
    return 0;
  }
  // Plays until the deal is over; every step takes a second of the clock.
  void PlayToEnd() {
    for (int step = 0; step < 3000 && !clients[1]->game.st.DealOver; ++step) {
      const int s = Acting();
      ASSERT_NE(s, 0) << "nobody acts at step " << step << "\n" << log;
      now += 1000;
      for (const std::string& f : clients[s]->Act()) referee.Received(conn[s], f, now);
      Pump();
      referee.Tick(now);
      Pump();
    }
    ASSERT_TRUE(clients[1]->game.st.DealOver);
  }
  std::size_t Received(int seat) const { return clients[seat]->received.size(); }

  static constexpr const char* kAddress = "10.0.0.1";
  RefereeLimits limits;
  TableReferee referee{3, limits, 77};
  std::map<int, std::string> holders{{1, "Anna"}, {2, "Boris"}, {3, "Vera"}, {4, "Gleb"}};
  std::array<ConnId, 5> conn{};
  std::array<std::unique_ptr<TableClient>, 5> clients;
  std::array<bool, 5> closed{};
  std::vector<ConnId> gone;  // every connection closed, in order
  std::vector<GameRecord> records;
  std::vector<int> cleared;
  std::string log;
  std::int64_t now = 1000;
};

TEST_F(Table, AFullDealEndsWithTheTablesOwnResultWhateverSeatOneClaims) {
  SeatAll();
  for (int s = 1; s <= 4; ++s) ASSERT_TRUE(clients[s]->dealt()) << s;
  EXPECT_EQ(referee.Phase(), TablePhase::Playing);
  PlayToEnd();
  for (int s = 1; s <= 4; ++s) {
    EXPECT_EQ(clients[s]->refused(), 0) << s;
    EXPECT_EQ(testing::Difference(clients[1]->game.st, 1, clients[s]->game.st, s), "") << s;
    EXPECT_EQ(testing::Difference(clients[s]->game.st, s, referee.View(s)->st, s), "") << s;
  }
  EXPECT_EQ(referee.DroppedMoves(), 0) << log;
  ASSERT_EQ(records.size(), 1u);
  const int score = clients[1]->link.TeamOneScore();
  EXPECT_EQ(records[0].teamOneScore, score);
  EXPECT_EQ(records[0].ending, Ending::Played);
  EXPECT_EQ(records[0].nicks[3], "Vera");
  EXPECT_EQ(referee.ClockSeat(), 1);  // seat 1 now has to send the result

  // Seat 1's "Exit to menu" would send the result it saw.
  clients[1]->link.ExitToMenu();
  EXPECT_EQ(clients[1]->link.TakeOutput(), ResultFrame(score, 1));
  // Seat 1 claims a win its team did not make: the frame ends the game, the table's result stands.
  Send(1, ResultFrame(score == 10 ? -10 : 10, 1));
  EXPECT_NE(log.find("stands"), std::string::npos);
  ASSERT_EQ(records.size(), 1u);
  for (int s = 2; s <= 4; ++s) EXPECT_TRUE(clients[s]->ended && closed[s]) << s;
  EXPECT_EQ(cleared, std::vector<int>{1});
  EXPECT_EQ(referee.Phase(), TablePhase::Gathering);
  EXPECT_EQ(referee.Connections(), 0u);
}

// A player whom the rules leave no card to throw in is not waited for: his step timer's tick gives his
// pass, and the server and every table take it as his move.
TEST_F(Table, TheTickPassesForAPlayerWithNothingToThrowIn) {
  SeatAll();
  int forced = 0;
  for (int step = 0; step < 3000 && !clients[1]->game.st.DealOver; ++step) {
    const int s = Acting();
    ASSERT_NE(s, 0) << "nobody acts at step " << step << "\n" << log;
    // The ticks of those who do not act move nothing.
    for (int t = 1; t <= 4; ++t) {
      if (t == s) continue;
      EXPECT_FALSE(Tick(clients[t]->game));
      EXPECT_EQ(clients[t]->link.OutputSize(), 0u) << "seat " << t << " moved out of turn";
    }
    Game& g = clients[s]->game;
    now += 1000;
    if (g.st.StartPhase == 2 && UserCanOnlyPass(g.st)) {
      ASSERT_TRUE(Tick(g));
      ++forced;
      const std::string out = clients[s]->link.TakeOutput();
      ASSERT_FALSE(out.empty()) << "the pass was not sent";
      referee.Received(conn[s], out, now);
      Pump();
      for (int t = 1; t <= 4; ++t)
        ASSERT_EQ(testing::Difference(clients[t]->game.st, t, referee.View(t)->st, t), "") << t;
    } else {
      for (const std::string& f : clients[s]->Act()) referee.Received(conn[s], f, now);
      Pump();
    }
  }
  ASSERT_TRUE(clients[1]->game.st.DealOver);
  EXPECT_GT(forced, 0) << "the deal left no player only the pass";
  EXPECT_EQ(referee.DroppedMoves(), 0) << log;
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(clients[s]->refused(), 0) << s;
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ending, Ending::Played);
}

TEST_F(Table, ForgedAndIllegalMovesAreDroppedAndNeverReachTheOthers) {
  SeatAll();
  // A few real steps first, so that the bout is under way.
  for (int k = 0; k < 3; ++k) {
    const int s = Acting();
    for (const std::string& f : clients[s]->Act()) Send(s, f);
  }
  const int acting = Acting();
  ASSERT_NE(acting, 0);
  const int other = acting % 4 + 1;
  // The acting seat makes its move; before its frames go out, forgeries of them do.
  const std::vector<std::string> real = clients[acting]->Act();
  ASSERT_EQ(real.size(), 3u);
  const std::string block = real[0].substr(0, 22);
  const int target = block[21] - '0';

  std::vector<std::string> forged;
  std::string otherSeat = block;  // the same move, as if another seat made it
  otherSeat[1] = static_cast<char>('0' + other);
  if (other != target) forged.push_back(MoveFrame(otherSeat, other));
  forged.push_back(MoveFrame(block, other));  // signed by a seat the move is not from
  std::string toSelf = block;                 // addressed to its own seat
  toSelf[21] = static_cast<char>('0' + acting);
  forged.push_back(MoveFrame(toSelf, acting));
  std::string strangeCard = block;  // a card from slot 29, which no hand holds this early
  strangeCard.replace(9, 9, "iiiiiiiii");
  strangeCard.replace(9 + (PositionOf(target, acting) - 1) * 3, 3, "129");
  forged.push_back(MoveFrame(strangeCard, acting));
  std::string wrongPhase = block;  // the move made, announcing a bout phase it does not lead to
  wrongPhase.replace(19, 2, "99");
  forged.push_back(MoveFrame(wrongPhase, acting));

  std::array<std::size_t, 5> before{};
  for (int s = 1; s <= 4; ++s) before[s] = Received(s);
  const int dropped = referee.DroppedMoves();
  for (const std::string& f : forged) Send(f.back() - '0', f);
  for (int s = 1; s <= 4; ++s)
    EXPECT_EQ(Received(s), before[s]) << "seat " << s << " got a forged move\n" << log;
  EXPECT_EQ(referee.DroppedMoves(), dropped + static_cast<int>(forged.size())) << log;
  EXPECT_EQ(referee.Phase(), TablePhase::Playing);

  // The honest move still goes through, once for each other seat.
  for (const std::string& f : real) Send(acting, f);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(Received(s), before[s] + (s == acting ? 0 : 1)) << s;
  for (int s = 1; s <= 4; ++s)
    EXPECT_EQ(testing::Difference(clients[1]->game.st, 1, clients[s]->game.st, s), "") << s;
}

TEST_F(Table, ASilentSeatIsTimedOutByTheServersOwnClock) {
  SeatAll();
  const int silent = referee.ClockSeat();
  ASSERT_EQ(silent, Acting());
  now += limits.moveMs;  // within the clock and its grace: nothing happens
  referee.Tick(now);
  Pump();
  EXPECT_EQ(referee.Phase(), TablePhase::Playing);
  now += limits.graceMs + 1;
  referee.Tick(now);
  Pump();
  for (int s = 1; s <= 4; ++s) {
    EXPECT_TRUE(closed[s]) << s;
    if (s != silent) {
      EXPECT_EQ(clients[s]->timedOutSeat, silent) << s;
    }
  }
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ending, Ending::TimedOut);
  EXPECT_EQ(records[0].seat, silent);
  EXPECT_EQ(records[0].teamOneScore, silent <= 2 ? -10 : 10);
  EXPECT_EQ(cleared, std::vector<int>{1});
}

TEST_F(Table, LeavingEndsTheDealForTheOthersAndBeforeTheDealFreesLaterSeats) {
  // Before the deal: seat 2 gives up; seat 3 behind it must take its seat anew.
  Join(1);
  Join(2);
  Join(3);
  Send(2, LeaveFrame(2));
  EXPECT_EQ(cleared, std::vector<int>{2});
  EXPECT_TRUE(closed[2] && closed[3]);
  EXPECT_FALSE(closed[1]);
  EXPECT_TRUE(records.empty());

  closed = {};
  cleared.clear();
  Join(2);
  Join(3);
  Join(4);
  ASSERT_TRUE(clients[4]->dealt());
  // During the deal: seat 3 leaves ("Exit"); the others see "a" for seat 3 and its team forfeits.
  Send(3, LeaveFrame(3));
  for (int s : {1, 2, 4}) {
    EXPECT_EQ(clients[s]->leftSeat, 3) << s;
    EXPECT_TRUE(closed[s]) << s;
  }
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ending, Ending::Left);
  EXPECT_EQ(records[0].teamOneScore, 10);
  EXPECT_EQ(cleared, std::vector<int>{1});
}

// Every view the table keeps against the game of each client that is there.
void ExpectSameViews(const TableReferee& referee, const std::array<std::unique_ptr<TableClient>, 5>& clients,
                     const std::array<bool, 5>& present, const std::string& when) {
  for (int s = 1; s <= 4; ++s) {
    if (present[s]) {
      EXPECT_EQ(testing::Difference(clients[s]->game.st, s, referee.View(s)->st, s), "") << s << " " << when;
    }
  }
}

TEST_F(Table, ASeatThatDropsAtAnyStepComesBackToTheSameGameAndTheDealEndsAsIfNothingHappened) {
  SeatAll();
  std::array<bool, 5> present{false, true, true, true, true};
  std::set<int> phases;  // the bout phases the drops fell into
  int step = 0;
  for (; step < 3000 && !clients[1]->game.st.DealOver; ++step) {
    const std::string when = "at step " + std::to_string(step);
    // A seat in turn loses its connection: the others are told it is reconnecting.
    const int away = step % 4 + 1;
    phases.insert(referee.View(away)->st.Step);
    referee.Closed(conn[away], now);
    present[away] = false;
    Pump();
    ASSERT_TRUE(referee.Away(away)) << when;
    for (int s = 1; s <= 4; ++s) {
      if (s != away) {
        EXPECT_TRUE(clients[s]->link.Away(away)) << s << " " << when;
      }
    }
    const auto act = [&] {
      const int s = Acting();
      ASSERT_NE(s, 0) << "nobody acts " << when << "\n" << log;
      now += 500;
      for (const std::string& f : clients[s]->Act()) referee.Received(conn[s], f, now);
      Pump();
      ExpectSameViews(referee, clients, present, when);
    };
    // A seat that need not wait for it plays on.
    if (clients[1 + away % 4]->ActingSeat() != away) act();
    if (clients[1]->game.st.DealOver) break;
    // The same player comes back with a fresh game and gets the deal and every step so far.
    const std::size_t before = clients[away % 4 + 1]->received.size();
    closed[away] = false;
    Join(away);
    present[away] = true;
    ASSERT_TRUE(clients[away]->dealt()) << when;
    EXPECT_FALSE(referee.Away(away)) << when;
    EXPECT_GT(clients[away % 4 + 1]->received.size(), before) << when;
    EXPECT_FALSE(clients[away % 4 + 1]->link.Away(away)) << when;
    ExpectSameViews(referee, clients, present, when);
    if (!clients[1]->game.st.DealOver) act();
  }
  ASSERT_TRUE(clients[1]->game.st.DealOver) << log;
  EXPECT_GE(phases.size(), 4u);
  EXPECT_EQ(referee.DroppedMoves(), 0) << log;
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ending, Ending::Played);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(clients[s]->refused(), 0) << s;
}

TEST_F(Table, AHeldSeatIsTakenBackOnlyByItsOwnPlayer) {
  SeatAll();
  referee.Closed(conn[2], now);
  Pump();
  ASSERT_TRUE(referee.Away(2));
  // A stranger from another address, and one the seat list gives the seat to now, are both refused.
  const ConnId stranger = referee.Opened("10.9.9.9", now);
  referee.Received(stranger, AnnounceFrame(2), now);
  holders[2] = "Mallory";
  const ConnId impostor = referee.Opened(kAddress, now);
  referee.Received(impostor, AnnounceFrame(2), now);
  for (ConnId c : {stranger, impostor}) EXPECT_EQ(referee.TakeOutput(c), "") << c;
  std::vector<ConnId> shut;
  for (const TableReferee::Closing& c : referee.TakeClosing()) shut.push_back(c.conn);
  EXPECT_EQ(shut, (std::vector<ConnId>{stranger, impostor}));
  EXPECT_TRUE(referee.Away(2));
  EXPECT_TRUE(records.empty());

  // Its player comes back while his first connection still looks open to the server (it died
  // silently): the new connection takes the seat and the old one is closed.
  holders[2] = "Boris";
  Join(2);
  const ConnId first = conn[3];
  Join(3);
  ASSERT_TRUE(clients[3]->dealt());
  EXPECT_NE(std::find(gone.begin(), gone.end(), first), gone.end());
  EXPECT_FALSE(referee.Away(2));
  EXPECT_FALSE(referee.Away(3));
  PlayToEnd();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ending, Ending::Played);
}

// Anyone behind the seat's address who knows the nick passes the seat list's check: only the key the
// server gave the seat's own connection opens it. Whatever else follows the announce frame is refused
// with one line in the log and closed, the game goes on with the seat held, and its player still comes
// back with his key afterwards.
TEST_F(Table, AHeldSeatOpensOnlyWithTheKeyItsOwnConnectionWasGiven) {
  SeatAll();
  std::set<std::string> keys;
  for (int s = 1; s <= 4; ++s) {
    const std::string key = clients[s]->link.Key();
    EXPECT_TRUE(IsToken(key)) << s;
    EXPECT_EQ(clients[s]->received.front(), KeyFrame(key, s)) << "the key comes before the deal";
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 4u);
  referee.Closed(conn[2], now);
  Pump();
  ASSERT_TRUE(referee.Away(2));
  const std::string key = clients[2]->link.Key();
  std::string wrong = key;
  wrong.back() = wrong.back() == '0' ? '1' : '0';
  std::string lower = key;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  struct Case {
    const char* what;
    std::string after;  // what follows the announce frame of seat 2 from the seat's address
  };
  const Case cases[] = {
      {"no key at all", ""},
      {"another frame instead", ChatFrame("it is me", 2)},
      {"the announce again", AnnounceFrame(2)},
      {"a wrong key", UnlockFrame(wrong, 2)},
      {"seat 3's key", UnlockFrame(clients[3]->link.Key(), 2)},
      {"the key signed by seat 3", UnlockFrame(key, 3)},
      {"the key in lower case", Frame("unlock" + lower, 2)},
      {"the key cut short", Frame("unlock" + key.substr(1), 2)},
  };
  for (const Case& c : cases) {
    log.clear();
    const ConnId impostor = referee.Opened(kAddress, now);
    referee.Received(impostor, AnnounceFrame(2) + c.after, now);
    // Said nothing more: the announce deadline closes it.
    if (c.after.empty()) {
      now += limits.joinDeadlineMs + 1;
      referee.Tick(now);
    }
    Pump();
    EXPECT_NE(std::find(gone.begin(), gone.end(), impostor), gone.end()) << c.what;
    EXPECT_EQ(referee.TakeOutput(impostor), "") << c.what;
    EXPECT_TRUE(referee.Away(2)) << c.what;
    EXPECT_TRUE(clients[1]->link.Away(2)) << c.what;
    EXPECT_EQ(referee.Phase(), TablePhase::Playing) << c.what;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what << "\n" << log;
  }
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(cleared.empty());

  Join(2);
  ASSERT_TRUE(clients[2]->dealt()) << log;
  EXPECT_FALSE(referee.Away(2));
  EXPECT_FALSE(clients[1]->link.Away(2));
  PlayToEnd();
  for (int s = 1; s <= 4; ++s)
    EXPECT_EQ(testing::Difference(clients[1]->game.st, 1, clients[s]->game.st, s), "") << s;
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ending, Ending::Played);
}

TEST_F(Table, ASeatWhoseClockRunsOutWhileAwayLosesForItsTeam) {
  SeatAll();
  const int silent = referee.ClockSeat();
  referee.Closed(conn[silent], now);
  Pump();
  now += limits.moveMs + limits.graceMs + 1;
  referee.Tick(now);
  Pump();
  for (int s = 1; s <= 4; ++s) {
    if (s != silent) {
      EXPECT_EQ(clients[s]->timedOutSeat, silent) << s;
    }
  }
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ending, Ending::TimedOut);
  EXPECT_EQ(records[0].seat, silent);
  EXPECT_EQ(records[0].teamOneScore, silent <= 2 ? -10 : 10);
  // Too late: the game is over, and coming back brings no deal.
  Join(silent);
  EXPECT_FALSE(clients[silent]->dealt());
}

TEST_F(Table, DropsBeforeAndAfterTheDealEndAsTheyAlwaysDid) {
  // Before the deal: seat 2's drop frees it and the seats behind it.
  Join(1);
  Join(2);
  Join(3);
  referee.Closed(conn[2], now);
  Pump();
  EXPECT_EQ(cleared, std::vector<int>{2});
  EXPECT_TRUE(closed[3]);
  EXPECT_FALSE(referee.Away(2));

  // After the deal, while seat 1's result is due: another seat's drop changes nothing, seat 1's ends the
  // game with the result the table already counted.
  closed = {};
  cleared.clear();
  Join(2);
  Join(3);
  Join(4);
  PlayToEnd();
  ASSERT_EQ(referee.Phase(), TablePhase::AfterDeal);
  referee.Closed(conn[3], now);
  Pump();
  EXPECT_FALSE(referee.Away(3));
  EXPECT_EQ(referee.Phase(), TablePhase::AfterDeal);
  referee.Closed(conn[1], now);
  Pump();
  EXPECT_EQ(referee.Phase(), TablePhase::Gathering);
  EXPECT_TRUE(clients[2]->ended && clients[4]->ended);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ending, Ending::Played);
}

TEST_F(Table, TheClockOfTheSeatThatComesBackRunsOnFromWhereItWas) {
  SeatAll();
  const int acting = referee.ClockSeat();
  referee.Closed(conn[acting], now);
  Pump();
  now += 10000;
  referee.Tick(now);
  Join(acting);
  ASSERT_TRUE(clients[acting]->dealt());
  EXPECT_EQ(clients[acting]->link.ClockPosition(), kUserSeat);
  EXPECT_EQ(clients[acting]->link.ClockSeconds(), kMoveSeconds - 10);
}

TEST_F(Table, HostileConnectionsAreClosed) {
  // Garbage before the announce frame, a seat the address does not hold, a seat held twice.
  const ConnId garbage = referee.Opened(kAddress, now);
  referee.Received(garbage, std::string(50, 'z'), now);
  const ConnId stranger = referee.Opened("6.6.6.6", now);
  referee.Received(stranger, AnnounceFrame(1), now);
  std::vector<ConnId> closedIds;
  for (const auto& c : referee.TakeClosing()) closedIds.push_back(c.conn);
  Join(1);
  const ConnId twin = referee.Opened(kAddress, now);
  referee.Received(twin, AnnounceFrame(1), now);
  for (const auto& c : referee.TakeClosing()) closedIds.push_back(c.conn);
  EXPECT_EQ(closedIds, (std::vector<ConnId>{garbage, stranger, twin}));
  EXPECT_EQ(referee.Connections(), 1u);

  // The seat list gives seat 1 to another player: his announce replaces the stale connection.
  holders[1] = "Zoe";
  const ConnId zoe = referee.Opened(kAddress, now);
  referee.Received(zoe, AnnounceFrame(1), now);
  const auto replaced = referee.TakeClosing();
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].conn, conn[1]);
  conn[1] = zoe;

  // A connection that never announces is closed after the deadline; too many waiting from one address
  // are refused (its announced seat does not count against it).
  const ConnId idle = referee.Opened(kAddress, now);
  referee.Tick(now + limits.joinDeadlineMs + 1);
  const auto late = referee.TakeClosing();
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].conn, idle);
  for (std::size_t k = 0; k < limits.connectionsPerAddress; ++k)
    EXPECT_NE(referee.Opened(kAddress, now), kNoConnection);
  EXPECT_EQ(referee.Waiting(kAddress), limits.connectionsPerAddress);
  EXPECT_EQ(referee.Opened(kAddress, now), kNoConnection);
  EXPECT_NE(referee.Opened("10.0.0.2", now), kNoConnection);

  // Frames signed by another seat, and a flood of them, end with the connection closed.
  for (int k = 0; k <= limits.badFramesAllowed; ++k) referee.Received(conn[1], ChatFrame("x", 2), now);
  bool gone = false;
  for (const auto& c : referee.TakeClosing()) gone |= c.conn == conn[1];
  EXPECT_TRUE(gone);
}

// Strangers that open connections and say nothing crowd the table: every seat's holder still gets in,
// each evicting the oldest silent connection, and an announced seat is never evicted.
TEST_F(Table, SeatHoldersGetInAtATableCrowdedBySilentStrangers) {
  std::vector<ConnId> strangers;
  const auto crowd = [&](std::size_t until) {
    while (referee.Connections() < until) {
      const std::string address = "6.6.6." + std::to_string(strangers.size() % 4);
      strangers.push_back(referee.Opened(address, now));
      ASSERT_NE(strangers.back(), kNoConnection);
    }
  };
  const auto closedNow = [&] {
    Pump();
    return std::exchange(gone, {});
  };
  crowd(limits.maxConnections);
  // Seat 1's holder comes over the bound; his announce makes room by the oldest stranger.
  Join(1);
  EXPECT_FALSE(closed[1]);
  EXPECT_EQ(closedNow(), std::vector<ConnId>{strangers[0]});
  EXPECT_EQ(referee.Connections(), limits.maxConnections);

  // A stranger over the bound who claims a seat that is not his makes no room: he alone goes.
  const ConnId liar = referee.Opened("6.6.6.9", now);
  referee.Received(liar, AnnounceFrame(2), now);
  EXPECT_EQ(closedNow(), std::vector<ConnId>{liar});

  // At twice the bound every newcomer evicts the oldest silent connection, never seat 1.
  crowd(2 * limits.maxConnections);
  EXPECT_TRUE(closedNow().empty());
  const ConnId newcomer = referee.Opened("6.6.6.8", now);
  EXPECT_NE(newcomer, kNoConnection);
  EXPECT_EQ(closedNow(), std::vector<ConnId>{strangers[1]});

  // The three other holders come in through the crowd; the deal follows.
  for (int s = 2; s <= 4; ++s) Join(s);
  for (int s = 1; s <= 4; ++s) EXPECT_TRUE(clients[s]->dealt() && !closed[s]) << s << "\n" << log;
  EXPECT_EQ(referee.Phase(), TablePhase::Playing);
  EXPECT_EQ(referee.Connections(), limits.maxConnections);
}

// Chat lines beyond the rate are dropped; a seat that keeps on flooding is cut off as if it left, and its
// team loses the deal.
TEST_F(Table, AChatFlooderIsDisconnectedAndItsTeamLoses) {
  SeatAll();
  const auto lines = [&](int seat) {
    return static_cast<int>(std::count_if(clients[seat]->chat.begin(), clients[seat]->chat.end(),
                                          [](const std::string& l) { return l[0] == '3'; }));
  };
  // A burst of twice the rate: the first lines reach the others, the rest are dropped.
  for (int k = 0; k < 2 * limits.chatLinesPerWindow; ++k) Send(3, ChatFrame("hi", 3));
  EXPECT_EQ(lines(1), limits.chatLinesPerWindow);
  EXPECT_FALSE(closed[3]);
  // Once the window lets a line through again, the count of dropped lines starts over.
  now += limits.chatWindowMs + 1;
  for (int k = 0; k < 2 * limits.chatLinesPerWindow; ++k) Send(3, ChatFrame("hi", 3));
  EXPECT_EQ(lines(1), 2 * limits.chatLinesPerWindow);
  EXPECT_FALSE(closed[3]);
  EXPECT_TRUE(records.empty());

  // A flood in one read: cut off at the first line past the allowance, the rest never handled.
  std::string flood;
  for (int k = 0; k < 20000; ++k) flood += ChatFrame("flood", 3);
  Send(3, flood);
  for (int s : {1, 2, 4}) {
    EXPECT_EQ(clients[s]->leftSeat, 3) << s;
    EXPECT_TRUE(closed[s]) << s;
    EXPECT_EQ(lines(s), 2 * limits.chatLinesPerWindow) << s;
  }
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ending, Ending::Left);
  EXPECT_EQ(records[0].seat, 3);
  EXPECT_EQ(records[0].teamOneScore, 10);
  EXPECT_NE(log.find("floods the chat"), std::string::npos);
}

TEST_F(Table, ASeatWhosePlayerNeverComesIsFreed) {
  referee.events.heldSeats = [this] {
    std::array<std::string, 5> held;
    for (const auto& [seat, nick] : holders) held[seat] = nick;
    return held;
  };
  holders.erase(4);
  Join(1);
  Join(3);  // seat 2's player took his seat and never connects; seat 3's did
  referee.Tick(now);
  referee.Tick(now + limits.claimMs);
  EXPECT_TRUE(cleared.empty());
  referee.Tick(now + limits.claimMs + 5001);
  Pump();
  EXPECT_EQ(cleared, std::vector<int>{2});
  EXPECT_TRUE(closed[3]);  // behind the freed seat
  EXPECT_FALSE(closed[1]);
}

TEST_F(Table, APeerThatReadsNothingIsDroppedWithBoundedOutput) {
  SeatAll();
  // Seat 4 never reads: chat from the others piles up for it until it is dropped.
  for (int k = 0; k < 4000 && referee.Phase() == TablePhase::Playing; ++k) {
    now += 1000;  // past the chat window every time
    referee.Received(conn[1], ChatFrame(std::string(48, 'c'), 1), now);
    referee.TakeOutput(conn[2]);
    referee.TakeOutput(conn[3]);
  }
  EXPECT_EQ(referee.Phase(), TablePhase::Gathering);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].seat, 4);
  EXPECT_EQ(records[0].ending, Ending::Left);
}

}  // namespace
}  // namespace tarvel::tournament
