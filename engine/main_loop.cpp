// The step timer's game part, the start of play and the main button.
#include "engine/bout_phase.h"
#include "engine/game.h"
#include "engine/sounds.h"

namespace tarvel {

bool Tick(Game& g) {
  GameState& st = g.st;
  if (!st.GameOn) return false;
  if (st.DealOver) {
    if (!st.DealShown) ShowDealResult(g);
    return false;
  }
  const int actor = Actor(st);
  if (actor == kUserSeat && UserCanOnlyPass(st)) {
    // The rules leave the user no card to throw in: the pass is his only answer, so the tick gives it
    // at the pace of the computer seats instead of waiting for a press that decides nothing. In a
    // network game it is made on his own machine and goes to the others as his move.
    PlayStep(g, StepAnswer::Decline());
    AnnounceStockEmpty(g);
    return true;
  }
  // Only a local game's computer seats are driven by the tick; a network host drives its own.
  if (g.kind == GameKind::Local && actor >= 1 && actor <= 3) PlayStep(g, StepAnswer::Ask());
  return false;
}

void StartPlay(Game& g) {
  GameState& st = g.st;
  if (st.StartPhase != 1) return;
  st.StartPhase = 2;
  st.Step = kLead;
  SetMainButton(g, StartOfBoutCaption(st), false);
  if (st.Hod == kUserSeat) g.View().Say(kUserSeat, Speech::IGo);
  g.View().SetStepTimer(true);
}

void MainButton(Game& g) {
  GameState& st = g.st;
  if (!g.controls.main.enabled || !st.GameOn) return;
  if (st.StartPhase == 1) {
    StartPlay(g);
    return;
  }
  if (st.DealOver) {
    if (!st.DealShown || st.GameComplete) return;
    g.View().SetStepTimer(false);
    NewDeal(g, true);
    return;
  }
  PlayStep(g, StepAnswer::Decline());
  AnnounceStockEmpty(g);
}

void AnnounceStockEmpty(Game& g) {
  GameState& st = g.st;
  if (!st.GameOn || st.Och <= 36 || st.StockEmptyHeard) return;
  g.View().DrawTable();
  g.View().PlaySound(sound::kStockEmpty, true);
  st.StockEmptyHeard = true;
}

}  // namespace tarvel
