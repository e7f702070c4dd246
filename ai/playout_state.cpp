/*
 * Copies an engine deal into card sets and steps it for the search. PlayStateOf fills the state
 * from a GameState; Roles, Actor, Kind and Legal read the current step and modes; Apply checks an
 * answer against Legal, then either lays a card and moves the step by the four-seat or two-seat
 * successor table, or, on a closing step, calls Close. Close ends the bout, refills hands from the
 * stock, picks the next attacker, then updates the lone-player direction, changes mode and tests
 * for the deal's end, in that order. All of these share the mode fields outMode, pairMode and
 * loneAttack, which decide both the roles and which step table applies.
 */
#include "ai/playout_state.h"

#include <algorithm>

#include "engine/bout_phase.h"

namespace tarvel {

using bits::Bit;
using bits::CardSet;

namespace {

enum class PhaseKind { Lead, Add, ToTaker, Cover, CloseTake, CloseDiscard, None };

// Two-seat and four-seat steps are looked up in separate switches, so the answer depends on
// twoSeat as well as the step; any unlisted step gives None, for which Legal allows no answer.
PhaseKind KindOfPhase(int step, bool twoSeat) {
  if (twoSeat) {
    switch (step) {
      case kLead2:
        return PhaseKind::Lead;
      case kThrow2:
        return PhaseKind::Add;
      case kCover2:
        return PhaseKind::Cover;
      case kToTaker2:
        return PhaseKind::ToTaker;
      case kCloseDiscard2:
        return PhaseKind::CloseDiscard;
      case kCloseTake2:
        return PhaseKind::CloseTake;
      default:
        return PhaseKind::None;
    }
  }
  switch (step) {
    case kLead4:
      return PhaseKind::Lead;
    case kAThrow:
    case kAThrowAgain:
    case kPThrow:
    case kPThrowAgain:
      return PhaseKind::Add;
    case kATakes:
    case kAToTakerLast:
    case kPToTakerFirst:
    case kPToTaker:
      return PhaseKind::ToTaker;
    case kDCover:
    case kDCoverAgain:
      return PhaseKind::Cover;
    case kCloseTake4:
      return PhaseKind::CloseTake;
    case kCloseDiscard4:
      return PhaseKind::CloseDiscard;
    default:
      return PhaseKind::None;
  }
}

// Each pair is (previous attacker, new attacker): a match in toPhase1 sets outPhase 1, in toPhase2
// sets 2, and flipped is the seat whose keeping the attack toggles the phase. The table's row 0 is
// empty because outSeat runs 1..4.
struct PhaseRow {
  std::uint8_t toPhase1[3][2];
  std::uint8_t toPhase2[3][2];
  std::uint8_t flipped;
};
// The lone-player mode's direction after a bout, by the seat that is out (the engine's table).
constexpr PhaseRow kPhaseTable[5] = {
    {},
    {{{2, 3}, {3, 2}, {4, 2}}, {{2, 4}, {3, 4}, {4, 3}}, 3},
    {{{3, 4}, {4, 3}, {1, 3}}, {{3, 1}, {4, 1}, {1, 4}}, 4},
    {{{4, 1}, {1, 4}, {2, 4}}, {{4, 2}, {1, 2}, {2, 1}}, 1},
    {{{1, 2}, {2, 1}, {3, 1}}, {{1, 3}, {2, 3}, {3, 2}}, 2},
};

}  // namespace

// In pair mode the defender is the other pair seat, or the next seat if the attacker is outside
// the pair. Otherwise outPhase 2 of lone-player mode reverses the direction, and only the
// four-seat case gets a partner.
BoutRoles PlayState::Roles() const {
  BoutRoles r;
  r.attacker = hod;
  if (pairMode) {
    r.twoSeat = true;
    r.defender = InPair(pairCode, hod) ? PairOther(pairCode, hod) : NextSeat(hod);
    return r;
  }
  const bool reverse = outMode && outPhase == 2;
  r.defender = reverse ? PrevSeat(hod) : NextSeat(hod);
  if (loneAttack) {
    r.twoSeat = true;
    return r;
  }
  r.partner = PartnerOf(hod);
  return r;
}

int PlayState::Actor() const {
  return over ? 0 : SeatActingAt(step, Roles());
}

// The closing steps and None report Lead, like a real lead.
MoveKind PlayState::Kind() const {
  switch (KindOfPhase(step, TwoSeat())) {
    case PhaseKind::Add:
      return MoveKind::Add;
    case PhaseKind::Cover:
      return MoveKind::Cover;
    case PhaseKind::ToTaker:
      return MoveKind::AddToTaker;
    default:
      return MoveKind::Lead;
  }
}

// Adding is refused once attacks reach boutMax, when the defender holds nothing, or when the
// defender's card count equals the uncovered count: a defender with 2 cards facing 2 uncovered may
// only be passed to. Added cards must share a rank with a table card.
LegalAnswers PlayState::Legal() const {
  LegalAnswers out;
  if (over) return out;
  const BoutRoles r = Roles();
  const PhaseKind kind = KindOfPhase(step, r.twoSeat);
  const int actor = Actor();
  switch (kind) {
    case PhaseKind::Lead:
      out.cards = hand[actor];
      break;
    case PhaseKind::Add:
    case PhaseKind::ToTaker: {
      out.decline = true;
      const int d = Count(r.defender);
      if (attacks >= boutMax || d == 0 || d == uncovered) break;
      out.cards = hand[actor] & bits::SameRanks(table);
      break;
    }
    case PhaseKind::Cover:
      out.decline = true;
      // With attack at -1 no card can cover, leaving only the decline.
      if (attack >= 0) out.cards = hand[actor] & bits::Beaters(attack, trump);
      break;
    case PhaseKind::CloseTake:
    case PhaseKind::CloseDiscard:
      out.decline = true;
      break;
    case PhaseKind::None:
      break;
  }
  return out;
}

namespace {

// Draws in stock order until the seat holds 6 or och passes 36; och advances even over a -1
// position.
void Refill(PlayState& s, int seat) {
  while (s.Count(seat) < 6 && s.och <= 36) {
    const int card = s.stock[s.och++];
    if (card >= 0) s.hand[seat] |= Bit(card);  // a position the caller left empty draws nothing
  }
}

void UpdateOutPhase(PlayState& s) {
  if (!s.outMode || s.outSeat < 1 || s.outSeat > 4) return;
  const PhaseRow& row = kPhaseTable[s.outSeat];
  for (int i = 0; i < 3; ++i) {
    if (row.toPhase1[i][0] == s.prevHod && row.toPhase1[i][1] == s.hod) s.outPhase = 1;
    if (row.toPhase2[i][0] == s.prevHod && row.toPhase2[i][1] == s.hod) s.outPhase = 2;
  }
  // The flip test runs after the pair tests, so it overrides them when the flipped seat attacks
  // twice.
  if (s.prevHod == row.flipped && s.hod == row.flipped) s.outPhase = s.outPhase == 1 ? 2 : 1;
}

// If NextSeat(a) is b the code is a*10+b, otherwise b*10+a; for seats 2 and 3 with NextSeat(2)
// being 3 it is 23. An attacker outside the pair hands the attack to its partner.
void EnterPairMode(PlayState& s, int a, int b) {
  s.outMode = false;
  s.outSeat = 0;
  s.outPhase = 0;
  s.pairMode = true;
  const int first = NextSeat(a) == b ? a : b;
  s.pairCode = static_cast<std::uint8_t>(first * 10 + NextSeat(first));
  if (!InPair(s.pairCode, s.hod)) s.hod = static_cast<std::uint8_t>(PartnerOf(s.hod));
  s.step = kLead;
}

// Seats with empty hands are out. From plain play, one out seat S starts lone-player mode for its
// partner L: if S had the attack L takes it in phase 2, if L attacks phase 1, otherwise the phase
// depends on whether L follows the attacker. Two out seats of different teams start pair mode at
// once.
void EnterOrChangeMode(PlayState& s) {
  int out[4], in[4], nOut = 0, nIn = 0;
  for (int seat = 1; seat <= 4; ++seat) {
    if (s.hand[seat] == 0)
      out[nOut++] = seat;
    else
      in[nIn++] = seat;
  }
  if (!s.outMode && !s.pairMode) {
    if (nOut == 1) {
      const int S = out[0], L = PartnerOf(S);
      s.outMode = true;
      s.outSeat = static_cast<std::uint8_t>(S);
      if (s.hod == S) {
        s.hod = static_cast<std::uint8_t>(L);
        s.outPhase = 2;
      } else if (s.hod == L) {
        s.outPhase = 1;
      } else {
        s.outPhase = NextSeat(s.hod) == L ? 1 : 2;
      }
      s.step = kLead;
      return;
    }
    if (nOut == 2 && TeamOf(out[0]) != TeamOf(out[1])) EnterPairMode(s, in[0], in[1]);
    return;
  }
  if (s.outMode && nOut == 2) {
    const int L = PartnerOf(s.outSeat);
    // Pair mode starts from lone-player mode only while L still holds cards.
    if (s.hand[L] == 0) return;
    EnterPairMode(s, L, in[0] == L ? in[1] : in[0]);
  }
}

// Winner 1 when seats 2 and 4 are both out but not both 1 and 3, winner 0 the reverse, 2 when all
// four are out; any other pattern leaves the deal running.
void TestDealEnd(PlayState& s) {
  const bool out1 = !s.hand[1], out2 = !s.hand[2], out3 = !s.hand[3], out4 = !s.hand[4];
  if (out2 && out4 && !(out1 && out3)) {
    s.over = true;
    s.winner = 1;
  } else if (out1 && out3 && !(out2 && out4)) {
    s.over = true;
    s.winner = 0;
  } else if (out1 && out2 && out3 && out4) {
    s.over = true;
    s.winner = 2;
  }
}

// Refills go attacker, partner, then defender only after a discard, and only with four seats; the
// order decides who gets the last stock cards. After a discard the defender attacks next; after a
// four-seat take the partner does, and a two-seat take leaves the attacker unchanged.
void Close(PlayState& s, bool take) {
  const BoutRoles r = s.Roles();
  s.prevHod = s.hod;
  s.step = kLead;
  if (take) {
    s.hand[r.defender] |= s.table;
  } else {
    s.discard |= s.table;
    s.boutMax = 6;
  }
  if (!r.twoSeat) {
    Refill(s, r.attacker);
    Refill(s, r.partner);
    if (!take) Refill(s, r.defender);
  }
  if (!take)
    s.hod = static_cast<std::uint8_t>(r.defender);
  else if (!r.twoSeat)
    s.hod = static_cast<std::uint8_t>(r.partner);
  s.table = 0;
  s.attacks = s.uncovered = 0;
  s.attack = -1;
  // The direction is updated before the mode change, so a mode entered just now keeps the phase
  // EnterOrChangeMode sets; loneAttack is computed last, from the final attacker and mode.
  UpdateOutPhase(s);
  EnterOrChangeMode(s);
  TestDealEnd(s);
  s.loneAttack = s.outMode && s.hod == PartnerOf(s.outSeat);
}

// A cover clears the uncovered count, a card to a taker adds one, a lead or add sets it to 1.
// Every non-cover card becomes the attack the next cover must beat and counts toward attacks.
void Lay(PlayState& s, int seat, int card, PhaseKind kind) {
  if (kind == PhaseKind::Cover)
    s.uncovered = 0;
  else if (kind == PhaseKind::ToTaker)
    ++s.uncovered;
  else
    s.uncovered = 1;
  s.hand[seat] &= ~Bit(card);
  s.table |= Bit(card);
  if (kind != PhaseKind::Cover) {
    s.attack = static_cast<std::int8_t>(card);
    ++s.attacks;
  }
}

// The phase after each answer, as the engine's bout machine moves.
struct Next {
  // card is the step after laying a card, decline the step after answering without one.
  std::uint8_t card, decline;
};
// For example, after kDCover a card leads to kAThrow and a decline to kATakes; an unlisted step
// gives step 0.
Next FourSeatNext(int step) {
  switch (step) {
    case kLead4:
      return {kDCover, 0};
    case kDCover:
      return {kAThrow, kATakes};
    case kDCoverAgain:
      return {kPThrowAgain, kPToTakerFirst};
    case kAThrow:
      return {kDCover, kPThrow};
    case kAThrowAgain:
      return {kDCover, kCloseDiscard4};
    case kPThrow:
      return {kDCoverAgain, kCloseDiscard4};
    case kPThrowAgain:
      return {kDCoverAgain, kAThrowAgain};
    case kATakes:
      return {kATakes, kPToTaker};
    case kPToTaker:
      return {kPToTaker, kCloseTake4};
    case kPToTakerFirst:
      return {kPToTakerFirst, kAToTakerLast};
    case kAToTakerLast:
      return {kAToTakerLast, kCloseTake4};
    default:
      return {0, 0};
  }
}
Next TwoSeatNext(int step) {
  switch (step) {
    case kLead2:
      return {kCover2, 0};
    case kCover2:
      return {kThrow2, kToTaker2};
    case kThrow2:
      return {kCover2, kCloseDiscard2};
    case kToTaker2:
      return {kToTaker2, kCloseTake2};
    default:
      return {0, 0};
  }
}

}  // namespace

// The successor is looked up and the actor read before step changes, since both depend on the
// current step.
bool PlayState::Apply(PlayAnswer answer) {
  if (over) return false;
  const bool twoSeat = TwoSeat();
  const PhaseKind kind = KindOfPhase(step, twoSeat);
  const LegalAnswers legal = Legal();
  // A card must be 0..35 and in the legal set; a decline must be allowed.
  if (answer.IsCard() ? (answer.card > 35 || !(legal.cards & Bit(answer.card))) : !legal.decline)
    return false;
  if (kind == PhaseKind::CloseTake || kind == PhaseKind::CloseDiscard) {
    Close(*this, kind == PhaseKind::CloseTake);
    return true;
  }
  const Next next = twoSeat ? TwoSeatNext(step) : FourSeatNext(step);
  if (answer.IsCard()) {
    Lay(*this, Actor(), answer.card, kind);
    step = next.card;
  } else {
    step = next.decline;
  }
  return true;
}

// A negative IndexOf means no card and is skipped for hands, table and discard, but the stock
// keeps -1 entries so positions stay aligned with och.
PlayState PlayStateOf(const GameState& g) {
  PlayState s;
  for (int seat = 1; seat <= 4; ++seat)
    for (int k = 1; k <= 36; ++k)
      if (const int c = bits::IndexOf(g.CardsI[seat][k]); c >= 0) s.hand[seat] |= Bit(c);
  for (int k = 1; k <= 12; ++k)
    if (const int c = bits::IndexOf(g.InGameI[k]); c >= 0) s.table |= Bit(c);
  for (int k = 1; k <= 36; ++k)
    if (const int c = bits::IndexOf(g.Bito[k]); c >= 0) s.discard |= Bit(c);
  for (int p = 1; p <= 36; ++p) s.stock[p] = static_cast<std::int8_t>(bits::IndexOf(g.KolodaI[p]));
  s.och = g.Och;
  s.trump = static_cast<std::uint8_t>(std::max(0, SuitNumber(g.Koz) - 1));  // hearts before a deal
  s.attack = static_cast<std::int8_t>(bits::IndexOf(g.KartaHod));
  s.hod = g.Hod;
  s.prevHod = g.PrevHod;
  s.step = g.Step;
  s.attacks = g.KolHods;
  s.uncovered = g.KolFree;
  s.boutMax = g.BoutMax;
  s.outMode = g.OutMode;
  s.outSeat = g.OutSeat;
  s.outPhase = g.OutPhase;
  s.loneAttack = g.LoneAttack;
  s.pairMode = g.PairMode;
  s.pairCode = g.PairCode;
  s.over = g.DealOver;
  if (g.DealOver) {
    const auto& k = g.KolCards;
    // Derived from hand counts: with seats 2 and 4 empty and seat 1 holding 3 cards the winner is
    // 1.
    s.winner = k[2] == 0 && k[4] == 0 && (k[1] || k[3])   ? 1
               : k[1] == 0 && k[3] == 0 && (k[2] || k[4]) ? 0
                                                          : 2;
  }
  return s;
}

}  // namespace tarvel
