// The network game's state machine with its connections in memory: a host and one or three clients pass
// their bytes through a small switchboard, so whole games, every way of leaving and hostile peers are
// played out without sockets or timers.
#include "lan/lan_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "engine/invariants.h"
#include "lan/move_message.h"
#include "lan/seat_table.h"
#include "tests/lan/lan_fixtures.h"
#include "tests/lan/lan_switchboard.h"

namespace tarvel {
namespace {

using testing::Difference;
using testing::Machine;
using testing::PlayBlockOfThree;
using testing::PlayDeal;
using testing::RandomChooser;
using testing::Switchboard;

TEST(LanGameInMemory, FourPeopleJoinedInEveryOrderPlayABlockOfThreeDeals) {
  std::vector<int> order = {0, 1, 2};
  std::uint64_t seed = 11;
  do {
    Switchboard net(seed++);
    net.Start(4, order);
    if (::testing::Test::HasFatalFailure()) return;
    // Whoever began first still learned of everyone who joined after him.
    for (Machine* m : net.All()) {
      EXPECT_EQ(m->lan.ClientCount(), 3);
      for (int position = 1; position <= 4; ++position) EXPECT_NE(m->game.st.SeatName[position], "PC  ");
      EXPECT_EQ(m->game.st.SeatName[PositionOf(m->Seat(), 1)], "Host");
    }
    EXPECT_EQ(net.clients[static_cast<std::size_t>(order[2])]->Seat(), 4);
    EXPECT_EQ(net.Differences(), "");
    PlayBlockOfThree(net);
    if (::testing::Test::HasFatalFailure()) return;
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(LanGameInMemory, TwoPeoplePlayABlockOfThreeDealsAgainstTheComputers) {
  for (std::uint64_t seed : {3u, 4u, 5u}) {
    Switchboard net(seed);
    net.Start(2);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(net.host->game.st.SeatName[PositionOf(1, 3)], "PC  ");
    EXPECT_EQ(net.clients[0]->game.st.SeatName[PositionOf(2, 1)], "Host");
    PlayBlockOfThree(net);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// A user whom the rules leave no card to throw in is not waited for: his machine's step timer gives his
// pass, which reaches the others as his own move; ticks on the machines that do not act move nothing.
TEST(LanGameInMemory, TheTickPassesForAUserWithNothingToThrowInAndEveryMachineFollows) {
  for (int people : {2, 4}) {
    SCOPED_TRACE(people);
    Switchboard net(40 + static_cast<std::uint64_t>(people));
    net.Start(people);
    if (::testing::Test::HasFatalFailure()) return;
    int forced = 0;
    for (int deal = 1; deal <= 3; ++deal) {
      for (int step = 0; step < 3000 && !net.host->game.st.DealOver; ++step) {
        Machine* acting = net.Acting();
        ASSERT_NE(acting, nullptr) << "nobody can act at step " << step;
        for (Machine* m : net.All()) {
          if (m == acting || m->game.st.StartPhase != 2) continue;
          const int sent = m->lan.SentMoves();
          EXPECT_FALSE(Tick(m->game));
          EXPECT_EQ(m->lan.SentMoves(), sent) << "seat " << m->Seat() << " moved out of turn";
        }
        if (acting->game.st.StartPhase != 2 || !UserCanOnlyPass(acting->game.st)) {
          net.Step();
          continue;
        }
        const int sent = acting->lan.SentMoves();
        const int step0 = acting->game.st.Step;
        ASSERT_TRUE(Tick(acting->game)) << "phase " << step0;
        acting->lan.AfterUserAction();
        net.Run();
        ++forced;
        ASSERT_GT(acting->lan.SentMoves(), sent) << "the pass at phase " << step0 << " was not sent";
        ASSERT_EQ(net.Differences(), "") << "after the pass at phase " << step0;
        ASSERT_EQ(CheckInvariants(net.host->game.st), "");
      }
      ASSERT_TRUE(net.host->game.st.DealOver);
      for (Machine* m : net.All()) {
        ASSERT_TRUE(m->game.st.DealOver);
        Tick(m->game);
        EXPECT_EQ(m->lan.RefusedMoves(), 0);
      }
      if (deal == 3) break;
      MainButton(net.host->game);
      net.host->lan.AfterUserAction();
      net.Run();
    }
    EXPECT_GT(forced, 0) << "no deal left a user only the pass";
    EXPECT_EQ(net.host->lan.RelayMismatches(), 0);
  }
}

// --- Leaving ------------------------------------------------------------------------------------

struct LeavingCase {
  const char* what;
  int people;
  bool afterDeal;   // the deal is finished when the peer goes
  int leaver;       // 0 the host, 1..3 a client by joining order
  bool interrupts;  // the others go back to the menu with the error box
};

TEST(LanGameInMemory, EveryWayOfLeaving) {
  const LeavingCase cases[] = {
      {"a client during a deal of four", 4, false, 2, true},
      {"the host during a deal of four", 4, false, 0, true},
      {"the client during a deal of two", 2, false, 1, true},
      {"the host during a deal of two", 2, false, 0, true},
      {"the client between deals", 2, true, 1, false},
      {"the host between deals of four", 4, true, 0, false},
  };
  for (const LeavingCase& c : cases) {
    SCOPED_TRACE(c.what);
    Switchboard net(21);
    net.Start(c.people);
    if (::testing::Test::HasFatalFailure()) return;
    if (c.afterDeal)
      PlayDeal(net);
    else
      for (int i = 0; i < 5; ++i) net.Step();
    if (::testing::Test::HasFatalFailure()) return;
    Machine& leaver = c.leaver == 0 ? *net.host : *net.clients[static_cast<std::size_t>(c.leaver - 1)];
    leaver.lan.Leave();
    net.Run();
    EXPECT_EQ(leaver.interrupted, 0);
    EXPECT_FALSE(leaver.lan.GameRunning());
    for (Machine* m : net.All()) {
      if (m == &leaver) continue;
      // Every connection of a machine that goes is closed, so the others see it whatever they wait for.
      EXPECT_EQ(m->interrupted, c.interrupts ? 1 : 0) << "seat " << m->Seat();
      EXPECT_FALSE(m->lan.ChatEnabled()) << "seat " << m->Seat();
      if (c.interrupts) {
        EXPECT_EQ(m->effects.back(), "WWrongs");
      }
    }
    if (c.afterDeal && c.leaver != 0) {
      // "We play still!" finds the client gone: the game ends instead of dealing to nobody.
      MainButton(net.host->game);
      net.host->lan.AfterUserAction();
      EXPECT_EQ(net.host->interrupted, 1);
    }
  }
}

// Whoever leaves the lobby, from whichever seat, frees only his own seat: the clients after him move up
// one and every machine still there is told who left; a newcomer takes the last seat and the game that
// follows plays as if the seats had been taken in that order.
TEST(LanGameInMemory, AClientLeavingTheLobbyFreesOnlyHisSeat) {
  for (int leaver = 0; leaver < 3; ++leaver) {
    SCOPED_TRACE("the client at seat " + std::to_string(leaver + 2) + " leaves");
    Switchboard net(7 + static_cast<std::uint64_t>(leaver));
    std::vector<std::pair<int, std::string>> toldHost;
    net.host->lan.events.playerLeft = [&](int seat, const std::string& name) {
      toldHost.push_back({seat, name});
    };
    for (const char* name : {"One", "Two", "Thre"}) net.Join(net.Connect(name));
    ASSERT_EQ(net.host->lan.ClientCount(), 3);
    std::vector<Machine*> stay;
    std::vector<std::pair<int, std::string>> toldClients;
    for (int i = 0; i < 3; ++i) {
      Machine& c = *net.clients[static_cast<std::size_t>(i)];
      if (i == leaver) continue;
      stay.push_back(&c);
      c.lan.events.playerLeft = [&](int seat, const std::string& name) {
        toldClients.push_back({seat, name});
      };
    }
    const std::string gone = Name4(leaver == 0 ? "One" : leaver == 1 ? "Two" : "Thre");
    net.clients[static_cast<std::size_t>(leaver)]->lan.Cancel();
    net.Run();
    EXPECT_EQ(net.host->lan.ClientCount(), 2);
    EXPECT_EQ(net.host->lan.Link(), LinkState::Waiting);
    EXPECT_EQ(toldHost, (std::vector<std::pair<int, std::string>>{{leaver + 2, gone}}));
    EXPECT_EQ(toldClients, (std::vector<std::pair<int, std::string>>(2, {leaver + 2, gone})));
    for (std::size_t i = 0; i < stay.size(); ++i) {
      Machine& c = *stay[i];
      EXPECT_TRUE(c.open);
      EXPECT_EQ(c.interrupted, 0);
      EXPECT_EQ(c.Seat(), static_cast<int>(i) + 2);
      EXPECT_EQ(c.lan.ClientCount(), 2);
      EXPECT_EQ(c.lan.Names(), net.host->lan.Names());
    }
    EXPECT_EQ(net.host->lan.Names()[4], std::string(kComputerName));
    Machine& late = net.Connect("Late");
    net.Join(late);
    ASSERT_EQ(late.Seat(), 4);
    for (Machine* c : stay) EXPECT_EQ(c->lan.Names(), late.lan.Names());
    std::erase_if(net.clients, [&](const auto& c) { return !c->open; });
    ASSERT_TRUE(net.host->lan.BeginGame());
    net.Run();
    for (auto& c : net.clients) ASSERT_EQ(c->deals, 1);
    PlayDeal(net);
  }
}

// A stranger who joins and closes again, as often as he likes, never touches the players seated.
TEST(LanGameInMemory, JoinAndCloseByAnOutsiderKeepsTheOthersSeated) {
  Switchboard net;
  Machine& first = net.Connect("One");
  net.Join(first);
  for (int round = 0; round < 50; ++round) {
    Machine& outsider = net.Connect("Evil");
    net.Join(outsider);
    ASSERT_EQ(outsider.Seat(), 3);
    outsider.lan.Leave();
    net.Run();
    ASSERT_EQ(net.host->lan.ClientCount(), 1) << round;
  }
  EXPECT_TRUE(first.open);
  EXPECT_EQ(first.interrupted, 0);
  EXPECT_EQ(first.Seat(), 2);
  EXPECT_TRUE(net.host->lan.CanBegin());
}

// Room for newcomers is made only from connections that have not begun a join request, and one address
// cannot hold more than a few connections that have not joined.
TEST(LanGameInMemory, AJoinOnItsWayInIsNeverReplacedByNewcomers) {
  LanLimits limits;
  limits.unjoinedPerAddress = 4;
  Switchboard net(1, limits);
  LanGame& host = net.host->lan;
  const std::string join = JoinRequest(kThisGameKind, "Real");
  const ConnId player = host.Opened(net.now, "10.0.0.1");
  host.Received(player, join.substr(0, 7), net.now);  // the rest is still on its way
  std::vector<ConnId> flood;
  for (int i = 0; i < 200; ++i) {
    const ConnId id = host.Opened(net.now, i % 2 ? "10.6.6.6" : "10.6.6.7");
    if (id != kNoConnection && i % 3 == 0) host.Received(id, "garbage", net.now);
    flood.push_back(id);
  }
  const std::vector<ConnId> open = host.Connections();
  EXPECT_NE(std::find(open.begin(), open.end(), player), open.end());
  EXPECT_EQ(host.Unjoined().size(), 1 + 2 * limits.unjoinedPerAddress);
  host.Received(player, join.substr(7), net.now);
  EXPECT_EQ(host.ClientCount(), 1);
  // Connections that are all on their way in are never replaced: a newcomer from their address waits
  // outside until one of them is done.
  for (std::size_t i = 0; i < limits.unjoinedPerAddress; ++i) {
    const ConnId id = host.Opened(net.now, "10.0.0.2");
    ASSERT_NE(id, kNoConnection);
    host.Received(id, "kex", net.now);
  }
  EXPECT_EQ(host.Opened(net.now, "10.0.0.2"), kNoConnection);
  EXPECT_NE(host.Opened(net.now, "10.0.0.3"), kNoConnection);
  // Silent connections at their address's limit are kept and the newcomer is turned away at the door;
  // one of them sending garbage makes room.
  std::vector<ConnId> silent;
  for (std::size_t i = 0; i < limits.unjoinedPerAddress; ++i)
    silent.push_back(host.Opened(net.now, "10.0.0.4"));
  ASSERT_EQ(std::count(silent.begin(), silent.end(), kNoConnection), 0);
  EXPECT_FALSE(host.Admits("10.0.0.4"));
  EXPECT_EQ(host.Opened(net.now + 60000 - 1, "10.0.0.4"), kNoConnection);
  host.Received(silent[2], "garbage", net.now);
  EXPECT_TRUE(host.Admits("10.0.0.4"));
  EXPECT_NE(host.Opened(net.now, "10.0.0.4"), kNoConnection);
  EXPECT_FALSE(host.Admits("10.0.0.4"));
}

TEST(LanGameInMemory, TheHostCancellingSendsAWaitingClientBackToTheMenu) {
  Switchboard net;
  Machine& c = net.Connect("One");
  net.Join(c);
  ASSERT_TRUE(c.lan.GameRunning());
  ASSERT_TRUE(c.lan.WaitingForDeal());
  net.host->lan.Cancel();
  net.Run();
  EXPECT_EQ(c.interrupted, 1);
  EXPECT_EQ(net.host->lan.Link(), LinkState::Idle);
  EXPECT_FALSE(net.host->lan.Listening());
}

// --- Hostile and broken peers -------------------------------------------------------------------

TEST(LanGameInMemory, APeerThatDoesNotReadIsDroppedOnceItsOutputPassesTheBound) {
  LanLimits limits;
  limits.maxOutput = 4096;
  Switchboard net(31, limits);
  net.Start(4);
  if (::testing::Test::HasFatalFailure()) return;
  Machine& talker = *net.clients[0];
  Machine& deaf = *net.clients[1];
  deaf.deaf = true;
  // The talker chats at the highest rate the host passes on; the deaf seat's output only grows.
  for (int round = 0; round < 400 && deaf.open; ++round) {
    net.now += 2000;
    for (int line = 0; line < 5; ++line) ASSERT_TRUE(talker.lan.SendChat("chat " + std::to_string(line)));
    net.Run();
  }
  EXPECT_FALSE(deaf.open);
  EXPECT_LE(net.host->lan.PeakOutput(), limits.maxOutput);
  // During a deal a peer dropped has its seat held; once the hold runs out the game ends on every other
  // machine.
  ASSERT_EQ(net.host->lan.Holds().size(), 1u);
  EXPECT_EQ(net.host->interrupted, 0);
  net.now += limits.seatHoldMs;
  net.host->lan.Tick(net.now);
  net.Run();
  EXPECT_EQ(net.host->interrupted, 1);
  EXPECT_EQ(talker.interrupted, 1);
  EXPECT_TRUE(net.host->lan.Connections().empty());
}

TEST(LanGameInMemory, ChatIsPassedOnOnlyDuringAGameAndAtAHumanRate) {
  Switchboard net;
  Machine& a = net.Connect("One");
  Machine& b = net.Connect("Two");
  Machine& c = net.Connect("Thre");
  net.Join(a);
  net.Join(b);
  // In the lobby a seated client's chat goes nowhere.
  net.host->lan.Received(a.onHost, ChatMessage(2, "lobby"), net.now);
  net.Run();
  EXPECT_TRUE(b.chat.empty());
  EXPECT_TRUE(net.host->chat.empty());
  net.Join(c);
  ASSERT_TRUE(net.host->lan.BeginGame());
  net.Run();
  // Ten lines at once: five pass, the rest are dropped; two seconds later the seat may talk again.
  for (int i = 0; i < 10; ++i)
    net.host->lan.Received(b.onHost, ChatMessage(3, "x" + std::to_string(i)), net.now);
  net.Run();
  EXPECT_EQ(a.chat.size(), 5u);
  EXPECT_EQ(net.host->chat.size(), 5u);
  net.now += 2000;
  net.host->lan.Received(b.onHost, ChatMessage(3, "\r\x01later\x98"), net.now);
  net.Run();
  ASSERT_EQ(c.chat.size(), 6u);
  // A line from seat 3 reaches every other seat, cleaned of what no file or screen line can hold.
  EXPECT_EQ(c.chat.back(), std::make_pair(3, std::string("??later?")));
}

// The move that machine `from` would send to seat `to` if its user took `slot` (0: the button) now.
std::string WouldSend(Machine& from, int to, int slot) {
  Game probe = from.game;
  struct Catch : Presenter {
    std::vector<MoveNote> notes;
    void Announce(const MoveNote& n) override { notes.push_back(n); }
  } out;
  probe.view = &out;
  if (probe.st.StartPhase == 1) StartPlay(probe);
  if (!PlayStep(probe, StepAnswer::Of(slot, slot == 0)) || out.notes.size() != 1) return {};
  const MoveNote& n = out.notes[0];
  return MoveMessage(n, from.Seat(), to, n.phaseAfter, {});
}

TEST(LanGameInMemory, AClientCannotPlayAnotherSeatsTurn) {
  Switchboard net(41);
  net.Start(4);
  if (::testing::Test::HasFatalFailure()) return;
  // Play until a client must lead or add; another client then sends that client's move as its own.
  for (int guard = 0; guard < 200; ++guard) {
    Machine* acting = net.Acting();
    ASSERT_NE(acting, nullptr);
    if (acting != net.host.get() && net.host->game.st.StartPhase == 2 && Actor(acting->game.st) == 4 &&
        !testing::LegalSlots(acting->game.st, 4, UserMoveKind(acting->game.st).kind).empty()) {
      const std::vector<int> slots =
          testing::LegalSlots(acting->game.st, 4, UserMoveKind(acting->game.st).kind);
      if (!slots.empty()) {
        Machine& forger = *net.clients[acting == net.clients[0].get() ? 1 : 0];
        const GameState before = net.host->game.st;
        const int applied = net.host->lan.AppliedMoves();
        for (int to : {1, 2, 3, 4}) {
          if (to == forger.Seat()) continue;
          std::string block = WouldSend(*acting, to, slots.front());
          if (block.empty()) continue;
          block[1] = static_cast<char>('0' + forger.Seat());  // the forger's own seat in the header
          net.host->lan.Received(forger.onHost, block, net.now);
        }
        net.Run();
        // Refused by the host, passed to nobody; the real owner then plays and all stay in step.
        EXPECT_EQ(Difference(net.host->game.st, 1, before, 1), "");
        EXPECT_EQ(net.host->lan.AppliedMoves(), applied);
        EXPECT_EQ(net.Differences(), "");
        EXPECT_GE(net.host->lan.RefusedMoves(), 1);
        for (Machine* m : net.All()) EXPECT_EQ(m->interrupted, 0);
        PlayDeal(net);
        return;
      }
    }
    ASSERT_TRUE(net.Step());
  }
  FAIL() << "no client ever had to lay a card";
}

TEST(LanGameInMemory, ConnectionsThatNeverJoinAreClosed) {
  LanLimits limits;
  Switchboard net(1, limits);
  // A flood of bytes before the join request is cut off; so is silence past the deadline.
  const ConnId flood = net.host->lan.Opened(net.now);
  const ConnId silent = net.host->lan.Opened(net.now);
  net.host->lan.Received(flood, std::string(limits.bytesBeforeJoin + 1, 'b'), net.now);
  auto closed = [&](ConnId id) {
    const auto open = net.host->lan.Connections();
    return std::find(open.begin(), open.end(), id) == open.end();
  };
  EXPECT_TRUE(closed(flood));
  net.host->lan.Tick(net.now + limits.joinDeadlineMs);
  EXPECT_FALSE(closed(silent));
  net.host->lan.Tick(net.now + limits.joinDeadlineMs + 1);
  EXPECT_TRUE(closed(silent));
  // A bounded number of connections: a newcomer takes the place of one that never joined, the oldest
  // that had time to, so idle connections never keep a real client out.
  std::vector<ConnId> idle;
  for (std::size_t i = 0; i < limits.maxConnections + 4; ++i)
    idle.push_back(net.host->lan.Opened(net.now, "10.0.0." + std::to_string(i % 8)));
  EXPECT_EQ(net.host->lan.Connections().size(), limits.maxConnections);
  net.now += limits.joinGraceMs;
  const ConnId young = net.host->lan.Opened(net.now);
  Machine& c = net.Connect("Late");
  ASSERT_TRUE(c.open);
  EXPECT_FALSE(closed(young));
  net.Join(c);
  EXPECT_EQ(c.Seat(), 2);
  EXPECT_TRUE(net.host->lan.CanBegin());
}

TEST(LanGameInMemory, NamesKeepOnlyWhatTheFilesCanHold) {
  Switchboard net;
  Machine& a = net.Connect("\r\nAB");
  Machine& b = net.Connect("\xC8\xE2\xE0\xED");  // "Иван" in Windows-1251
  Machine& c = net.Connect("\x98\t\x7F");
  for (Machine* m : {&a, &b, &c}) net.Join(*m);
  for (Machine* m : net.All()) {
    EXPECT_EQ(m->lan.Names()[2], "??AB");
    EXPECT_EQ(m->lan.Names()[3], "\xC8\xE2\xE0\xED");
    EXPECT_EQ(m->lan.Names()[4], "??? ");
  }
  ASSERT_TRUE(net.host->lan.BeginGame());
  net.Run();
  EXPECT_EQ(net.host->game.st.SeatName[PositionOf(1, 3)], "Иван");
}

// A move delivered twice: whether the copy happens to be legal again or not, the machines must not
// wait for each other for ever. The copy is refused, or the next move shows them out of step and the
// game ends with the error box everywhere.
TEST(LanGameInMemory, AMoveDeliveredTwiceNeverLeavesTheMachinesWaiting) {
  for (int nth : {1, 3, 6, 9, 14}) {
    SCOPED_TRACE("copy of move " + std::to_string(nth));
    Switchboard net(51);
    net.Start(2);
    if (::testing::Test::HasFatalFailure()) return;
    int sent = 0;
    bool copied = false;
    net.upstream = [&](Machine&, const std::string& up) {
      if (++sent != nth) return up;
      copied = true;
      return up + up.substr(up.size() - kMoveLength);
    };
    for (int step = 0; step < 3000; ++step) {
      if (net.host->interrupted || net.host->game.st.DealOver) break;
      ASSERT_TRUE(net.Step()) << "nobody can act and nothing ended the game";
    }
    ASSERT_TRUE(copied);
    if (net.host->interrupted) {
      EXPECT_EQ(net.clients[0]->interrupted, 1);
    } else {
      EXPECT_EQ(net.Differences(), "");
    }
  }
}

TEST(LanGameInMemory, AMoveOfTheActingSeatThatCannotBeReplayedEndsTheGame) {
  Switchboard net(61);
  net.Start(4);
  if (::testing::Test::HasFatalFailure()) return;
  Machine* acting = nullptr;
  for (int guard = 0; guard < 200 && !acting; ++guard) {
    Machine* m = net.Acting();
    ASSERT_NE(m, nullptr);
    if (m != net.host.get() && m->game.st.StartPhase == 2 && Actor(m->game.st) == 4 &&
        !testing::LegalSlots(m->game.st, 4, UserMoveKind(m->game.st).kind).empty())
      acting = m;
    else
      ASSERT_TRUE(net.Step());
  }
  ASSERT_NE(acting, nullptr);
  // A card from a slot the seat does not hold: this machine made a step the host's game cannot.
  const std::vector<int> slots = testing::LegalSlots(acting->game.st, 4, UserMoveKind(acting->game.st).kind);
  ASSERT_FALSE(slots.empty());
  std::string block = WouldSend(*acting, 1, slots.front());
  ASSERT_FALSE(block.empty());
  const std::size_t card = block.find_first_of("1234", 9);
  block[card + 1] = '9';
  block[card + 2] = '9';
  net.host->lan.Received(acting->onHost, block, net.now);
  net.Run();
  for (Machine* m : net.All()) EXPECT_EQ(m->interrupted, 1) << "seat " << m->Seat();
}

}  // namespace
}  // namespace tarvel
