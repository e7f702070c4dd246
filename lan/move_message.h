#pragma once
// The move message: "h" + sender's network seat + a 17-character body written from the receiver's
// point of view + the bout phase (two digits) + the target network seat, 22 characters in all.
//
// Body, 0-based positions of the whole message:
//   2     "e" the receiver may now answer with its button, "i" leaves it
//   3     the button's caption: "4" "Beaten", "i" leaves it
//   4-7   the plate above positions 1-4: "g" "I Go...", "t" "I Take", "a" "That`s All...", "i" none
//   8     sound: "t" take, "a" beaten, "d" pass, "i" none
//   9-17  the card laid by position 1, 2, 3: move kind digit and two-digit hand slot, or "iii"
//   18    end of bout: "1"-"3" position takes (others draw), "5"-"8" position 1-4 takes (no draw),
//         "a"-"c" discard, defender at position 1-3 (seats draw), "e"-"h" discard, next mover 1-4
//
// A receiver never replays the fields one by one: it gives the answer the message names (the card
// slot, or "no card") to its own bout machine, and only after the same step made on a copy of its game
// announced exactly these fields. A message that does not match is refused without effect, so a broken
// or hostile peer cannot put a machine's game into a state the rules do not allow.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game.h"

namespace tarvel {

inline constexpr std::size_t kMoveLength = 22;

// The button letters of a move: what the receiver's own button will do after the move.
struct ButtonLetters {
  char state = 'i';
  char caption = 'i';
};

// The 22 characters announcing `note` (positions as the sender sees them, sender seat `senderSeat`) to
// network seat `receiverSeat`; `phase` is the bout phase after the move. Empty when the note names the
// receiver's own position as the one that acted (a receiver never gets its own moves back).
std::string MoveMessage(const MoveNote& note, int senderSeat, int receiverSeat, int phase,
                        ButtonLetters letters);

// A move block and the network seat it goes to.
struct AddressedMove {
  int target = 0;
  std::string block;
};
// The move `note` that the machine of network seat `viewSeat` saw made (positions in `st`, that machine's
// game after the move) announced to every person's seat 1..`people` but `viewSeat` and `except`, each
// from the receiver's own point of view, with the receiver's button letters. The blocks name `viewSeat`
// as sender; a host passing on another seat's move writes that seat into them.
std::vector<AddressedMove> MoveForOthers(const GameState& st, const MoveNote& note, int viewSeat, int people,
                                         bool defenderHuman, int except = 0);

// Close phases of the bout: the take or the discard waits for one machine's button.
bool IsClosePhase(const GameState& st);
bool IsDiscardClose(const GameState& st);

// Who closes a bout: the defender's machine when the defender is a person, otherwise the machine that
// made the move that led into the close. True when a machine playing at position 4 of `st` (a copy seen
// from that machine) has the button after the last step; `defenderHuman` tells whether the defender is
// a person, `madeLastMove` whether that machine made the last step.
bool HasNetworkButton(const GameState& st, bool defenderHuman, bool madeLastMove);
// The letters for a receiver whom the sender sees at `receiverPosition`, from the sender's state.
ButtonLetters LettersFor(const GameState& st, int receiverPosition, bool defenderHuman);

// What a receiver makes of one move block.
enum class MoveVerdict {
  Legal,
  // Not a move for this machine now: malformed, addressed elsewhere, no deal in play, or sent by a
  // seat that does not act now. Refused without effect; the game goes on.
  Refused,
  // A well-formed move of the seat that acts now that this game cannot replay: the sender's machine
  // made a step this one cannot, so the two are out of step.
  OutOfStep,
};
struct MoveCheck {
  MoveVerdict verdict = MoveVerdict::Refused;
  int slot = 0;
  bool done = false;  // pass, take or close
  MoveNote note;      // Legal: what the step announces, positions as this machine sees them
  explicit operator bool() const { return verdict == MoveVerdict::Legal; }
};
// Checks one 22-character block for the machine with network seat `ownSeat` in a game of `people`
// persons (2 or 4; the other seats are computers). A person may act for his own seat, and in a game of
// two for a computer seat, whose moves the machine of the last move computes. Changes nothing.
MoveCheck CheckMove(const Game& g, std::string_view block, int ownSeat, int people);

// Replays one block on the local game: checks it, starts play when the deal had not begun (the first
// move of a deal ends the "To Begin" stage), gives the answer to PlayStep and announces an empty stock
// once per deal. Changes nothing unless the check says Legal.
MoveCheck ApplyMove(Game& g, std::string_view block, int ownSeat, int people);

}  // namespace tarvel
