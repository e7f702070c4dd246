/*
 * Turns a step's announcement into move messages, and checks and replays the ones that arrive. A
 * sender rotates a MoveNote's positions into each receiver's frame with Fields, and MoveMessage
 * wraps that body with seats, button letters and phase. A receiver parses a block and makes the
 * named step on a scratch copy of its game, whose presenter only collects announcements. It
 * accepts the block only when that single announcement, rendered by Fields, equals the block's
 * body. ApplyMove then repeats the step on the real game.
 */
#include "lan/move_message.h"

#include <vector>

#include "engine/bout_phase.h"
#include "engine/sounds.h"
#include "lan/seat_table.h"

namespace tarvel {

namespace {

char Digit(int n) {
  return static_cast<char>('0' + n);
}

// A taker yields a digit and a discard a letter; whether anyone drew picks the lower or upper
// range. A taker at position 2 with a draw gives '2', and without one '6'.
char EventCode(const MoveNote& n, int r) {
  const bool drew = n.drawOrder[0] != 0;
  if (n.taker != 0) {
    const int t = RotatePosition(n.taker, r);
    return drew && t <= 3 ? Digit(t) : Digit(4 + t);
  }
  // After a discard the defender moves next.
  const int d = RotatePosition(n.nextMover, r);
  return drew && d <= 3 ? static_cast<char>('a' + d - 1) : static_cast<char>('e' + d - 1);
}

// The body without the button letters (positions 4-18 of the message), seen from a receiver whom the
// note's frame puts at position r; empty when the acting position is the receiver's own.
std::string Fields(const MoveNote& n, int r) {
  std::string f(15, 'i');  // f[0..3] plates, f[4] sound, f[5..13] cards, f[14] event
  if (n.kind == NoteKind::EndOfBout) {
    f[14] = EventCode(n, r);
    return f;
  }
  // The receiver's own position rotates to 4, so a note of the receiver's own seat yields no
  // block.
  const int q = RotatePosition(n.seat, r);
  if (q < 1 || q > 3) return {};
  switch (n.kind) {
    case NoteKind::Lead:
    case NoteKind::Add:
    case NoteKind::AddToTaker:
    case NoteKind::Cover: {
      static constexpr char kKind[] = {'1', '2', '4', '3'};
      if (n.slot < 1 || n.slot > 36) return {};
      // Position 2 with slot 17 fills f[8..10] (message bytes 12-14) with the kind digit, '1' and
      // '7'.
      const int at = 5 + (q - 1) * 3;
      f[at] = kKind[static_cast<int>(n.kind)];
      f[at + 1] = Digit(n.slot / 10);
      f[at + 2] = Digit(n.slot % 10);
      if (n.kind == NoteKind::Lead) f[q - 1] = 'g';
      break;
    }
    case NoteKind::Take:
      f[q - 1] = 't';
      f[4] = 't';
      break;
    case NoteKind::PassPartnerGoes:
      f[q - 1] = 'a';
      f[RotatePosition(PartnerOf(n.seat), r) - 1] = 'g';
      f[4] = 'd';
      break;
    case NoteKind::PassMayBeBeaten:
      f[q - 1] = 'a';
      f[4] = 'a';
      break;
    case NoteKind::PassNextActs:
      f[q - 1] = 'a';
      f[4] = 'd';
      break;
    case NoteKind::EndOfBout:
      break;
  }
  return f;
}

// A button is due only in running play (StartPhase 2). In a close the defender holds it, or, with
// a computer defender, the machine that made the last step. Otherwise the actor holds it, except
// at the lead.
bool ButtonAt(const GameState& st, int pos, bool defenderHuman, bool madeLastMove) {
  if (!st.GameOn || st.DealOver || st.StartPhase != 2) return false;
  const BoutRoles r = RolesOf(st);
  if (IsClosePhase(st)) return r.defender == pos || (!defenderHuman && madeLastMove);
  return Actor(st) == pos && st.Step != kLead;
}

// A presenter that keeps the announcements of one step and shows nothing.
class NoteCatcher : public Presenter {
 public:
  std::vector<MoveNote> notes;
  void Announce(const MoveNote& note) override { notes.push_back(note); }
};

struct ParsedBlock {
  int slot = 0;
  bool done = true;
  int position = 0;  // the position whose card is laid
};

// Takes only a 22-byte block from another seat 1-4 that is addressed to this seat, with at most
// one card triplet filled. No card leaves done true and slot 0. The slot's range is left to the
// replay.
std::optional<ParsedBlock> Parse(std::string_view b, int ownSeat) {
  if (b.size() != kMoveLength || b[0] != 'h') return std::nullopt;
  const int sender = b[1] - '0', target = b[21] - '0';
  if (sender < 1 || sender > 4 || sender == ownSeat || target != ownSeat) return std::nullopt;
  ParsedBlock p;
  for (int q = 1; q <= 3; ++q) {
    const std::string_view c = b.substr(9 + (q - 1) * 3, 3);
    if (c == "iii") continue;
    if (!p.done || c[0] < '1' || c[0] > '4' || c[1] < '0' || c[1] > '9' || c[2] < '0' || c[2] > '9')
      return std::nullopt;
    p.slot = (c[1] - '0') * 10 + (c[2] - '0');
    p.position = q;
    p.done = false;
  }
  return p;
}

}  // namespace

bool IsClosePhase(const GameState& st) {
  return RolesOf(st).twoSeat ? st.Step == kCloseDiscard2 || st.Step == kCloseTake2
                             : st.Step == kCloseDiscard4 || st.Step == kCloseTake4;
}

bool IsDiscardClose(const GameState& st) {
  return st.Step == (RolesOf(st).twoSeat ? kCloseDiscard2 : kCloseDiscard4);
}

bool HasNetworkButton(const GameState& st, bool defenderHuman, bool madeLastMove) {
  return ButtonAt(st, kUserSeat, defenderHuman, madeLastMove);
}

ButtonLetters LettersFor(const GameState& st, int receiverPosition, bool defenderHuman) {
  if (!ButtonAt(st, receiverPosition, defenderHuman, false)) return {};
  return {'e', IsDiscardClose(st) ? '4' : 'i'};
}

std::string MoveMessage(const MoveNote& note, int senderSeat, int receiverSeat, int phase,
                        ButtonLetters letters) {
  const int r = PositionOf(senderSeat, receiverSeat);
  // Position 4 would be the sender itself. The block is 1 + 1 + 2 + 15 + 2 + 1 = 22 bytes; phase 7
  // is written as '07'.
  if (r < 1 || r > 3 || phase < 0 || phase > 99) return {};
  const std::string fields = Fields(note, r);
  if (fields.empty()) return {};
  std::string m = "h";
  m += Digit(senderSeat);
  m += letters.state;
  m += letters.caption;
  m += fields;
  m += Digit(phase / 10);
  m += Digit(phase % 10);
  m += Digit(receiverSeat);
  return m;
}

std::vector<AddressedMove> MoveForOthers(const GameState& st, const MoveNote& note, int viewSeat, int people,
                                         bool defenderHuman, int except) {
  std::vector<AddressedMove> out;
  for (int target = 1; target <= people; ++target) {
    if (target == viewSeat || target == except) continue;
    // madeLastMove is false here, so in a close only the defender's receiver gets the button.
    const ButtonLetters letters = LettersFor(st, PositionOf(viewSeat, target), defenderHuman);
    std::string block = MoveMessage(note, viewSeat, target, note.phaseAfter, letters);
    if (!block.empty()) out.push_back({target, std::move(block)});
  }
  return out;
}

MoveCheck CheckMove(const Game& g, std::string_view block, int ownSeat, int people) {
  MoveCheck check;
  const std::optional<ParsedBlock> p = Parse(block, ownSeat);
  if (!p) return check;
  const GameState& st = g.st;
  if (!st.GameOn || st.DealOver || st.StartPhase < 1) return check;

  NoteCatcher catcher;
  // The copy gets the same state, rules, kind, own number and random source, so its step starts
  // from the same inputs that ApplyMove's step will.
  Game scratch(&catcher, nullptr);
  scratch.st = st;
  scratch.rules = g.rules;
  scratch.kind = g.kind;
  scratch.ownNumber = g.ownNumber;
  scratch.random = g.random;
  if (scratch.st.StartPhase == 1) StartPlay(scratch);

  // The seat that must act: the defender's to close a bout he defends; otherwise the actor's.
  const auto person = [&](int position) { return SeatAt(ownSeat, position) <= people; };
  const int sender = PositionOf(ownSeat, block[1] - '0');
  const int acting = IsClosePhase(scratch.st) ? RolesOf(scratch.st).defender : Actor(scratch.st);
  // A person's seat must send its own move; a computer seat's move may come from any sender. Every
  // failure up to here stays Refused.
  if (acting < 1 || acting > 4 || (person(acting) && acting != sender)) return check;

  check.verdict = MoveVerdict::OutOfStep;
  if (!p->done && Actor(scratch.st) != p->position) return check;
  if (!PlayStep(scratch, StepAnswer::Of(p->slot, p->done))) return check;
  if (catcher.notes.size() != 1) return check;

  // Every field but the button letters must be what this machine's own step announces.
  const MoveNote& n = catcher.notes.front();
  // With kUserSeat as the frame, Fields renders the note as this machine sees it. The compare
  // covers bytes 4-18 and leaves out the button letters.
  const std::string own = Fields(n, kUserSeat);
  if (own.empty() || block.substr(4, 15) != own) return check;
  const std::string_view phase = block.substr(19, 2);
  // 'ii' passes unchecked; otherwise the two digits must equal phaseAfter.
  if (phase != "ii" && (phase[0] - '0') * 10 + (phase[1] - '0') != n.phaseAfter) return check;
  check.verdict = MoveVerdict::Legal;
  check.slot = p->slot;
  check.done = p->done;
  check.note = n;
  return check;
}

MoveCheck ApplyMove(Game& g, std::string_view block, int ownSeat, int people) {
  const MoveCheck check = CheckMove(g, block, ownSeat, people);
  if (!check) return check;
  GameState& st = g.st;
  // Repeats on the real game the StartPlay and the answer that just succeeded on the copy.
  if (st.StartPhase == 1) StartPlay(g);
  PlayStep(g, StepAnswer::Of(check.slot, check.done));
  AnnounceStockEmpty(g);
  return check;
}

}  // namespace tarvel
