// The end of a deal: the losing team, the outcome shown, and leaving the table.
#include "engine/game.h"

namespace tarvel {

bool TestDealEnd(Game& g) {
  GameState& st = g.st;
  const auto& k = st.KolCards;
  if (k[2] == 0 && k[4] == 0 && (k[1] != 0 || k[3] != 0)) {
    st.DealOver = true;
    ++st.TeamWins[1];
    st.LastRes = 4;
    g.View().DrawTeamPanel(1, st.TeamWins[1]);
  } else if (k[1] == 0 && k[3] == 0 && (k[2] != 0 || k[4] != 0)) {
    st.DealOver = true;
    ++st.TeamWins[0];
    st.LastRes = static_cast<Byte>(g.random.Uniform(0, 1) ? 3 : 1);  // the seat that leads next
    g.View().DrawTeamPanel(0, st.TeamWins[0]);
  } else if (k[1] == 0 && k[2] == 0 && k[3] == 0 && k[4] == 0) {
    st.DealOver = true;
    st.LastRes = 0;
  }
  return st.DealOver;
}

void ShowDealResult(Game& g) {
  GameState& st = g.st;
  const bool cycleDone = st.KonAll % kDealsPerCycle == 0;
  const bool third = st.KonAll % 3 == 0;  // a rated account's counter only stops at a multiple of three
  switch (g.kind) {
    case GameKind::Local:
      SetMainButton(g, Caption::WePlayStill, true);
      if (cycleDone) {
        EnableMainButton(g, false);
        st.GameComplete = true;
      }
      SetExitButton(g, Caption::ExitToMenu, true);
      if (g.ratedOnline) {
        // A rated series can only be left after a multiple of three deals and cannot go past it.
        EnableMainButton(g, !third);
        SetExitButton(g, Caption::ExitToMenu, third);
      }
      break;
    case GameKind::Network: {
      // A network game goes in blocks of three deals of this game. The machines load different
      // counters (a club member's earlier deals, a new player's none), so the block is counted from
      // this series' first deal: counted from KonAll, a host could close the block after two deals while
      // a client waited for a third deal with its exit locked.
      const bool blockDone = (st.KonAll - st.KonAtStart) % 3 == 0;
      SetMainButton(g, Caption::WePlayStill, g.ownNumber == 1 && !blockDone);
      SetExitButton(g, Caption::ExitToMenu, blockDone);
      if (cycleDone) st.GameComplete = true;
      break;
    }
    case GameKind::Tournament:
      SetMainButton(g, Caption::WePlayStill, false);
      SetExitButton(g, Caption::ExitToMenu, g.ownNumber == 1);
      break;
  }
  st.DealShown = true;

  g.View().ShowResult(OutcomeOf(st.LastRes));
}

SeriesOutcome LeaveAfterDeal(Game& g) {
  GameState& st = g.st;
  g.View().HideTableForMenu();
  st.TotalScore = st.ScoreAtStart + SeriesScore(st);
  SeriesOutcome out;
  out.seriesScore = SeriesScore(st);
  out.dealsPlayed = st.KonAll - st.KonAtStart;
  out.konAll = st.KonAll;
  out.totalScore = st.TotalScore;
  out.gameComplete = st.GameComplete;
  st.GameOn = false;
  SetMainButton(g, Caption::Ok, false, false);
  SetExitButton(g, Caption::ExitToMenu, false, false);
  return out;
}

bool AbandonSeries(Game& g) {
  g.View().HideTableForMenu();
  g.st.GameOn = false;
  g.ratedOnline = false;
  SetMainButton(g, Caption::Ok, false, false);
  SetExitButton(g, Caption::ExitToMenu, false, false);
  return g.player == PlayerKind::ClubMember;
}

}  // namespace tarvel
