#pragma once
// What the tournament's game servers ask of the club's storage: who holds a seat, the standings a
// finished game moves and the seats it frees. Plain functions over Storage.
#include <optional>
#include <string>

#include "server/storage.h"
#include "tournament/table_referee.h"

namespace tarvel::services {

// The nick at `seat` of `table` when the seat is taken and was taken from `address`.
std::optional<std::string> SeatHolder(Storage& storage, int table, int seat, const std::string& address);

// Counts a finished game: the score of each player moves by his team's result times 10 (a team that
// timed out or left forfeits), his deals by one, and his rating by Glicko-2 over the team average.
void RecordGame(Storage& storage, const tournament::GameRecord& record);

}  // namespace tarvel::services
