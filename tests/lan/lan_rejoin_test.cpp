// A client whose connection drops during a network game, held and seated back: the host and its clients
// in memory, every table compared with the host's after every move.
#include <gtest/gtest.h>

#include <string>

#include "engine/bout_phase.h"
#include "lan/lan_game.h"
#include "lan/move_message.h"
#include "lan/rejoin_messages.h"
#include "lan/seat_table.h"
#include "tests/lan/lan_switchboard.h"

namespace tarvel {
namespace {

using testing::Machine;
using testing::PlayDeal;
using testing::Switchboard;

// The seat that must answer the host's game now, as a network seat (the defender at a close).
int SeatToAnswer(const Machine& host) {
  const GameState& st = host.game.st;
  const int position = IsClosePhase(st) ? RolesOf(st).defender : Actor(st);
  return position >= 1 && position <= 4 ? SeatAt(1, position) : 0;
}

Machine& ClientAt(Switchboard& net, int seat) {
  for (auto& c : net.clients)
    if (c->Seat() == seat) return *c;
  ADD_FAILURE() << "no client at seat " << seat;
  return *net.clients.front();
}

// Every table still in the game shows the same held seat with the same seconds.
void ExpectHeldEverywhere(Switchboard& net, int seat, int seconds) {
  for (Machine* m : net.All()) {
    if (!m->lan.GameRunning()) continue;
    ASSERT_EQ(m->holds.size(), 1u) << "seat " << m->Seat();
    EXPECT_EQ(m->holds[0].seat, seat) << "seat " << m->Seat();
    EXPECT_EQ(m->holds[0].seconds, seconds) << "seat " << m->Seat();
  }
}

// The held seat is back: no table shows a held seat, all equal the host's, and the deal plays to its end.
void ExpectBackAndPlayOn(Switchboard& net, Machine& back) {
  ASSERT_TRUE(back.lan.GameRunning());
  for (Machine* m : net.All()) EXPECT_TRUE(m->holds.empty()) << "seat " << m->Seat();
  ASSERT_EQ(net.Differences(), "");
  PlayDeal(net);
  for (Machine* m : net.All()) EXPECT_EQ(m->lan.RefusedMoves(), 0) << "seat " << m->Seat();
  EXPECT_EQ(net.host->lan.RelayMismatches(), 0);
}

struct PhaseCase {
  const char* what;
  bool (*reached)(const GameState& host);
};

bool InPlay(const GameState& st) {
  return st.GameOn && !st.DealOver && st.StartPhase == 2;
}

// A client's connection drops when the host's game reaches a phase with a client to answer it; the others
// play what does not need him and then wait at his step; he is seated back with his table rebuilt, and the
// deal ends with every table equal after every move.
TEST(LanRejoin, ADropAtEveryPhaseOfABoutIsSeatedBackAndTheDealEndsInStep) {
  const PhaseCase cases[] = {
      {"the lead", [](const GameState& st) { return InPlay(st) && st.Step == kLead4 && st.KolHods == 0; }},
      {"a cover",
       [](const GameState& st) { return InPlay(st) && (st.Step == kDCover || st.Step == kDCoverAgain); }},
      {"a throw-in",
       [](const GameState& st) {
         return InPlay(st) && (st.Step == kAThrow || st.Step == kPThrow || st.Step == kAThrowAgain);
       }},
      {"a take",
       [](const GameState& st) {
         return InPlay(st) && (st.Step == kATakes || st.Step == kPToTaker || st.Step == kCloseTake4);
       }},
      {"\"Beaten\"", [](const GameState& st) { return InPlay(st) && st.Step == kCloseDiscard4; }},
  };
  for (const PhaseCase& c : cases) {
    int seen = 0;
    for (std::uint64_t seed : {51u, 52u, 53u, 54u, 55u}) {
      SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
      Switchboard net(seed);
      net.Start(4);
      if (::testing::Test::HasFatalFailure()) return;
      bool found = false;
      for (int guard = 0; guard < 400 && !net.host->game.st.DealOver; ++guard) {
        if (c.reached(net.host->game.st) && SeatToAnswer(*net.host) >= 2) {
          found = true;
          break;
        }
        ASSERT_TRUE(net.Step());
      }
      if (!found) continue;  // this deal never had a client answer that phase
      ++seen;
      Machine& dropped = ClientAt(net, SeatToAnswer(*net.host));
      const int seat = dropped.Seat();
      net.Cut(dropped);
      EXPECT_EQ(dropped.interrupted, 1);
      EXPECT_TRUE(dropped.lan.CanRejoin());
      for (Machine* m : net.All())
        if (m != &dropped) {
          EXPECT_EQ(m->interrupted, 0) << "seat " << m->Seat();
        }
      ExpectHeldEverywhere(net, seat, 60);
      // His step: nobody else can act, and the countdown runs on every table.
      EXPECT_EQ(net.Acting(), nullptr);
      net.Pass(3000);
      ExpectHeldEverywhere(net, seat, 57);
      ASSERT_TRUE(net.Rejoin(dropped));
      EXPECT_EQ(dropped.Seat(), seat);
      ExpectBackAndPlayOn(net, dropped);
      if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(seen, 0) << "no deal had a client answer " << c.what;
  }
}

// A seat that does not act goes: play goes on until it needs him, then waits; in a later deal too, with
// the earlier results carried so the same seat leads on his table.
TEST(LanRejoin, PlayGoesOnUntilTheHeldSeatIsNeededAndLaterDealsRebuildTheirHistory) {
  Switchboard net(61);
  net.Start(4);
  if (::testing::Test::HasFatalFailure()) return;
  PlayDeal(net);
  if (::testing::Test::HasFatalFailure()) return;
  MainButton(net.host->game);  // "We play still!"
  net.host->lan.AfterUserAction();
  net.Run();
  ASSERT_EQ(net.Differences(), "");
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(net.Step());
  // Drop a client that is not to answer now.
  Machine* idle = nullptr;
  for (auto& c : net.clients)
    if (c->Seat() != SeatToAnswer(*net.host)) idle = c.get();
  ASSERT_NE(idle, nullptr);
  net.Cut(*idle);
  int played = 0;
  while (net.Acting() && played < 200) {
    ASSERT_TRUE(net.Step());
    ASSERT_EQ(net.Differences(), "");
    ++played;
  }
  // Either the deal ended without him, or the table waits at his step.
  if (!net.host->game.st.DealOver) {
    EXPECT_EQ(SeatToAnswer(*net.host), idle->Seat());
  }
  ASSERT_TRUE(net.Rejoin(*idle));
  EXPECT_EQ(idle->game.st.KonAll, 2);
  ExpectBackAndPlayOn(net, *idle);
}

// Between deals: the host deals on while the seat is held; the seat comes back to the new deal.
TEST(LanRejoin, ADropBetweenDealsComesBackToTheNextDeal) {
  Switchboard net(71);
  net.Start(4);
  if (::testing::Test::HasFatalFailure()) return;
  PlayDeal(net);
  if (::testing::Test::HasFatalFailure()) return;
  Machine& dropped = *net.clients[1];
  const int seat = dropped.Seat();
  net.Cut(dropped);
  ExpectHeldEverywhere(net, seat, 60);
  MainButton(net.host->game);
  net.host->lan.AfterUserAction();
  net.Run();
  EXPECT_EQ(net.host->interrupted, 0);
  EXPECT_EQ(net.host->lan.DealsLaidOut(), 2);
  ASSERT_TRUE(net.Rejoin(dropped));
  EXPECT_EQ(dropped.lan.DealsLaidOut(), 2);
  ExpectBackAndPlayOn(net, dropped);
}

// Whatever does not carry the held seat's token and name never takes the seat: the connection is closed,
// the seat stays held, and the real player still gets it back.
TEST(LanRejoin, AForgedRejoinIsRefused) {
  Switchboard net(81);
  net.Start(4);
  if (::testing::Test::HasFatalFailure()) return;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(net.Step());
  Machine& dropped = *net.clients[0];
  Machine& seated = *net.clients[1];
  net.Cut(dropped);
  const std::string name = Name4(net.host->lan.Names()[static_cast<std::size_t>(dropped.Seat())]);
  const std::string other = Name4(net.host->lan.Names()[static_cast<std::size_t>(seated.Seat())]);
  const std::string guessed(kTokenLength, 'A');
  struct Forgery {
    const char* what;
    std::string bytes;
  };
  // The real token is only on the dropped machine; a forger knows the names from the table.
  const Forgery forgeries[] = {
      {"a guessed token", RejoinRequest(kThisGameKind, guessed, name)},
      {"the wrong game kind", RejoinRequest(kThisGameKind + 1, guessed, name)},
      {"a seated player's name", RejoinRequest(kThisGameKind, guessed, other)},
      {"a join request", JoinRequest(kThisGameKind, name)},
      {"half a request then garbage",
       RejoinRequest(kThisGameKind, guessed, name).substr(0, 20) + "zzzzzzzzzzzzzzzzzzzzzzzzzzz"},
  };
  for (const Forgery& f : forgeries) {
    SCOPED_TRACE(f.what);
    const ConnId conn = net.host->lan.Opened(net.now, "10.0.0.9");
    ASSERT_NE(conn, kNoConnection);
    net.host->lan.Received(conn, f.bytes, net.now);
    net.Run();
    net.Pass(11000);  // a connection that did not join is closed by now
    const auto open = net.host->lan.Connections();
    EXPECT_EQ(std::count(open.begin(), open.end(), conn), 0);
    EXPECT_EQ(net.host->lan.Holds().size(), 1u);
  }
  // The right token under another name is refused too.
  {
    SCOPED_TRACE("the right token, another name");
    const ConnId conn = net.host->lan.Opened(net.now, "10.0.0.9");
    // The dropped machine's rejoin request, its name replaced.
    dropped.toHost = dropped.lan.StartRejoin();
    dropped.lan.Opened(net.now);
    std::string request = dropped.lan.TakeOutput(dropped.toHost);
    ASSERT_EQ(request.size(), kRejoinLength);
    request.replace(kRejoinLength - 4, 4, other);
    net.host->lan.Received(conn, request, net.now);
    net.Run();
    const auto open = net.host->lan.Connections();
    EXPECT_EQ(std::count(open.begin(), open.end(), conn), 0);
    EXPECT_EQ(net.host->lan.Holds().size(), 1u);
    dropped.lan.Cancel();
  }
  for (Machine* m : net.All())
    if (m != &dropped) {
      EXPECT_EQ(m->interrupted, 0);
    }
  // A seated player asking for his own seat again while he sits there is refused: it is not held.
  {
    const ConnId conn = net.host->lan.Opened(net.now, "10.0.0.9");
    net.host->lan.Received(conn, RejoinRequest(kThisGameKind, guessed, other), net.now);
    net.Run();
    EXPECT_TRUE(seated.open);
  }
  ASSERT_TRUE(net.Rejoin(dropped));
  ExpectBackAndPlayOn(net, dropped);
}

// After the hold the game ends as when a player leaves, and a late rejoin is refused.
TEST(LanRejoin, ARejoinAfterTheDeadlineIsRefusedAndTheGameEnds) {
  LanLimits limits;
  limits.seatHoldMs = 5000;
  Switchboard net(91, limits);
  net.Start(4);
  if (::testing::Test::HasFatalFailure()) return;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(net.Step());
  Machine& dropped = *net.clients[2];
  net.Cut(dropped);
  net.Pass(4000);
  for (Machine* m : net.All())
    if (m != &dropped) {
      EXPECT_EQ(m->interrupted, 0);
    }
  net.Pass(1000);
  for (Machine* m : net.All()) {
    EXPECT_EQ(m->interrupted, 1) << "seat " << m->Seat();
    EXPECT_FALSE(m->lan.GameRunning());
    EXPECT_EQ(m->effects.back(), "WWrongs");
  }
  // Nobody listens any more: "Join again" finds no game.
  EXPECT_FALSE(net.host->lan.Listening());
  ASSERT_TRUE(net.Rejoin(dropped));
  EXPECT_FALSE(dropped.lan.GameRunning());
  EXPECT_TRUE(dropped.lan.Refused());
}

TEST(LanRejoin, ARejoinForASeatNoLongerHeldIsRefused) {
  LanLimits limits;
  limits.seatHoldMs = 5000;
  Switchboard net(92, limits);
  net.Start(4);
  if (::testing::Test::HasFatalFailure()) return;
  PlayDeal(net);  // between deals the game does not end when a seat is gone
  if (::testing::Test::HasFatalFailure()) return;
  Machine& dropped = *net.clients[0];
  net.Cut(dropped);
  net.Pass(6000);
  EXPECT_EQ(net.host->interrupted, 0);
  EXPECT_TRUE(net.host->holds.empty());
  ASSERT_TRUE(net.Rejoin(dropped));
  EXPECT_FALSE(dropped.lan.GameRunning());
  EXPECT_TRUE(dropped.lan.Refused());
  EXPECT_FALSE(dropped.lan.CanRejoin());
  // And the host, dealing on, finds the seat gone: the game ends.
  MainButton(net.host->game);
  net.host->lan.AfterUserAction();
  EXPECT_EQ(net.host->interrupted, 1);
}

// A game of two: the client drops after his own move, before his machine computed the computer seat that
// answers it. The host computes the computer seats while he is away, the table then waits for him, and
// he comes back to the same table.
TEST(LanRejoin, ADropDuringAComputerSeatsTurnInAGameOfTwo) {
  for (std::uint64_t seed : {101u, 102u, 103u, 104u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Switchboard net(seed);
    net.Start(2);
    if (::testing::Test::HasFatalFailure()) return;
    Machine& client = *net.clients[0];
    bool cut = false;
    for (int guard = 0; guard < 400 && !cut && !net.host->game.st.DealOver; ++guard) {
      Machine* m = net.Acting();
      ASSERT_NE(m, nullptr);
      if (m != &client || client.game.st.StartPhase != 2) {
        ASSERT_TRUE(net.Step());
        continue;
      }
      ASSERT_TRUE(testing::UserActs(client.game, client.user));
      const GameState& st = client.game.st;
      const int next = Actor(st);
      if (!st.DealOver && (next == 1 || next == 3)) {
        // His move reaches the host; the computer's answer, still to be computed on his machine, does not.
        net.host->lan.Received(client.onHost, client.lan.TakeOutput(client.toHost), net.now);
        const int hostStepsBefore = net.host->lan.AppliedMoves();
        net.Cut(client);
        cut = true;
        EXPECT_GE(net.host->lan.AppliedMoves(), hostStepsBefore);
        // The host answered for the computer: its game no longer waits for a computer seat.
        const int actor = Actor(net.host->game.st);
        EXPECT_TRUE(net.host->game.st.DealOver || !(actor == 1 || actor == 3) ||
                    IsClosePhase(net.host->game.st));
        break;
      }
      client.lan.AfterUserAction();
      net.Run();
    }
    if (!cut) continue;
    while (net.Acting()) ASSERT_TRUE(net.Step());
    ASSERT_TRUE(net.Rejoin(client));
    ExpectBackAndPlayOn(net, client);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Two seats held at once: each table shows both, the first back is told of the other, and the deal goes
// on once both are back.
TEST(LanRejoin, TwoSeatsHeldAtOnceComeBackOneAfterTheOther) {
  Switchboard net(121);
  net.Start(4);
  if (::testing::Test::HasFatalFailure()) return;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(net.Step());
  Machine& first = *net.clients[0];
  Machine& second = *net.clients[2];
  net.Cut(first);
  net.Pass(2000);
  net.Cut(second);
  for (Machine* m : {net.host.get(), net.clients[1].get()}) {
    ASSERT_EQ(m->holds.size(), 2u) << "seat " << m->Seat();
    EXPECT_EQ(m->holds[0].seat, first.Seat());  // the soonest ending first
    EXPECT_EQ(m->holds[0].seconds, 58);
    EXPECT_EQ(m->holds[1].seconds, 60);
  }
  ASSERT_TRUE(net.Rejoin(first));
  ASSERT_TRUE(first.lan.GameRunning());
  ASSERT_EQ(first.holds.size(), 1u);
  EXPECT_EQ(first.holds[0].seat, second.Seat());
  ASSERT_EQ(net.Differences(), "");
  ASSERT_TRUE(net.Rejoin(second));
  ExpectBackAndPlayOn(net, second);
}

// A player who leaves by the menu leaves for good: his seat is not held and the game ends at once.
TEST(LanRejoin, LeavingByTheMenuIsNotHeld) {
  Switchboard net(111);
  net.Start(4);
  if (::testing::Test::HasFatalFailure()) return;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(net.Step());
  Machine& leaver = *net.clients[1];
  leaver.lan.Leave();
  net.Run();
  EXPECT_FALSE(leaver.lan.CanRejoin());
  EXPECT_EQ(net.host->interrupted, 1);
}

}  // namespace
}  // namespace tarvel
