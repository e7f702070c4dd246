#include "server/cycle_ledger.h"

#include <cmath>

namespace tarvel::services {
namespace {

// The rating is k / 30 + T / k with k deals and T the sum of the games' scores: T back from a save.
double TotalOf(const online::GameResults& g) {
  const double k = g.Kon;
  return k * (g.Rating - k / 30.0);
}

}  // namespace

CycleLedger NextLedger(const CycleLedger& ledger, const std::optional<online::GameResults>& before,
                       const online::GameResults& after) {
  const online::GameResults was = before.value_or(online::GameResults{});
  CycleLedger next = ledger;
  const bool charge = after.Kon == was.Kon + 3 && after.KonL == 0 && after.Score == 0 &&
                      after.Sessions == was.Sessions && after.Best == was.Best;
  if (charge) {
    // A charge while another game is open: that game was left, and its cycle's progress with it.
    if (ledger.OpenKon >= 0) {
      next.Games = 0;
      next.CycleScore = 0;
    }
    next.OpenKon = after.Kon;
    next.OpenTotal = TotalOf(after);
    return next;
  }
  const bool settlement = ledger.OpenKon >= 0 && after.Kon == ledger.OpenKon && was.Kon == ledger.OpenKon;
  if (!settlement) return next;
  next.OpenKon = -1;
  // The settlement adds the charge's 30 points back and the game's score p on top.
  const double p = TotalOf(after) - ledger.OpenTotal - 30;
  if (!std::isfinite(p) || std::fabs(p) > kLargestGameScore + 0.5) {
    next.Games = 0;
    next.CycleScore = 0;
    return next;
  }
  ++next.Games;
  next.CycleScore += static_cast<int>(std::lround(p));
  const bool cycle_done = after.KonL == 0 && after.Sessions == was.Sessions + 1;
  if (cycle_done) {
    if (next.Games == kGamesInCycle) next.Unrecorded = next.CycleScore;
    next.Games = 0;
    next.CycleScore = 0;
  }
  return next;
}

}  // namespace tarvel::services
