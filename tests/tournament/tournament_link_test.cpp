// One player's side of a tournament game: the clock, the frames that end a game, the chat.
#include "tournament/tournament_link.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "lan/move_message.h"
#include "lan/seat_table.h"
#include "tests/lan/lan_fixtures.h"
#include "tests/tournament/table_client.h"
#include "tournament/frames.h"
#include "tournament/tournament_deal.h"

namespace tarvel::tournament {
namespace {

struct Player {
  explicit Player(int seat) : game(nullptr, nullptr), link(game, seat) {
    link.events.gameEnded = [this](GameEnd e, int seat) { ends.push_back({e, seat}); };
    link.events.playEffect = [this](const std::string& name) { effects.push_back(name); };
    link.Connected();
    link.TakeOutput();
  }
  Game game;
  TournamentLink link;
  std::vector<std::pair<GameEnd, int>> ends;
  std::vector<std::string> effects;
};

// The four players of one deal; `actor` gets the seat whose clock runs first.
std::array<std::unique_ptr<Player>, 5> Deal(int& actor) {
  DealRandom random(21);
  const std::string deal = DealText(random);
  std::array<std::unique_ptr<Player>, 5> p;
  for (int s = 1; s <= 4; ++s) {
    p[s] = std::make_unique<Player>(s);
    p[s]->link.Received(deal);
    if (p[s]->link.ClockPosition() == kUserSeat) actor = s;
  }
  return p;
}

TEST(TournamentLink, TheOwnClockSendsTimeOutOnceAndEndsTheGame) {
  int actor = 0;
  auto p = Deal(actor);
  ASSERT_NE(actor, 0);
  Player& me = *p[actor];
  EXPECT_EQ(me.link.ClockSeconds(), kMoveSeconds);
  for (int k = 0; k < kMoveSeconds + 5; ++k) me.link.Tick();
  const std::string out = me.link.TakeOutput();
  EXPECT_EQ(out, TimeOutFrame(actor));
  ASSERT_EQ(me.ends.size(), 1u);
  EXPECT_EQ(me.ends[0].first, GameEnd::OwnTimeUp);
  EXPECT_TRUE(me.link.CloseWanted());
  EXPECT_EQ(me.link.LinkState(), Link::Over);
  // Eighteen seconds of "STimerA", seven of "STimerB", then "WWrongs".
  ASSERT_EQ(me.effects.size(), 26u);
  EXPECT_EQ(me.effects[17], "STimerA");
  EXPECT_EQ(me.effects[18], "STimerB");
  EXPECT_EQ(me.effects[24], "STimerB");
  EXPECT_EQ(me.effects[25], "WWrongs");
  // Another seat's clock running out sends nothing: the server times that seat out.
  Player& other = *p[actor % 4 + 1];
  for (int k = 0; k < kMoveSeconds + 5; ++k) other.link.Tick();
  EXPECT_EQ(other.link.TakeOutput(), "");
  EXPECT_TRUE(other.ends.empty());
}

TEST(TournamentLink, FramesThatEndTheGame) {
  struct Case {
    std::string frames;
    GameEnd end;
    int seat;
    std::vector<std::string> effects;
  };
  const Case cases[] = {
      {LeftFrame(3), GameEnd::Left, 3, {"WWrongs"}},
      {TimeUpFrame(2), GameEnd::TimeUp, 2, {"WKoGutX"}},
      {EndFrame(), GameEnd::Over, 0, {}},
      {EndFrame() + LeftFrame(3) + TimeUpFrame(2), GameEnd::Over, 0, {}},  // "a" after the game is over
  };
  for (const Case& c : cases) {
    int actor = 0;
    auto p = Deal(actor);
    Player& me = *p[1];
    me.link.Received(c.frames);
    ASSERT_EQ(me.ends.size(), 1u) << c.frames;
    EXPECT_EQ(me.ends[0].first, c.end);
    EXPECT_EQ(me.ends[0].second, c.seat);
    EXPECT_EQ(me.effects, c.effects);
    EXPECT_EQ(me.link.LinkState(), Link::Over);
    EXPECT_EQ(me.link.ClockPosition(), 0);
  }
  // A dropped connection ends a game under way, not one that has not begun.
  Player waiting(2);
  waiting.link.Dropped();
  EXPECT_TRUE(waiting.ends.empty());
  int actor = 0;
  auto p = Deal(actor);
  p[2]->link.Dropped();
  ASSERT_EQ(p[2]->ends.size(), 1u);
  EXPECT_EQ(p[2]->ends[0].first, GameEnd::Lost);
}

TEST(TournamentLink, ChatGoesOutFilteredOnceAnnounced) {
  Game game(nullptr, nullptr);
  TournamentLink link(game, 3);
  EXPECT_FALSE(link.SendChat("early"));
  link.Connected();
  EXPECT_EQ(link.TakeOutput(), AnnounceFrame(3));
  EXPECT_TRUE(link.SendChat("hi"));
  EXPECT_EQ(link.TakeOutput(), "shi" + std::string(46, '#') + "3");
  EXPECT_FALSE(link.SendChat(""));
}

}  // namespace
}  // namespace tarvel::tournament

namespace tarvel::tournament {
namespace {

TEST(TournamentLink, AnEndFrameHeldBehindAMovesPauseStillEndsTheGameWhenTheServerCloses) {
  DealRandom random(9);
  const std::string deal = DealText(random);
  std::array<std::unique_ptr<testing::TableClient>, 5> c;
  for (int s = 1; s <= 4; ++s) {
    c[s] = std::make_unique<testing::TableClient>(s);
    c[s]->Connected();
    c[s]->Feed(deal);
  }
  int actor = 0;
  for (int s = 1; s <= 4; ++s)
    if (c[s]->MyTurn()) actor = s;
  ASSERT_NE(actor, 0);
  // Two moves, the second by whoever acts next, and a third seat that receives both at once.
  const auto frameFor = [](const std::vector<std::string>& frames, int target) {
    for (const std::string& frame : frames)
      if (frame[kMoveLength - 1] == static_cast<char>('0' + target)) return frame;
    return std::string();
  };
  const std::vector<std::string> first = c[actor]->Act();
  const int next = c[actor]->ActingSeat();
  ASSERT_NE(next, 0);
  if (next != actor) c[next]->Feed(frameFor(first, next));
  const std::vector<std::string> second = c[next]->Act();
  int receiver = 1;
  while (receiver == actor || receiver == next) ++receiver;
  const std::string moves = frameFor(first, receiver) + frameFor(second, receiver);
  ASSERT_EQ(moves.size(), 2 * kFrameLength);
  // The server relays the move, ends the game and closes, all before the receiver's pause is over.
  TournamentLink& link = c[receiver]->link;
  link.Received(moves + EndFrame());
  ASSERT_GT(link.PauseMs(), 0);
  EXPECT_FALSE(c[receiver]->ended);
  link.Dropped();
  EXPECT_EQ(c[receiver]->applied, 2);
  EXPECT_TRUE(c[receiver]->ended) << "the end frame, not a lost connection";
  EXPECT_EQ(link.LinkState(), Link::Over);
}

}  // namespace
}  // namespace tarvel::tournament

namespace tarvel::tournament {
namespace {

// The key the server gives the seat with the deal goes with the announce frame of the link that comes
// back after a lost connection, and with no other: a game that ended or was left keeps none.
TEST(TournamentLink, TheSeatsKeyIsKeptOnlyToComeBackAfterALostConnection) {
  const std::string key = "00112233445566778899AABBCCDDEEFF";
  DealRandom random(21);
  const std::string deal = DealText(random);
  const auto keyed = [&] {
    auto me = std::make_unique<Player>(2);
    // A key for another seat is not this seat's.
    me->link.Received(KeyFrame(std::string(32, 'A'), 3) + KeyFrame(key, 2) + deal);
    EXPECT_TRUE(me->link.Dealt());
    EXPECT_EQ(me->link.Key(), key);
    return me;
  };
  auto lost = keyed();
  lost->link.Dropped();
  ASSERT_EQ(lost->ends.size(), 1u);
  EXPECT_EQ(lost->ends[0].first, GameEnd::Lost);
  Game game(nullptr, nullptr);
  TournamentLink back(game, 2, lost->link.Key());
  back.Connected();
  EXPECT_EQ(back.TakeOutput(), AnnounceFrame(2) + UnlockFrame(key, 2));
  EXPECT_EQ(back.Key(), key);

  const std::pair<const char*, std::function<void(TournamentLink&)>> endings[] = {
      {"the end frame", [](TournamentLink& l) { l.Received(EndFrame()); }},
      {"a seat left", [](TournamentLink& l) { l.Received(LeftFrame(3)); }},
      {"a seat's time is up", [](TournamentLink& l) { l.Received(TimeUpFrame(4)); }},
      {"the table was left", [](TournamentLink& l) { l.LeaveTable(); }},
      {"exit to menu", [](TournamentLink& l) { l.ExitToMenu(); }},
  };
  for (const auto& [what, end] : endings) {
    auto me = keyed();
    end(me->link);
    EXPECT_TRUE(me->link.GameOver()) << what;
    EXPECT_EQ(me->link.Key(), "") << what;
  }
}

// A player who comes back: the rebuild is checked step by step before the table takes it, and the
// notices of seats that drop and return reach the game only while it runs.
TEST(TournamentLink, ARebuildThatDoesNotAddUpLeavesTheTableAsItWas) {
  DealRandom random(21);
  const std::string deal = DealText(random);
  Game reference(nullptr, nullptr);
  ASSERT_TRUE(StartTournamentDeal(reference, deal, 2));
  const int first = SeatAt(2, ActingPosition(reference));
  const int other = first % 4 + 1;
  struct Case {
    std::vector<ReplayedStep> steps;
    bool rebuilt;
  };
  const Case cases[] = {
      {{}, true},
      {{{first, 1, false}}, true},
      {{{other, 1, false}}, false},                     // not that seat's turn
      {{{first, 0, true}}, false},                      // the lead cannot be passed
      {{{first, 1, false}, {first, 1, false}}, false},  // nor made twice
  };
  for (const Case& c : cases) {
    Player me(2);
    me.game.st.Step = 77;  // what the table showed before
    me.link.Received(RebuildFrames(deal, c.steps, 20, 2));
    EXPECT_EQ(me.link.Dealt(), c.rebuilt) << c.steps.size();
    if (c.rebuilt) {
      EXPECT_TRUE(me.ends.empty());
      EXPECT_EQ(me.link.ClockSeconds(), 20);
      EXPECT_TRUE(me.effects.empty());
    } else {
      ASSERT_EQ(me.ends.size(), 1u);
      EXPECT_EQ(me.ends[0].first, GameEnd::Lost);
      EXPECT_EQ(me.game.st.Step, 77);
      EXPECT_TRUE(me.link.CloseWanted());
    }
  }
  // Meant for another seat, or once the game runs: no effect.
  Player elsewhere(3);
  elsewhere.link.Received(RebuildFrames(deal, {}, 20, 2));
  EXPECT_FALSE(elsewhere.link.Dealt());
  int actor = 0;
  auto p = Deal(actor);
  const GameState before = p[1]->game.st;
  p[1]->link.Received(RebuildFrames(deal, {{first, 1, false}}, 20, 1));
  EXPECT_EQ(testing::Difference(before, 1, p[1]->game.st, 1), "");

  std::vector<std::pair<int, bool>> notices;
  p[1]->link.events.seatAway = [&](int seat, bool away) { notices.push_back({seat, away}); };
  p[1]->link.Received(AwayFrame(3) + AwayFrame(3) + AwayFrame(1) + BackFrame(3));
  EXPECT_EQ(notices, (std::vector<std::pair<int, bool>>{{3, true}, {3, false}}));
  EXPECT_FALSE(p[1]->link.Away(3));
}

}  // namespace
}  // namespace tarvel::tournament
