/*
 * Turns one move request into a checked answer. A seat in the two-seat pair goes to the endgame
 * with a record built from the state, and every other seat goes to the four-seat rule for its move
 * kind. Every answer then passes the bout limits and a legality check, which can only turn it into
 * a stop. The player object supplies its presenter, solver and thinking text and counts its
 * decisions; the free function uses the fast solver and none of these.
 */
#include "ai/computer_player.h"

#include "ai/attack_rules.h"
#include "ai/defence_rules.h"
#include "ai/hand_queries.h"

namespace tarvel {

namespace {

// The bout limits and the legality check every answer goes through.
MoveAnswer Limit(const GameState& g, MoveKind kind, int seat, MoveAnswer a) {
  if (kind != MoveKind::Cover) {
    // Cover answers skip these limits. Any other answer stops when KolHods reaches BoutMax, when
    // the defender holds no cards, or when the defender's card count equals KolFree.
    const int d = RolesOf(g).defender;
    if (g.KolHods == g.BoutMax || g.KolCards[d] == 0 || g.KolCards[d] == g.KolFree) a.stop = true;
  }
  if (a.stop || a.slot < 1 || a.slot > 36) return {0, true};
  const TStr2 card = g.CardsI[seat][a.slot];
  const Byte level = g.CardsJ[seat][a.slot];
  bool legal = true;
  if (kind == MoveKind::Add || kind == MoveKind::AddToTaker) {
    legal = false;
    // An added card is legal only when its level equals one of the levels in InGameJ slots 1..10,
    // and never when its level is empty.
    for (int k = 1; k <= 10; ++k) legal |= level != kEmptyLevel && g.InGameJ[k] == level;
  } else if (kind == MoveKind::Cover) {
    legal = !card.IsEmpty() && Beats(g.KartaHod, g.DostHod, card, level, g.Koz);
  } else {
    legal = !card.IsEmpty();
  }
  return legal ? a : MoveAnswer{0, true};
}

MoveAnswer Decide(const GameState& g, MoveKind kind, int seat, bool partnerFlag, Presenter* view,
                  Solver solver, const std::string& think, ChooseMoveStats* stats) {
  MoveAnswer a;
  if (g.PairMode && InPair(g.PairCode, seat)) {
    StatTarvel2 r = MakeEndgameRecord(g, seat, PairOther(g.PairCode, seat));
    r.Think = think;
    if (view) {
      view->Say(seat, Speech::Blank);
      // The lambda keeps the raw presenter pointer, so the presenter must outlive this decision.
      r.Image = [view, seat](const std::string& text) { view->ThinkingText(seat, text); };
    }
    a = EndgameChoice(kind, r, solver);
    if (view) view->Say(seat, Speech::Name);
    if (stats) ++stats->endgameDecisions;
  } else {
    switch (kind) {
      case MoveKind::Lead:
        a = LeadRule(g, seat);
        break;
      case MoveKind::Add:
        a = AddRule(g, seat, partnerFlag);
        break;
      case MoveKind::Cover:
        a = DefendRule(g, seat);
        break;
      case MoveKind::AddToTaker:
        a = ThrowInToTakerRule(g, seat);
        break;
    }
  }
  // Every call counts in decisions, while endgameDecisions counts only the calls that went to the
  // endgame.
  if (stats) ++stats->decisions;
  return Limit(g, kind, seat, a);
}

}  // namespace

MoveAnswer ComputerPlayer::ChooseMove(const GameState& g, MoveKind kind, int seat, bool partnerFlag) {
  return Decide(g, kind, seat, partnerFlag, view_, solver_, think_, &stats_);
}

// Without a presenter no progress is shown, so no thinking text is needed.
MoveAnswer ChooseMove(const GameState& g, MoveKind kind, int seat, bool partnerFlag) {
  return Decide(g, kind, seat, partnerFlag, nullptr, Solver::Fast, {}, nullptr);
}

}  // namespace tarvel
