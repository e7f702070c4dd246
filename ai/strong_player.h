#pragma once
// The "Strong" computer player: a determinized search. For each decision it deals the cards its seat
// cannot see in many ways consistent with what it has seen, plays every legal answer out to the end of
// the deal in each of them, and takes the answer whose playouts its team won most often. Two-seat
// endings are perfect information and go to the exact endgame of the designed player. The same seed
// and the same view give the same choice: the search draws its randomness from the seed and what the
// seat sees, never from the clock or from a card it cannot see.
#include <cstdint>

#include "ai/computer_player.h"
#include "engine/game.h"

namespace tarvel {

struct StrongBudget {
  int playouts = 1200;  // playouts per decision, shared among the legal answers
};

struct StrongChoice {
  MoveAnswer answer;
  double winChance = 0.5;  // the share of the chosen answer's playouts its team won
  int options = 0;         // legal answers considered
  std::uint64_t playouts = 0;
};

class StrongPlayer : public MoveChooser {
 public:
  explicit StrongPlayer(std::uint64_t seed = 1, StrongBudget budget = {}) : seed_(seed), budget_(budget) {}

  MoveAnswer ChooseMove(const GameState& g, MoveKind kind, int seat, bool partnerFlag) override;
  // The same decision with the winning chance the search estimated (the hint shows it). A single legal
  // answer is played at once, unless `estimateAlone` asks for its chance too.
  StrongChoice Choose(const GameState& g, MoveKind kind, int seat, bool partnerFlag,
                      bool estimateAlone = false);

 private:
  std::uint64_t seed_;
  StrongBudget budget_;
};

}  // namespace tarvel
