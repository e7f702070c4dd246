#pragma once
// Deals consistent with what one seat has seen: its own hand, the table, the discards, the face-up
// trump, the number of cards each seat holds and the cards a seat was seen to take or draw. Every
// other card is hidden, and the sampler deals the hidden cards at random to the hidden places (the
// other hands and the stock above the trump). It reads only what the seat sees, so two positions that
// differ only in where the hidden cards lie give the same samples.
#include <cstdint>

#include "ai/playout_state.h"
#include "ai/rollout_policy.h"
#include "engine/game_state.h"

namespace tarvel {

class DealSampler {
 public:
  DealSampler(const GameState& g, int seat);

  // A whole deal for the playouts, hidden cards placed at random.
  PlayState Sample(PlayoutRandom& random) const;
  // A number that depends only on what the seat sees, to seed its choices with.
  std::uint64_t ViewHash() const;
  const PlayState& Seen() const { return seen_; }

 private:
  PlayState seen_;  // the position with every hidden place empty
  int seat_;
  bits::CardSet hidden_ = 0;
  int hiddenInHand_[5] = {};
};

}  // namespace tarvel
