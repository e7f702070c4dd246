/*
 * Builds and reads the tournament deal using the network game's deal message. DealText reshuffles
 * while HasFiveOfSuit holds and keeps only the fixed-length head of the message.
 * ParseTournamentDeal adds the trailing fields back so that the network parser's checks apply, and
 * StartTournamentDeal turns the result into a tournament game for one seat. ActingPosition works
 * on a copy, so asking who acts next never changes the game.
 */
#include "tournament/tournament_deal.h"

#include "lan/lan_messages.h"
#include "lan/move_message.h"
#include "lan/seat_table.h"
#include "tournament/frame_reader.h"

namespace tarvel::tournament {

RuleSwitches TournamentRules() {
  RuleSwitches rules;
  rules.OptNoFiveOfSuit = true;
  rules.OptFirstDiscardFive = true;
  rules.OptFirstMove = 0;
  return rules;
}

std::string DealText(DealRandom& random) {
  GameState st;
  do Shuffle(st, random);
  while (HasFiveOfSuit(st));
  // The network deal without its first-move and first-bout fields.
  return DealMessage(st, TournamentRules()).substr(0, kDealLength);
}

std::optional<DealtCards> ParseTournamentDeal(std::string_view text, int ownSeat) {
  if (text.size() != kDealLength) return std::nullopt;
  // The network deal's checks, with its two last fields supplied.
  const std::optional<ReceivedDeal> d = ParseDeal(std::string(text) + "3\xC8", ownSeat);
  if (!d) return std::nullopt;
  DealtCards cards = d->cards;
  for (int block = 0; block < 4; ++block) {
    // Each block of six deal slots goes to one position. Block 0 fills slots 1-6 for
    // PositionOf(ownSeat, 4), and block 2 with k = 1 gives slot 13.
    const int position = PositionOf(ownSeat, 4 - block);
    for (int k = 1; k <= 6; ++k) cards.handOrder[position][k] = block * 6 + k;
  }
  return cards;
}

bool StartTournamentDeal(Game& g, std::string_view text, int ownSeat) {
  const std::optional<DealtCards> cards = ParseTournamentDeal(text, ownSeat);
  if (!cards) return false;
  g.kind = GameKind::Tournament;
  g.ownNumber = ownSeat;
  g.dealer = false;
  g.rules = TournamentRules();
  NewDeal(g, false, &*cards);
  return true;
}

int ActingPosition(const Game& g) {
  if (!g.st.GameOn || g.st.DealOver || g.st.StartPhase < 1) return 0;
  // The scratch copy lets StartPlay run for phase 1 without advancing the real game.
  Game scratch(nullptr, nullptr);
  scratch.st = g.st;
  scratch.rules = g.rules;
  scratch.kind = g.kind;
  scratch.ownNumber = g.ownNumber;
  if (scratch.st.StartPhase == 1) StartPlay(scratch);
  // In the close phase the defender acts; any other result outside 1-4 becomes 0.
  const int position = IsClosePhase(scratch.st) ? RolesOf(scratch.st).defender : Actor(scratch.st);
  return position >= 1 && position <= 4 ? position : 0;
}

}  // namespace tarvel::tournament
