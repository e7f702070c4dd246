/*
 * Links replay records to the engine. ReplayOfNewDeal and AddReplayAnswer fill a DealReplay from a
 * running Game, and EndReplay stamps its end and result. StartReplay sets up a Game to deal the
 * kept cards again, and PlayReplayAction feeds one answer or one bout close to PlayStep.
 * CheckReplay plays a whole replay on a Game of its own, inserting the bout closes the record
 * leaves out. It reports the first answer the engine refuses or that breaks an invariant.
 */
#include "records/replay_run.h"

#include "engine/bout_phase.h"
#include "engine/invariants.h"
#include "records/history_file.h"

namespace tarvel {

namespace {

// Stock blocks 1-6, 7-12, 13-18, 19-24 are the hands of seats 4, 2, 1, 3, as a deal lays them out.
constexpr int kBlockSeat[4] = {4, 2, 1, 3};

// Rebuilds the dealt deck from the hands: positions 1-6 hold seat 4's hand and 13-18 seat 1's.
// handOrder keeps each seat's positions, and KolodaJ keeps each card's level.
DealtCards CardsOf(const DealReplay& r) {
  DealtCards d;
  for (int block = 0; block < 4; ++block) {
    const int seat = kBlockSeat[block];
    for (int k = 1; k <= 6; ++k) {
      const int p = block * 6 + k;
      d.KolodaI[p] = r.Hands[seat][k - 1];
      d.handOrder[seat][k] = p;
    }
  }
  for (int i = 0; i < 12; ++i) d.KolodaI[25 + i] = r.Stock[i];
  for (int p = 1; p <= 36; ++p) d.KolodaJ[p] = LevelOf(d.KolodaI[p]);
  return d;
}

ReplayResult ResultOf(const GameState& st) {
  if (!st.DealOver) return ReplayResult::Unfinished;
  switch (OutcomeOf(st.LastRes)) {
    case DealOutcome::Won:
      return ReplayResult::Won;
    case DealOutcome::Lost:
      return ReplayResult::Lost;
    case DealOutcome::Draw:
      break;
  }
  return ReplayResult::Draw;
}

// True when nobody answers the phase and it is the close of a bout.
bool CloseDue(const GameState& st) {
  // With StartPhase 2 and no seat to act, the engine is waiting for the bout to be closed. The
  // kNoBout and kStoppedByTimeout steps are not closes.
  return st.GameOn && !st.DealOver && st.StartPhase == 2 && Actor(st) == 0 && st.Step != kNoBout &&
         st.Step != kStoppedByTimeout;
}

int SlotOf(const GameState& st, int seat, TStr2 card) {
  for (int k = 1; k <= st.KolCards[seat]; ++k)
    if (st.CardsI[seat][k] == card) return k;
  return 0;
}

std::string SeatText(int seat) {
  return "seat " + std::to_string(seat);
}

}  // namespace

DealReplay ReplayOfNewDeal(const Game& g) {
  const GameState& st = g.st;
  DealReplay r;
  // Network and Tournament come first. Otherwise an online account or a rated online game counts
  // as an account game.
  r.Ac = g.kind == GameKind::Network                              ? kAcLan
         : g.kind == GameKind::Tournament                         ? kAcTournament
         : g.player == PlayerKind::OnlineAccount || g.ratedOnline ? kAcAccount
                                                                  : kAcLocal;
  r.Rules = g.rules;
  r.FirstSeat = st.FirstHod >= 1 && st.FirstHod <= 4 ? st.FirstHod : 4;
  r.LowTrump = st.LowTrumpShown;
  for (int seat = 1; seat <= 4; ++seat)
    for (int k = 1; k <= 6; ++k) r.Hands[seat][k - 1] = st.CardsI[seat][k];
  for (int i = 0; i < 12; ++i) r.Stock[i] = st.KolodaI[25 + i];
  // Deals played since KonAtStart, never less than 1.
  r.Deal = std::max(1, st.KonAll - st.KonAtStart);
  for (int seat = 1; seat <= 4; ++seat) r.Names[seat] = st.SeatName[seat];
  return r;
}

void AddReplayAnswer(DealReplay& replay, const MoveNote& note) {
  // Bout ends are not stored, because CheckReplay derives them. Answers past the limit are
  // dropped, matching the cut in ReplayLine.
  if (note.kind == NoteKind::EndOfBout || replay.Answers.size() >= kMaxReplayAnswers) return;
  const bool laid = note.kind == NoteKind::Lead || note.kind == NoteKind::Add ||
                    note.kind == NoteKind::AddToTaker || note.kind == NoteKind::Cover;
  // Passes, takes and "that's all" are all stored as kNoCard, so the game state at replay must
  // tell them apart.
  replay.Answers.push_back(laid ? note.card : kNoCard);
}

void EndReplay(DealReplay& replay, const Game& g, std::int64_t ended) {
  replay.Ended = ended;
  replay.Result = ResultOf(g.st);
  for (int seat = 1; seat <= 4; ++seat)
    if (!g.st.SeatName[seat].empty()) replay.Names[seat] = g.st.SeatName[seat];
}

void StartReplay(Game& g, const DealReplay& replay) {
  // Whatever kind of game was kept, the replay is set up as a local game with a new player.
  g.kind = GameKind::Local;
  g.player = PlayerKind::NewPlayer;
  g.ratedOnline = false;
  g.rules = replay.Rules;
  g.userName = replay.Names[kUserSeat];
  const DealtCards cards = CardsOf(replay);
  NewDeal(g, false, &cards);
  GameState& st = g.st;
  for (int seat = 1; seat <= 4; ++seat) st.SeatName[seat] = replay.Names[seat];
  // Both the first and the current leader come from the record, replacing what NewDeal chose.
  st.FirstHod = st.Hod = static_cast<Byte>(replay.FirstSeat);
  st.KonAll = replay.Deal;
  // The deal may have begun otherwise than by the lowest trump (after a won deal): the table shows the
  // low trump the replay kept, or none.
  st.LowTrumpShown = replay.LowTrump;
  int lowSeat = 0;
  // Only seats 1 to 3 are searched, so a low trump held by seat 4 leaves lowSeat at 0, and
  // ShowLowTrump then gets no card.
  for (int seat = 1; seat <= 3; ++seat)
    for (int k = 1; k <= st.KolCards[seat]; ++k)
      if (IsRealCard(replay.LowTrump) && st.CardsI[seat][k] == replay.LowTrump) lowSeat = seat;
  g.View().ShowLowTrump(lowSeat, lowSeat ? replay.LowTrump : kNoCard);
  g.View().SetSeatMarker(st.Hod);
  StartPlay(g);
}

bool PlayReplayAction(Game& g, const ReplayAction& action) {
  const GameState& st = g.st;
  // A close is accepted only when CloseDue holds, and it is played as a Decline step.
  if (action.close) return CloseDue(st) && PlayStep(g, StepAnswer::Decline());
  const int actor = Actor(st);
  // Only the seat the engine expects may answer, so a record that is out of step fails here.
  if (actor < 1 || actor > 4 || actor != action.seat) return false;
  if (action.card.IsEmpty()) return PlayStep(g, StepAnswer::Decline());
  const int slot = SlotOf(st, actor, action.card);
  // The card is played by its current slot in the actor's hand. A card not held gives slot 0 and
  // false.
  return slot != 0 && PlayStep(g, StepAnswer::Card(slot));
}

ReplayCheck CheckReplay(const DealReplay& replay) {
  ReplayCheck check;
  Game g(nullptr, nullptr, nullptr, 1);
  StartReplay(g, replay);
  const GameState& st = g.st;
  const auto closePending = [&]() -> bool {
    while (CloseDue(st)) {
      // The fourth field is false for a close at the discard step (kCloseDiscard2 or
      // kCloseDiscard4, chosen by RolesOf's twoSeat) and true for other closes.
      const bool discard = st.Step == (RolesOf(st).twoSeat ? kCloseDiscard2 : kCloseDiscard4);
      const ReplayAction close{true, 0, kNoCard, !discard};
      if (!PlayReplayAction(g, close)) return false;
      check.actions.push_back(close);
    }
    return true;
  };
  for (std::size_t i = 0; i < replay.Answers.size(); ++i) {
    // Stores the 0-based index of the failing answer and writes it 1-based in the text: index 4
    // reads "answer 5: ...".
    const auto fail = [&](std::string why) {
      check.badAnswer = static_cast<int>(i);
      check.fault = "answer " + std::to_string(i + 1) + ": " + std::move(why);
      return check;
    };
    // Closes that are due are played before each answer, since the record does not contain them.
    if (!closePending()) return fail("the bout could not be closed");
    if (st.DealOver) return fail("the deal is already over");
    const int actor = Actor(st);
    if (actor < 1 || actor > 4) return fail("no seat is to answer");
    const TStr2 card = replay.Answers[i];
    const ReplayAction action{false, actor, card, card.IsEmpty() && RolesOf(st).defender == actor};
    // Holding the card is tested before legality, so the two faults give different messages.
    if (!card.IsEmpty() && SlotOf(st, actor, card) == 0)
      return fail(SeatText(actor) + " does not hold " + AsciiName(card));
    if (!PlayReplayAction(g, action))
      return fail(card.IsEmpty() ? SeatText(actor) + " may not pass or take here"
                                 : AsciiName(card) + " is not a legal card for " + SeatText(actor) + " here");
    // Checked after every answer, so the first answer that breaks an invariant is the one
    // reported.
    const std::string broken = CheckInvariants(st);
    if (!broken.empty()) return fail(broken);
    check.actions.push_back(action);
  }
  // A deal left unfinished may have been left with a bout waiting to be closed: it stays open.
  if (replay.Result != ReplayResult::Unfinished && !closePending()) {
    check.fault = "the last bout could not be closed";
    return check;
  }
  // Compared for unfinished records too, which must end with the deal not over.
  const ReplayResult result = ResultOf(st);
  if (result != replay.Result) {
    static const auto name = [](ReplayResult r) {
      return r == ReplayResult::Won    ? std::string("won")
             : r == ReplayResult::Lost ? std::string("lost")
             : r == ReplayResult::Draw ? std::string("a draw")
                                       : std::string("unfinished");
    };
    check.fault = "the deal ends " + name(result) + ", the replay says " + name(replay.Result);
    return check;
  }
  check.ok = true;
  return check;
}

}  // namespace tarvel
