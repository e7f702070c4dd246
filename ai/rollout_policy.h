#pragma once
// The quick answers every seat gives inside a playout of the search: a few lines of the usual Durak
// sense (lead and add low, keep trumps while the stock is long, beat with the lowest card that beats)
// on the playout state, with a small share of random answers so the playouts do not all run alike.
#include <cstdint>

#include "ai/playout_state.h"

namespace tarvel {

// A small, fast generator for playouts (splitmix64).
class PlayoutRandom {
 public:
  explicit PlayoutRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in 0..n-1 (n small; the bias is far below what a playout can tell).
  int Below(int n) { return static_cast<int>((Next() >> 33) % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};

// The playout answer to the current phase; the state must not be over.
PlayAnswer RolloutAnswer(const PlayState& s, PlayoutRandom& random);

// Plays the deal to its end with RolloutAnswer; returns the winner (0 team {1, 3}, 1 team {2, 4},
// 2 a draw). A deal that has not ended after `maxSteps` answers counts as a draw.
int PlayOut(PlayState& s, PlayoutRandom& random, int maxSteps = 2000);

}  // namespace tarvel
