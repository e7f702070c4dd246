#pragma once
// A compact copy of a deal for the search: hands, table and discards as card sets, the stock as its
// order, and the bout's phase with the out-of-cards modes. It answers the same questions as the
// engine (who acts, which answers are legal) and makes the same successor, without a presenter and
// without the slot order of the hands, so a playout of a whole deal costs microseconds.
#include <array>
#include <cstdint>

#include "ai/card_bits.h"
#include "engine/game_state.h"
#include "engine/presenter.h"

namespace tarvel {

// One answer to the current phase: a card (0..35) or no card (pass, take, done or close).
struct PlayAnswer {
  int card = -1;
  bool IsCard() const { return card >= 0; }
  friend bool operator==(const PlayAnswer&, const PlayAnswer&) = default;
};
inline constexpr PlayAnswer kDecline{};

// The answers the current phase allows.
struct LegalAnswers {
  bits::CardSet cards = 0;  // cards of the actor's hand that may be laid
  bool decline = false;     // pass, take, done or close may be answered
};

struct PlayState {
  std::array<bits::CardSet, 5> hand{};  // seats 1..4
  bits::CardSet table = 0;
  bits::CardSet discard = 0;
  std::array<std::int8_t, 37> stock{};  // card at stock positions 1..36; 36 is the face-up trump
  std::uint8_t och = 37;                // the next card to draw; 37 when the stock is empty
  std::uint8_t trump = 0;               // suit 0..3
  std::int8_t attack = -1;              // the attack card laid last, which a cover must beat
  std::uint8_t hod = 1, prevHod = 0, step = 0;
  std::uint8_t attacks = 0, uncovered = 0, boutMax = 6;
  bool outMode = false;
  std::uint8_t outSeat = 0, outPhase = 0;
  bool loneAttack = false;
  bool pairMode = false;
  std::uint8_t pairCode = 0;
  bool over = false;
  std::int8_t winner = -1;  // when over: 0 team {1, 3}, 1 team {2, 4}, 2 a draw

  friend bool operator==(const PlayState&, const PlayState&) = default;

  int Count(int seat) const { return bits::Count(hand[seat]); }
  int StockLeft() const { return och <= 36 ? 37 - och : 0; }
  bool TwoSeat() const { return pairMode || loneAttack; }
  BoutRoles Roles() const;
  // The seat that answers the current phase, 0 for none (the closing phases have none).
  int Actor() const;
  // The kind of move the actor makes, as the computer player is asked it.
  MoveKind Kind() const;
  LegalAnswers Legal() const;
  // Applies a legal answer (the caller checks legality) and returns false for one the phase refuses.
  bool Apply(PlayAnswer answer);
};

// The playout state of the engine's game state (the deal must have started).
PlayState PlayStateOf(const GameState& g);

}  // namespace tarvel
