#pragma once
// The tournament deal as the game server sends it: "b", the 36 cards of the stock (two characters each)
// and their 36 rank digits, 109 characters and not framed. Blocks of six go to seats 4, 3, 2, 1, cards
// 25-36 form the talon with card 36 showing the trump. Every tournament game plays with no hand of five
// of a suit, a first bout of five and no choice of the first move.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/game.h"

namespace tarvel::tournament {

RuleSwitches TournamentRules();

// A fresh deal that gives no seat five cards of a non-trump suit.
std::string DealText(DealRandom& random);

// The hands placed by position for the machine at `ownSeat`; refuses anything but a permutation of the
// 36 cards with matching rank digits.
std::optional<DealtCards> ParseTournamentDeal(std::string_view text, int ownSeat);

// A game at `ownSeat` with the deal laid out (nothing when the deal is malformed): what every client
// and the server's referee play on.
bool StartTournamentDeal(Game& g, std::string_view text, int ownSeat);

// The position (1-4, as `g` sees the table) that must act now: the defender's to close a bout he
// defends, otherwise the actor's; 0 when no deal is in play. The table's clock runs there.
int ActingPosition(const Game& g);

}  // namespace tarvel::tournament
