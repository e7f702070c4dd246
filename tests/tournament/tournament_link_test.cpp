// One player's side of a tournament game: the clock, the frames that end a game, the chat.
#include "tournament/tournament_link.h"

#include <gtest/gtest.h>

#include <memory>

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
