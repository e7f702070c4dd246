#pragma once
// What the server itself has seen of an account's rated games, kept beside the results the game saves.
// The results are the game's own figures (it plays against the computer on the player's machine); a
// reward for a cycle in the account top ten is paid only for a cycle this ledger saw: ten games, each
// charged in advance and then settled, in one cycle, each worth no more than a game of three deals can
// bring (30 points). A save that is neither a charge nor the settlement of the open charge moves nothing
// here, however many cycles or however high a best score it claims.
#include <optional>

#include "online/replies.h"

namespace tarvel::services {

inline constexpr int kGamesInCycle = 10;  // 30 deals, three a game
inline constexpr int kLargestGameScore = 30;

struct CycleLedger {
  int OpenKon = -1;               // the deal count a charge left while its game is unsettled; -1 when none is
  double OpenTotal = 0;           // the charged rating's total of scores, k * (rating - k / 30), k = OpenKon
  int Games = 0;                  // games of the current cycle charged and settled
  int CycleScore = 0;             // their scores
  std::optional<int> Unrecorded;  // the score of the last completed cycle, until it is recorded
};

// The ledger after the game saved `after` over `before` (nothing: the account had no results yet).
CycleLedger NextLedger(const CycleLedger& ledger, const std::optional<online::GameResults>& before,
                       const online::GameResults& after);

}  // namespace tarvel::services
