/*
 * Decides, from the table list and the lobby's state, what each seat button shows, what a click
 * does, which seats get cleared and when taking a seat is refused. Every function is pure except
 * AfterRefresh, which rewrites the state. Tables and seats are indexed from 1, and a seat record
 * is free only when its nick is "X".
 */
#include "tournament/lobby_rules.h"

#include "tournament/frames.h"

namespace tarvel::tournament {

namespace {

bool IsFree(const online::KexClient& c) {
  return c.Nick == "X";
}

// The seat list gives the player a seat somewhere, whether the lobby holds it or not.
bool ListHolds(const online::TableRows& tables, const std::string& nick) {
  if (nick.empty()) return false;
  for (int t = 1; t <= kTables; ++t)
    for (int s = 1; s <= 4; ++s)
      if (!IsFree(tables[t].Seats[s]) && tables[t].Seats[s].Nick == nick) return true;
  return false;
}

}  // namespace

SeatButton SeatButtonFor(const online::TableRows& tables, int table, int seat, const LobbyState& state,
                         bool serverOn) {
  SeatButton b;
  if (!serverOn || table < 1 || table > kTables || seat < 1 || seat > 4) return b;
  const online::KexClient& c = tables[table].Seats[seat];
  const bool own = state.ownTable == table && state.ownSeat == seat;
  // The player's own seat 4 falls through to Occupied, since ClickOn gives Nothing there.
  if (own && seat <= 3) {
    b.look = SeatLook::LogOff;
    b.enabled = true;
    return b;
  }
  // Checked before Occupied, so his name in the list while the lobby holds no seat becomes a way
  // back rather than a busy seat.
  if (!state.HoldsSeat() && !IsFree(c) && c.Nick == state.ownNick) {
    b.look = SeatLook::BackToTable;
    b.enabled = true;
    return b;
  }
  if (own || !IsFree(c)) {
    b.look = SeatLook::Occupied;
    b.nick = c.Nick;
    b.score = c.Score;
    return b;
  }
  // Seats fill in order: seat 3 is offered only once seat 2 is taken; behind a free seat it shows
  // Free, disabled.
  if (seat == 1 || !IsFree(tables[table].Seats[seat - 1])) {
    b.look = SeatLook::Take;
    // One seat at a time: a seat he may go back to counts.
    b.enabled = !state.HoldsSeat() && !ListHolds(tables, state.ownNick);
    return b;
  }
  b.look = SeatLook::Free;
  return b;
}

bool AfterRefresh(LobbyState& state, const online::TableRows& tables, bool serverOn) {
  if (!state.HoldsSeat()) return false;
  const bool giveUp = !serverOn;
  // A free seat 1 means the table was cleared: the seat is dropped locally, but true comes back
  // only when the server is off.
  if (giveUp || IsFree(tables[state.ownTable].Seats[1])) {
    state.ownTable = state.ownSeat = 0;
    state.link = Link::None;
  }
  return giveUp;
}

bool LobbyButtonsEnabled(const LobbyState& state, bool serverOn) {
  return !(state.HoldsSeat() && serverOn);
}

bool CanCloseLobby(const LobbyState& state) {
  return !state.HoldsSeat();
}

SeatClick ClickOn(const LobbyState& state, int table, int seat) {
  if (state.ownTable == table && state.ownSeat == seat)
    return seat <= 3 ? SeatClick::Leave : SeatClick::Nothing;
  return state.HoldsSeat() ? SeatClick::Nothing : SeatClick::Take;
}

std::vector<int> SeatsClearedAfterLeave(int seat) {
  std::vector<int> seats;
  // Seat 1 gives {2, 3}; seats 3 and 4 give nothing.
  for (int s = seat + 1; s <= 3; ++s) seats.push_back(s);
  return seats;
}

std::vector<int> SeatsClearedAfterError(int seat) {
  std::vector<int> seats;
  // Seat 2 gives {2, 3, 4}; seat 0 or 5 gives an empty list.
  for (int s = seat; s >= 1 && s <= 4; ++s) seats.push_back(s);
  return seats;
}

bool SameAddressRefused(const std::vector<online::KexClient>& seatsBefore, const std::string& ownAddress,
                        const std::string& gameServerHost) {
  if (gameServerHost == "127.0.0.1") return false;
  for (const online::KexClient& c : seatsBefore)
    if (!IsFree(c) && !c.Nick.empty() && c.IP == ownAddress) return true;
  return false;
}

}  // namespace tarvel::tournament
