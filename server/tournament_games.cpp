/*
 * Answers which nick holds a seat, but only when the seat was taken from the given address. Books
 * a finished four-seat game: it reads each player's tournament Glicko, rates the game from team
 * one's result and writes every standing in one Storage call.
 */
#include "server/tournament_games.h"

#include <array>

namespace tarvel::services {

std::optional<std::string> SeatHolder(Storage& storage, int table, int seat, const std::string& address) {
  const std::optional<online::KexClient> c = storage.SeatAt(table, seat);
  if (!c || c->IP != address) return std::nullopt;
  return c->Nick;
}

void RecordGame(Storage& storage, const tournament::GameRecord& record) {
  std::array<tournament::Glicko, 5> before;
  for (int seat = 1; seat <= 4; ++seat) {
    // A record missing any of the four nicks is dropped whole, before anything is read or written.
    if (record.nicks[seat].empty()) return;
    before[seat] = storage.TournamentGlicko(record.nicks[seat]);
  }
  // Team one's result as a Glicko score: positive gives 1, negative 0, zero 0.5, e.g. -3 gives 0.
  const double score = record.teamOneScore > 0 ? 1 : record.teamOneScore < 0 ? 0 : 0.5;
  const std::array<tournament::Glicko, 5> after = tournament::RateTeamGame(before, score);
  std::vector<Storage::GameStanding> players;
  for (int seat = 1; seat <= 4; ++seat)
    players.push_back(
        {record.nicks[seat], seat <= 2 ? record.teamOneScore : -record.teamOneScore, after[seat]});
  storage.RecordTournamentGame(players);
}

}  // namespace tarvel::services
