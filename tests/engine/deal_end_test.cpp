/*
 * Exercises the end of a deal. TestDealEnd decides from each seat's card count whether the deal is
 * over and credits TeamWins and LastRes. Tick then shows the result once and sets the main and
 * exit buttons and GameComplete by game kind and deal count. SeriesScore and LeaveAfterDeal turn
 * the team tally into a score, and AbandonSeries ends a series mid-deal. Each test writes
 * GameState fields directly on a fresh TestGame before calling the engine.
 */
#include <gtest/gtest.h>

#include "fixtures.h"

namespace tarvel {
namespace {

using testing::TestGame;

TEST(DealEnd, TheTeamThatIsOutWins) {
  // k1 to k4 are the card counts of seats 1 to 4. When lastResFirstTeam is set, LastRes is only
  // checked to be 1 or 3, since that winner is drawn at random.
  struct Case {
    int k1, k2, k3, k4;
    bool over;
    int team0, team1;
    bool lastResFirstTeam;
    int lastRes;
  };
  // {3, 0, 1, 0}: seats 2 and 4 are out, so TeamWins[1] becomes 1 and LastRes 4. {0, 1, 2, 0}:
  // each team still holds cards, so nothing is credited.
  const Case cases[] = {
      {0, 2, 0, 0, true, 1, 0, true, 0},  // seats 1 and 3 out, seat 2 holds two cards
      {3, 0, 1, 0, true, 0, 1, false, 4},
      {0, 0, 0, 0, true, 0, 0, false, 0},  // a draw
      {0, 1, 2, 0, false, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    TestGame t;
    // Seats are indexed from 1, so slot 0 is filled with 0.
    t.st().KolCards = {0, Byte(c.k1), Byte(c.k2), Byte(c.k3), Byte(c.k4)};
    EXPECT_EQ(TestDealEnd(t.game), c.over);
    EXPECT_EQ(t.st().TeamWins[0], c.team0);
    EXPECT_EQ(t.st().TeamWins[1], c.team1);
    if (c.lastResFirstTeam)
      EXPECT_TRUE(t.st().LastRes == 1 || t.st().LastRes == 3);
    else
      EXPECT_EQ(t.st().LastRes, c.lastRes);
  }
}

TEST(DealEnd, TheWinnerOfTheFirstTeamIsDrawnAtRandom) {
  TestGame t(17);
  int seen[4] = {};
  for (int i = 0; i < 200; ++i) {
    // DealOver is cleared so that every round decides an unfinished deal again.
    t.st().DealOver = false;
    t.st().KolCards = {0, 0, 2, 0, 1};
    TestDealEnd(t.game);
    ++seen[t.st().LastRes];
  }
  // Over 200 draws each of 1 and 3 must come up more than 60 times, and nothing else may come up,
  // since the two counts sum to 200.
  EXPECT_GT(seen[1], 60);
  EXPECT_GT(seen[3], 60);
  EXPECT_EQ(seen[1] + seen[3], 200);
}

TEST(DealEnd, ShowingTheResult) {
  struct Case {
    int lastRes;
    int konAll;
    bool rated;
    const char* outcome;
    bool mainOn, exitOn, complete;
  };
  // Unrated, deal 5: both buttons on. KonAll 60 completes the cycle and disables main. Rated: at 6
  // (a multiple of 3) only exit is on; at 7 only main is on.
  const Case cases[] = {
      {1, 5, false, "result lost", true, true, false}, {3, 5, false, "result lost", true, true, false},
      {4, 5, false, "result won", true, true, false},  {0, 5, false, "result draw", true, true, false},
      {4, 60, false, "result won", false, true, true},  // the cycle is complete
      {4, 6, true, "result won", false, true, false},   // rated: leave only after a multiple of 3
      {4, 7, true, "result won", true, false, false},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.game.ratedOnline = c.rated;
    t.st().GameOn = true;
    t.st().DealOver = true;
    t.st().LastRes = Byte(c.lastRes);
    t.st().KonAll = c.konAll;
    Tick(t.game);
    EXPECT_TRUE(t.st().DealShown);
    EXPECT_EQ(t.view.Starting("result"), std::vector<std::string>{c.outcome});
    EXPECT_EQ(t.game.controls.main.caption, Caption::WePlayStill);
    EXPECT_EQ(t.game.controls.main.enabled, c.mainOn) << c.konAll;
    EXPECT_EQ(t.game.controls.exit.enabled, c.exitOn) << c.konAll;
    EXPECT_EQ(t.st().GameComplete, c.complete);
    t.view.Clear();
    // DealShown is already set, so a second tick emits no result event.
    Tick(t.game);  // shown once per deal
    EXPECT_TRUE(t.view.Starting("result").empty());
  }
}

TEST(DealEnd, NetworkAndTournamentButtons) {
  struct Case {
    GameKind kind;
    int own;
    int konAll;
    bool mainOn, exitOn, complete;
    int konAtStart = 0;
  };
  // Own number 1 may start the next deal mid-block while number 2 may not. With KonAtStart 7,
  // KonAll 10 gives 10 - 7 = 3 deals of this game, so exit opens for both.
  const Case cases[] = {
      {GameKind::Network, 1, 4, true, false, false},
      {GameKind::Network, 2, 4, false, false, false},
      {GameKind::Network, 1, 6, false, true, false},
      {GameKind::Network, 1, 30, false, true, true},
      {GameKind::Tournament, 1, 1, false, true, false},
      {GameKind::Tournament, 3, 1, false, false, false},
      // A club member's earlier deals count in his KonAll: the block of three is this game's own.
      {GameKind::Network, 1, 9, true, false, false, 7},
      {GameKind::Network, 2, 9, false, false, false, 7},
      {GameKind::Network, 1, 10, false, true, false, 7},
      {GameKind::Network, 2, 10, false, true, false, 7},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.game.kind = c.kind;
    t.game.ownNumber = c.own;
    t.st().GameOn = true;
    t.st().DealOver = true;
    t.st().KonAll = c.konAll;
    t.st().KonAtStart = c.konAtStart;
    Tick(t.game);
    EXPECT_EQ(t.game.controls.main.enabled, c.mainOn) << c.konAll << " from " << c.konAtStart;
    EXPECT_EQ(t.game.controls.exit.enabled, c.exitOn) << c.konAll << " from " << c.konAtStart;
    EXPECT_EQ(t.st().GameComplete, c.complete);
  }
}

TEST(DealEnd, SeriesScoreAndLeaving) {
  TestGame t;
  t.st().TeamWins = {1, 3};
  // Both values fit ten times TeamWins[1] minus TeamWins[0]: 10 × (3 - 1) = 20 and 10 × (1 - 4) =
  // -30.
  EXPECT_EQ(SeriesScore(t.st()), 20);
  t.st().TeamWins = {4, 1};
  EXPECT_EQ(SeriesScore(t.st()), -30);

  t.st().GameOn = true;
  t.st().ScoreAtStart = 100;
  t.st().KonAll = 60;
  t.st().KonAtStart = 55;
  t.st().GameComplete = true;
  // dealsPlayed is KonAll - KonAtStart = 60 - 55 = 5. totalScore is ScoreAtStart plus the series
  // score, 100 - 30 = 70, and it is also stored in TotalScore.
  const SeriesOutcome out = LeaveAfterDeal(t.game);
  EXPECT_EQ(out.seriesScore, -30);
  EXPECT_EQ(out.dealsPlayed, 5);
  EXPECT_EQ(out.totalScore, 70);
  EXPECT_EQ(t.st().TotalScore, 70);
  EXPECT_TRUE(out.gameComplete);
  EXPECT_FALSE(t.st().GameOn);
}

TEST(DealEnd, LeavingDuringADealDeletesOnlyAClubMembersRow) {
  TestGame t;
  t.game.player = PlayerKind::NewPlayer;
  NewDeal(t.game, false);
  // For a NewPlayer, AbandonSeries returns false yet still ends the game. For a ClubMember it
  // returns true and clears ratedOnline.
  EXPECT_FALSE(AbandonSeries(t.game));
  EXPECT_FALSE(t.st().GameOn);
  t.game.player = PlayerKind::ClubMember;
  t.game.ratedOnline = true;
  NewDeal(t.game, false);
  EXPECT_TRUE(AbandonSeries(t.game));
  EXPECT_FALSE(t.game.ratedOnline);
}

TEST(DealEnd, NoNewDealAfterTheCycleIsComplete) {
  TestGame t;
  t.st().GameOn = true;
  t.st().DealOver = true;
  t.st().LastRes = 4;
  t.st().KonAll = 60;
  Tick(t.game);
  ASSERT_TRUE(t.st().GameComplete);
  // The button is forced on so that only MainButton's own check on GameComplete can hold the deal
  // back.
  t.game.controls.main.enabled = true;  // even a stray press starts nothing
  MainButton(t.game);
  EXPECT_TRUE(t.st().DealOver);
  EXPECT_EQ(t.st().KonAll, 60);
}

}  // namespace
}  // namespace tarvel
