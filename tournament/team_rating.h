#pragma once
// The tournament rating: Glicko-2 for games of two against two. Each team is taken as one opponent whose
// rating is the mean of its two players' ratings and whose deviation is the root mean square of theirs;
// every player is then rated, with his own deviation and volatility, as having played one game against
// the other team. A player who has not played starts at 1500 with deviation 350 and volatility 0.06.
// So the winners of an upset gain much and the favourites little, a new player's rating moves fast
// and settles as his deviation shrinks, and partners of different strength move by their own
// uncertainty rather than by the same amount.
#include <array>

namespace tarvel::tournament {

struct Glicko {
  double rating = 1500;
  double deviation = 350;
  double volatility = 0.06;
};

// `score` of the team of players 1 and 2 against players 3 and 4: 1 won, 0.5 a draw, 0 lost. The
// players are indexed 1-4 (index 0 unused) as the seats of the table.
std::array<Glicko, 5> RateTeamGame(const std::array<Glicko, 5>& players, double score);

}  // namespace tarvel::tournament
