// What the user may lay at seat 4, and the tests of a card he clicks.
#include "engine/game.h"

namespace tarvel {

// Gives an empty UserMove unless a deal is running (StartPhase 2, GameOn, not DealOver) and seat 4
// is the one to act. Two-seat play maps Steps 1 to 4 through the table; otherwise only the listed
// steps allow a card, e.g. Step 7 is an add and Step 14 a cover.
UserMove UserMoveKind(const GameState& st) {
  if (st.StartPhase != 2 || !st.GameOn || st.DealOver || Actor(st) != kUserSeat) return {};
  const bool twoSeat = RolesOf(st).twoSeat;
  MoveKind kind;
  if (twoSeat) {
    // Indexed by Step itself; entry 0 only fills the slot and is never reached.
    static constexpr MoveKind kByPhase[5] = {MoveKind::Lead, MoveKind::Lead, MoveKind::Add, MoveKind::Cover,
                                             MoveKind::AddToTaker};
    if (st.Step < 1 || st.Step > 4) return {};
    kind = kByPhase[st.Step];
  } else {
    switch (st.Step) {
      case 1:
        kind = MoveKind::Lead;
        break;
      case 2:
      case 4:
      case 7:
      case 9:
        kind = MoveKind::Add;
        break;
      case 3:
      case 5:
      case 8:
      case 10:
        kind = MoveKind::AddToTaker;
        break;
      case 6:
      case 14:
        kind = MoveKind::Cover;
        break;
      default:
        return {};
    }
  }
  return {true, kind};
}

bool UserCanOnlyPass(const GameState& st) {
  const UserMove m = UserMoveKind(st);
  // Only an add, to the bout or to a taker, can force a pass; a lead or a cover never does.
  if (!m.allowed || (m.kind != MoveKind::Add && m.kind != MoveKind::AddToTaker)) return false;
  // Hand slots run from 1 to KolCards; with an empty hand the loop is skipped and the answer is
  // true.
  for (int k = 1; k <= st.KolCards[kUserSeat]; ++k) {
    const CardTest t = TestUserCard(st, st.CardsI[kUserSeat][k], st.CardsJ[kUserSeat][k], m.kind);
    if (!t.limitReached && !t.wrongCard) return false;
  }
  return true;
}

bool AttackLimitReached(const GameState& st) {
  const int d = RolesOf(st).defender;
  // Adding stops when the bout holds BoutMax attacks, when the defender has no cards, or when his
  // card count equals KolFree.
  return st.KolHods >= st.BoutMax || st.KolCards[d] == 0 || st.KolCards[d] == st.KolFree;
}

CardTest TestUserCard(const GameState& st, TStr2 card, Byte level, MoveKind kind) {
  CardTest t;
  switch (kind) {
    // A lead is never refused.
    case MoveKind::Lead:
      break;
    case MoveKind::Add:
    case MoveKind::AddToTaker:
      t.limitReached = AttackLimitReached(st);
      t.wrongCard = !RankOnTable(st.InGameI, card);
      break;
    case MoveKind::Cover:
      // A cover must be a trump or of the led suit, and in the led suit its level must be at least
      // DostHod.
      t.wrongCard = (card.Suit() != st.KartaHod.Suit() && card.Suit() != st.Koz) ||
                    (card.Suit() == st.KartaHod.Suit() && level < st.DostHod);
      break;
  }
  return t;
}

Refusal RefusalOf(const GameState& st, TStr2 card, Byte level, MoveKind kind) {
  const CardTest t = TestUserCard(st, card, level, kind);
  // A card fault is reported before any limit, and of the limits a full bout comes before a
  // defender without room.
  if (t.wrongCard) return kind == MoveKind::Cover ? Refusal::DoesNotBeat : Refusal::RankNotOnTable;
  if (!t.limitReached) return Refusal::None;
  return st.KolHods >= st.BoutMax ? Refusal::BoutFull : Refusal::DefenderHasNoRoom;
}

}  // namespace tarvel
