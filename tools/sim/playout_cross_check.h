#pragma once
// The playout state against the engine: random deals are played through the engine, and at every
// position both must allow the same answers and, for each of them, reach the same successor.
#include <cstdint>
#include <string>

namespace tarvel {

struct CrossCheckReport {
  std::uint64_t positions = 0;
  std::uint64_t answers = 0;  // answers tried on both sides, legal or not
  int deals = 0;
  std::string mismatch;  // the first difference found, empty when none
};

// Checks `positions` positions from deals seeded by `seed`, stopping at the first mismatch.
CrossCheckReport CrossCheckPlayoutState(std::uint64_t positions, std::uint64_t seed);

}  // namespace tarvel
