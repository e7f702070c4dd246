// Glicko-2 over the team average.
#include "tournament/team_rating.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvel::tournament {
namespace {

// Slot 0 holds an unused default Glicko so that seats index the array from 1. Seats 1 and 2 form
// one team and seats 3 and 4 the other, which is why seats 1 and 2 end equal.
std::array<Glicko, 5> Table(Glicko a, Glicko b, Glicko c, Glicko d) {
  return {Glicko{}, a, b, c, d};
}

TEST(TeamRating, EqualTeamsMoveByEqualAmountsAndADrawMovesNothing) {
  const Glicko settled{1600, 80, 0.06};
  const auto won = RateTeamGame(Table(settled, settled, settled, settled), 1);
  EXPECT_GT(won[1].rating, 1600);
  EXPECT_DOUBLE_EQ(won[1].rating, won[2].rating);
  // With four equal players, the winners' gain mirrors the losers' loss to within 1e-9, and a
  // result of 0.5 leaves every rating at 1600.
  EXPECT_NEAR(won[1].rating - 1600, 1600 - won[3].rating, 1e-9);
  EXPECT_LT(won[1].deviation, 80 + 1);
  const auto drawn = RateTeamGame(Table(settled, settled, settled, settled), 0.5);
  for (int s = 1; s <= 4; ++s) EXPECT_NEAR(drawn[s].rating, 1600, 1e-9);
}

TEST(TeamRating, AnUpsetGainsMoreAndANewPlayerMovesFasterThanASettledPartner) {
  const Glicko strong{1900, 60, 0.06}, weak{1400, 60, 0.06};
  const auto upset = RateTeamGame(Table(weak, weak, strong, strong), 1);
  const auto expected = RateTeamGame(Table(strong, strong, weak, weak), 1);
  EXPECT_GT(upset[1].rating - 1400, expected[1].rating - 1900);
  EXPECT_GT(upset[1].rating - 1400, 10);
  EXPECT_LT(expected[1].rating - 1900, 5);

  const Glicko fresh{}, settled{1500, 50, 0.06};
  // A result of 0 is a loss for seats 1 and 2, so the new player in seat 1 must fall further than
  // the settled partner in seat 2.
  const auto mixed = RateTeamGame(Table(fresh, settled, settled, settled), 0);
  EXPECT_LT(mixed[1].rating, mixed[2].rating);
  EXPECT_LT(mixed[2].rating, 1500);
  EXPECT_LT(mixed[1].deviation, 350);  // one game makes the new player's rating surer
  for (int s = 1; s <= 4; ++s)
    EXPECT_TRUE(std::isfinite(mixed[s].rating) && std::isfinite(mixed[s].volatility));
}

}  // namespace
}  // namespace tarvel::tournament
