// The bout machine: one phase per call, four-seat and two-seat forms, and the closing operations.
#include "engine/bout_phase.h"
#include "engine/game.h"
#include "engine/sounds.h"

namespace tarvel {

namespace {

// True only when OutMode is on and OutPhase is 2; each note and the close message copy it into
// their reverse flag.
bool Reverse(const GameState& st) {
  return st.OutMode && st.OutPhase == 2;
}

// phaseAfter reads Step at the moment of the call, so callers set Step to the next phase first, as
// Lay, Pass and Take all do.
void Note(Game& g, NoteKind kind, int seat, int slot = 0, TStr2 card = kNoCard) {
  MoveNote n;
  n.kind = kind;
  n.seat = seat;
  n.slot = slot;
  n.card = card;
  n.reverse = Reverse(g.st);
  n.phaseAfter = g.st.Step;
  n.twoSeat = RolesOf(g.st).twoSeat;
  g.View().Announce(n);
}

// Lays a card and announces it with the phase that follows.
void Lay(Game& g, MoveKind kind, int seat, int slot, Byte nextStep) {
  // Read before LayCard, which empties the slot and re-sorts the hand; a later read would give
  // another card or "##".
  const TStr2 card = g.st.CardsI[seat][slot];
  LayCard(g, kind, seat, slot);
  g.st.Step = nextStep;
  // Indexed by the integer value of MoveKind, so the table covers values 0..4; 0 and 1 both
  // announce a lead.
  static constexpr NoteKind kNoteOf[5] = {NoteKind::Lead, NoteKind::Lead, NoteKind::Add, NoteKind::Cover,
                                          NoteKind::AddToTaker};
  Note(g, kNoteOf[static_cast<int>(kind)], seat, slot, card);
}

// A pass or done: the passing seat says so; `nextSeat` (0 for none) goes on and says "I Go...".
void Pass(Game& g, int seat, Byte nextStep, NoteKind note, int nextSeat) {
  g.st.Step = nextStep;
  g.View().Say(seat, Speech::ThatsAll);
  if (nextSeat) g.View().Say(nextSeat, Speech::IGo);
  // Only a PassMayBeBeaten pass, which leads to the discard close, plays the beaten sound; every
  // other pass plays the pass sound.
  const bool toDiscard = note == NoteKind::PassMayBeBeaten;
  g.View().PlaySound(toDiscard ? sound::kBeaten : sound::kPass, true);
  Note(g, note, seat);
}

void Take(Game& g, int defender, Byte nextStep) {
  // Set before the speech and the note, so the note carries the phase after the take.
  g.st.Step = nextStep;
  g.View().Say(defender, Speech::ITake);
  g.View().PlaySound(sound::kTake, true);
  Note(g, NoteKind::Take, defender);
}

bool SlotHoldsCard(const GameState& st, int seat, int slot) {
  // Hands are kept sorted and compact, so a slot past KolCards holds no card even if the range
  // were not checked.
  return slot >= 1 && slot <= st.KolCards[seat] && IsRealCard(st.CardsI[seat][slot]);
}

// A given card for an attack (kinds 2 and 4) or a cover (kind 3): legal in this phase?
bool GivenCardLegal(const GameState& st, int seat, int slot, MoveKind kind) {
  // A lead needs only a held card; the TestUserCard rules apply to adds, covers and throw-ins.
  if (!SlotHoldsCard(st, seat, slot)) return false;
  if (kind == MoveKind::Lead) return true;
  const CardTest t = TestUserCard(st, st.CardsI[seat][slot], st.CardsJ[seat][slot], kind);
  return !t.limitReached && !t.wrongCard;
}

// One answer for the acting seat: from the caller, or from the computer player.
struct Answer {
  // False only when a card given by the caller fails the legality test; the step then returns
  // false and Step does not move.
  bool valid = true;
  bool card = false;  // false: no card (pass, take, done)
  int slot = 0;
};
// With a given answer, done means no card and is always valid. Otherwise the computer player
// chooses, and its answer is turned into a card or no card here.
Answer Ask(Game& g, MoveKind kind, int seat, bool partnerFlag, bool given, int slot, bool done) {
  if (given) {
    if (done) return {true, false, 0};
    return {GivenCardLegal(g.st, seat, slot, kind), true, slot};
  }
  // With no chooser the answer is slot 0 with stop, so a lead falls back to slot 1 and any other
  // kind becomes no card.
  const MoveAnswer a = g.chooser ? g.chooser->ChooseMove(g.st, kind, seat, partnerFlag) : MoveAnswer{0, true};
  if (kind == MoveKind::Lead) {
    // A lead is obligatory: an answer that names no card of the hand leads the first card.
    return {true, true, SlotHoldsCard(g.st, seat, a.slot) ? a.slot : 1};
  }
  // A stop or an illegal choice becomes no card (a pass or a take) rather than a rejected move, so
  // a computer answer is always valid.
  if (a.stop || !GivenCardLegal(g.st, seat, a.slot, kind)) return {true, false, 0};
  return {true, true, a.slot};
}

// Throw-ins to a taker: a computer seat lays card after card in one call until it stops.
bool ToTaker(Game& g, int seat, bool partnerFlag, bool given, int slot, bool done, Byte nextStep,
             NoteKind passNote, int nextSeat) {
  // One answer per call: a laid card keeps Step unchanged, so the same seat is asked again on the
  // next call; done passes on to nextStep.
  if (given) {
    const Answer a = Ask(g, MoveKind::AddToTaker, seat, partnerFlag, true, slot, done);
    if (!a.valid) return false;
    if (a.card)
      Lay(g, MoveKind::AddToTaker, seat, a.slot, g.st.Step);
    else
      Pass(g, seat, nextStep, passNote, nextSeat);
    return true;
  }
  // Each laid card stays in the same phase; the loop ends at the first answer with no card, which
  // Ask also gives for an illegal choice.
  for (;;) {
    const Answer a = Ask(g, MoveKind::AddToTaker, seat, partnerFlag, false, 0, false);
    if (!a.card) break;
    Lay(g, MoveKind::AddToTaker, seat, a.slot, g.st.Step);
  }
  // The pass that follows the loop is what moves Step on to nextStep.
  Pass(g, seat, nextStep, passNote, nextSeat);
  return true;
}

// Closes the bout with a take or a discard: the table goes to the defender or the discard pile, the
// seats that played refill (four-seat bouts only), the next attacker is chosen and the close is
// announced before the end-of-bout bookkeeping.
void CloseWith(Game& g, bool take, bool twoSeat) {
  GameState& st = g.st;
  const BoutRoles r = RolesOf(st);
  // PrevHod keeps the attacker of the closing bout before Hod may change below.
  st.PrevHod = st.Hod;
  // Set before the note is filled, so phaseAfter is kLead.
  st.Step = kLead;
  MoveNote n;
  n.kind = NoteKind::EndOfBout;
  n.seat = r.attacker;
  // A taker of 0 marks a discard close.
  n.taker = take ? r.defender : 0;
  n.reverse = Reverse(st);
  n.twoSeat = twoSeat;
  if (take)
    TakeTable(g, r.defender);
  else
    DiscardTable(g);
  if (!twoSeat) {
    // The taker draws nothing; after a discard the defender draws last.
    const int drawing[3] = {r.attacker, r.partner, take ? 0 : r.defender};
    for (int i = 0; i < 3 && drawing[i]; ++i) {
      Refill(g, drawing[i]);
      n.drawOrder[i] = drawing[i];
    }
  }
  // After a take the seat after the taker attacks (in a two-seat bout the same attacker again);
  // after a discard the defender does.
  if (!take)
    st.Hod = static_cast<Byte>(r.defender);
  else if (!twoSeat)
    st.Hod = static_cast<Byte>(r.partner);
  // Read after Hod is set; in a two-seat take Hod is unchanged, so the same attacker goes again.
  n.nextMover = st.Hod;
  n.phaseAfter = st.Step;
  g.View().Announce(n);
  // Called after the announcement; CloseBout clears the table counters and may end the deal.
  CloseBout(g);
}

// One phase per call: returns false for a rejected answer or a phase it does not handle, and
// otherwise leaves Step at the next phase.
bool FourSeatStep(Game& g, bool given, int slot, bool done) {
  GameState& st = g.st;
  const BoutRoles r = RolesOf(st);
  const int A = r.attacker, D = r.defender, P = r.partner;
  Answer a;
  // Trace of a discard: lead, cover, A passes at kAThrow to kPThrow, P passes to kCloseDiscard4.
  // If P adds instead, D covers at kDCoverAgain, then P (kPThrowAgain) and A (kAThrowAgain) get
  // turns before the close.
  switch (st.Step) {
    case kLead4:
      a = Ask(g, MoveKind::Lead, A, false, given, slot, done);
      // A lead must be a card, so a given done is rejected.
      if (!a.valid || !a.card) return false;
      Lay(g, MoveKind::Lead, A, a.slot, kDCover);
      return true;
    case kDCover:
    case kDCoverAgain:
      a = Ask(g, MoveKind::Cover, D, false, given, slot, done);
      if (!a.valid) return false;
      // After a P card the cover returns the turn to P, otherwise to A; a take after an A card
      // lets A throw in first, and after a P card P goes first.
      if (a.card)
        Lay(g, MoveKind::Cover, D, a.slot, st.Step == kDCover ? kAThrow : kPThrowAgain);
      else
        Take(g, D, st.Step == kDCover ? kATakes : kPToTakerFirst);
      return true;
    case kAThrow:
    case kAThrowAgain:
      a = Ask(g, MoveKind::Add, A, false, given, slot, done);
      if (!a.valid) return false;
      // An A card always goes to kDCover, from either A phase.
      if (a.card)
        Lay(g, MoveKind::Add, A, a.slot, kDCover);
      else if (st.Step == kAThrow)
        Pass(g, A, kPThrow, NoteKind::PassPartnerGoes, P);
      else
        Pass(g, A, kCloseDiscard4, NoteKind::PassMayBeBeaten, 0);
      return true;
    case kPThrow:
    case kPThrowAgain:
      a = Ask(g, MoveKind::Add, P, true, given, slot, done);
      if (!a.valid) return false;
      if (a.card)
        Lay(g, MoveKind::Add, P, a.slot, kDCoverAgain);
      else if (st.Step == kPThrow)
        Pass(g, P, kCloseDiscard4, NoteKind::PassMayBeBeaten, 0);
      else
        Pass(g, P, kAThrowAgain, NoteKind::PassPartnerGoes, A);
      return true;
    case kATakes:
      // Throw-in chains: kATakes to kPToTaker to kCloseTake4, and kPToTakerFirst to kAToTakerLast
      // to kCloseTake4.
      return ToTaker(g, A, false, given, slot, done, kPToTaker, NoteKind::PassPartnerGoes, P);
    case kPToTaker:
      return ToTaker(g, P, true, given, slot, done, kCloseTake4, NoteKind::PassNextActs, 0);
    case kPToTakerFirst:
      return ToTaker(g, P, true, given, slot, done, kAToTakerLast, NoteKind::PassPartnerGoes, A);
    case kAToTakerLast:
      return ToTaker(g, A, false, given, slot, done, kCloseTake4, NoteKind::PassNextActs, 0);
    case kCloseTake4:
      // The close phases run only on a given answer; a computer-driven call returns false and the
      // close waits for the caller.
      if (!given) return false;
      CloseWith(g, true, false);
      return true;
    case kCloseDiscard4:
      if (!given) return false;
      CloseWith(g, false, false);
      return true;
    default:
      return false;
  }
}

// Same scheme for two seats: lead, then cover and add in turn until a pass (discard close) or a
// take (throw-ins, then take close).
bool TwoSeatStep(Game& g, bool given, int slot, bool done) {
  GameState& st = g.st;
  const BoutRoles r = RolesOf(st);
  const int A = r.attacker, D = r.defender;
  Answer a;
  switch (st.Step) {
    case kLead2:
      a = Ask(g, MoveKind::Lead, A, false, given, slot, done);
      if (!a.valid || !a.card) return false;
      Lay(g, MoveKind::Lead, A, a.slot, kCover2);
      return true;
    case kCover2:
      a = Ask(g, MoveKind::Cover, D, false, given, slot, done);
      if (!a.valid) return false;
      if (a.card)
        Lay(g, MoveKind::Cover, D, a.slot, kThrow2);
      else
        Take(g, D, kToTaker2);
      return true;
    case kThrow2:
      a = Ask(g, MoveKind::Add, A, false, given, slot, done);
      if (!a.valid) return false;
      if (a.card)
        Lay(g, MoveKind::Add, A, a.slot, kCover2);
      else
        Pass(g, A, kCloseDiscard2, NoteKind::PassMayBeBeaten, 0);
      return true;
    case kToTaker2:
      return ToTaker(g, A, false, given, slot, done, kCloseTake2, NoteKind::PassNextActs, 0);
    case kCloseDiscard2:
      if (!given) return false;
      CloseWith(g, false, true);
      return true;
    case kCloseTake2:
      if (!given) return false;
      CloseWith(g, true, true);
      return true;
    default:
      return false;
  }
}

// After a step in a game that is not a network game: the main button comes back whenever the user
// may answer the next phase without a card, or the next phase closes the bout.
void UpdateMainButtonAfterStep(Game& g) {
  const GameState& st = g.st;
  // Nothing happens in a network game or once the deal is over.
  if (g.kind != GameKind::Local || st.DealOver) return;
  const BoutRoles r = RolesOf(st);
  // closeDiscard and closeTake are set in both branches below; userNoCard stays false unless the
  // user's seat acts.
  bool closeDiscard, closeTake, userNoCard = false;
  if (r.twoSeat) {
    closeDiscard = st.Step == kCloseDiscard2;
    closeTake = st.Step == kCloseTake2;
    userNoCard = (st.Step == kCover2 && r.defender == kUserSeat) ||
                 ((st.Step == kThrow2 || st.Step == kToTaker2) && r.attacker == kUserSeat);
  } else {
    closeDiscard = st.Step == kCloseDiscard4;
    closeTake = st.Step == kCloseTake4;
    switch (st.Step) {
      case kDCover:
      case kDCoverAgain:
        userNoCard = r.defender == kUserSeat;
        break;
      case kAThrow:
      case kATakes:
      case kAThrowAgain:
      case kAToTakerLast:
        userNoCard = r.attacker == kUserSeat;
        break;
      case kPThrowAgain:
      case kPToTakerFirst:
      case kPThrow:
      case kPToTaker:
        userNoCard = r.partner == kUserSeat;
        break;
      default:
        break;
    }
  }
  // A discard close gets the Beaten caption; a take close, or a user phase where no card is an
  // option, only enables the button with its current caption.
  if (closeDiscard)
    SetMainButton(g, Caption::Beaten, true);
  else if (closeTake || userNoCard)
    EnableMainButton(g, true);
}

}  // namespace

// Two-seat and four-seat forms reuse the same numbers, so twoSeat is tested first: step 3 is
// kCover2 (defender) in two-seat but kATakes (attacker) in four-seat. Close phases, kNoBout, the
// timeout and any other value give 0.
int SeatActingAt(int step, const BoutRoles& r) {
  if (r.twoSeat) {
    switch (step) {
      case kLead2:
      case kThrow2:
      case kToTaker2:
        return r.attacker;
      case kCover2:
        return r.defender;
      default:
        return 0;
    }
  }
  switch (step) {
    case kLead4:
    case kAThrow:
    case kATakes:
    case kAThrowAgain:
    case kAToTakerLast:
      return r.attacker;
    case kDCover:
    case kDCoverAgain:
      return r.defender;
    case kPThrowAgain:
    case kPToTakerFirst:
    case kPThrow:
    case kPToTaker:
      return r.partner;
    default:
      return 0;
  }
}

int Actor(const GameState& st) {
  return SeatActingAt(st.Step, RolesOf(st));
}

Caption StartOfBoutCaption(const GameState& st) {
  const BoutRoles r = RolesOf(st);
  if (r.defender == kUserSeat) return Caption::ITake;
  if (r.attacker == kUserSeat || r.partner == kUserSeat) return Caption::ThatsAll;
  return Caption::Ok;
}

bool PlayStep(Game& g, StepAnswer answer) {
  GameState& st = g.st;
  // Refused unless a game is on, the deal runs and StartPhase is 2.
  if (!st.GameOn || st.DealOver || st.StartPhase != 2) return false;
  // The button is switched off before the step, so it stays off unless UpdateMainButtonAfterStep
  // switches it back on.
  EnableMainButton(g, false);
  const auto [given, slot, done] = answer;
  const bool applied =
      RolesOf(st).twoSeat ? TwoSeatStep(g, given, slot, done) : FourSeatStep(g, given, slot, done);
  UpdateMainButtonAfterStep(g);
  return applied;
}

void LayCard(Game& g, MoveKind kind, int seat, int slot) {
  GameState& st = g.st;
  st.LowTrumpShown = kNoCard;
  // Lead and add set 1, a cover sets 0 and each throw-in adds one, e.g. a lead taken and then two
  // throw-ins leave 3.
  if (kind == MoveKind::Lead || kind == MoveKind::Add)
    st.KolFree = 1;
  else if (kind == MoveKind::Cover)
    st.KolFree = 0;
  else
    ++st.KolFree;

  const TStr2 card = st.CardsI[seat][slot];
  const Byte level = st.CardsJ[seat][slot];
  // The laid card leaves this seat's SeenHeld set.
  st.SeenHeld[seat] &= ~SeenBit(card);
  st.CardsI[seat][slot] = kNoCard;
  st.CardsJ[seat][slot] = kEmptyLevel;
  --st.KolCards[seat];
  // KartaHod and DostHod keep the last card that is not a cover.
  if (kind != MoveKind::Cover) {
    st.KartaHod = card;
    st.DostHod = level;
  }
  // InGame lists the table in laying order from OchGame, which CloseBout resets to 1.
  st.InGameI[st.OchGame] = card;
  st.InGameJ[st.OchGame] = level;
  ++st.OchGame;
  ++st.KolCardsStol;
  // KolHods counts only the cards that are not covers, and FlyToTable receives it.
  if (kind != MoveKind::Cover) ++st.KolHods;

  // SortHand closes the emptied slot, and its count replaces the decremented KolCards.
  st.KolCards[seat] = static_cast<Byte>(SortHand(st.CardsI[seat], st.CardsJ[seat], st.Koz));
  Presenter& view = g.View();
  // Seat 4 is always drawn face up, the others only with ShowAllHands.
  view.DrawHand(seat, seat == 4 || st.ShowAllHands);
  view.FlyToTable(seat, card, kind, st.KolHods);
  view.DrawTable();
  view.PlaySound(sound::kCardLaid, true);
}

void TakeTable(Game& g, int seat) {
  GameState& st = g.st;
  const int taken = st.KolCardsStol;
  int n = st.KolCards[seat];
  // Table cards are appended after the last card and marked in SeenHeld; the hand is capped at 36
  // cards. The table itself is cleared later by CloseBout.
  for (int k = 1; k <= taken && n < 36; ++k) {
    st.SeenHeld[seat] |= SeenBit(st.InGameI[k]);
    ++n;
    st.CardsI[seat][n] = st.InGameI[k];
    st.CardsJ[seat][n] = st.InGameJ[k];
  }
  st.KolCards[seat] = static_cast<Byte>(SortHand(st.CardsI[seat], st.CardsJ[seat], st.Koz));
  g.View().FlyTableToHand(seat, taken);
  g.View().DrawHand(seat, seat == 4 || st.ShowAllHands);
}

void DiscardTable(Game& g) {
  GameState& st = g.st;
  const int n = st.KolCardsStol;
  // Cards go to Bito at BitoPos while it is at most 36; BoutMax then returns to 6.
  for (int k = 1; k <= n && st.BitoPos <= 36; ++k) st.Bito[st.BitoPos++] = st.InGameI[k];
  st.BoutMax = 6;
  g.View().ShowFirstBoutMarker(false);
  g.View().FlyTableToDiscard(n);
}

void Refill(Game& g, int seat) {
  GameState& st = g.st;
  bool drew = false;
  // Draws from KolodaI[Och] until the hand has 6 cards or the stock is used up past 36; drawing
  // card 36 also marks it in SeenHeld.
  while (st.KolCards[seat] < 6 && st.Och <= 36) {
    const int slot = ++st.KolCards[seat];
    st.CardsI[seat][slot] = st.KolodaI[st.Och];
    st.CardsJ[seat][slot] = st.KolodaJ[st.Och];
    if (st.Och == 36) st.SeenHeld[seat] |= SeenBit(st.KolodaI[36]);  // the face-up trump
    g.View().FlyStockToHand(seat, st.KolodaI[st.Och]);
    ++st.Och;
    drew = true;
  }
  // With no card drawn, the hand and stock are not redrawn.
  if (!drew) return;
  st.KolCards[seat] = static_cast<Byte>(SortHand(st.CardsI[seat], st.CardsJ[seat], st.Koz));
  g.View().DrawHand(seat, seat == 4 || st.ShowAllHands);
  g.View().DrawStock(StockCount(st), st.KolodaI[36]);
}

void CloseBout(Game& g) {
  GameState& st = g.st;
  Presenter& view = g.View();
  for (int s = 1; s <= 4; ++s) view.Say(s, Speech::Name);

  // The table counters and cards are reset before the mode update and TestDealEnd, which therefore
  // see an empty table.
  st.KolCardsStol = st.KolHods = st.KolFree = 0;
  st.InGameI.fill(kNoCard);
  st.InGameJ.fill(kEmptyLevel);
  st.OchGame = 1;
  st.KartaHod = kNoCard;
  st.DostHod = kEmptyLevel;
  view.DrawTable();

  UpdateOutPhase(st);
  EnterOrChangeMode(st);
  const bool over = TestDealEnd(g);

  view.SetSeatMarker(0);
  if (!over) {
    view.SetSeatMarker(st.Hod);
    view.Say(st.Hod, Speech::IGo);
  } else {
    for (int s = 1; s <= 4; ++s) view.DrawHand(s, true);
  }
  // Computed after UpdateOutPhase and EnterOrChangeMode, from the final Hod and OutSeat.
  st.LoneAttack = st.OutMode && st.Hod == PartnerOf(st.OutSeat);
  // The caption follows the roles of the bout about to start, so it is set once the modes are final.
  if (!over) SetMainButton(g, StartOfBoutCaption(st), false);
}

}  // namespace tarvel
