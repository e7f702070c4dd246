#pragma once
// The rules of the tournament lobby without a window: what each seat button offers, which seats a leave
// or a connection error clears, when a player may take a seat behind someone from his own address, and
// when the lobby's own buttons work. The lobby window shows what these say.
#include <string>
#include <vector>

#include "online/replies.h"

namespace tarvel::tournament {

// The link to the table's game server: none, seat taken and connecting, connected and announced, the
// game over.
enum class Link { None = 0, Connecting = 1, Announced = 2, Over = 10 };

struct LobbyState {
  int ownTable = 0;  // 1-10, 0 when no seat is held
  int ownSeat = 0;   // 1-4
  Link link = Link::None;
  std::string ownNick;
  bool HoldsSeat() const { return ownTable != 0; }
};

enum class SeatLook {
  LogOff,     // the player's own seat 1-3: "Log off"
  Occupied,   // someone else's seat, or the player's own seat 4: nick + " : " + score
  Take,       // "Take the place of"
  Free,       // free behind a free seat: "Free"
  ServerOff,  // "Server Off"
  // The seat list still gives the player a seat while he holds none here: his connection to the game
  // dropped, or his program closed. "Back to the table" takes it up again with his account; no other seat
  // can be taken meanwhile.
  BackToTable
};
struct SeatButton {
  SeatLook look = SeatLook::ServerOff;
  bool enabled = false;
  std::string nick;  // Occupied
  int score = 0;     // Occupied
};

// The button of seat `seat` of table `table`; `serverOn` when both reads succeeded and the flag is "Y".
SeatButton SeatButtonFor(const online::TableRows& tables, int table, int seat, const LobbyState& state,
                         bool serverOn);

// After a refresh: a player whose table's seat 1 is found free no longer holds a seat. When the server is
// found off while a seat is held, the seat must be given up on the service: true then, and the state
// holds no seat.
bool AfterRefresh(LobbyState& state, const online::TableRows& tables, bool serverOn);

// "Refresh", "Close" and "Top 10" work unless a seat is held while the server is on; the lobby closes
// only without a seat.
bool LobbyButtonsEnabled(const LobbyState& state, bool serverOn);
bool CanCloseLobby(const LobbyState& state);

// What a click on a seat does.
enum class SeatClick { Leave, Take, Nothing };
SeatClick ClickOn(const LobbyState& state, int table, int seat);

// Seats the leaving player clears behind his own once the service confirmed the leave: seat 1 clears 2
// and 3, seat 2 clears 3.
std::vector<int> SeatsClearedAfterLeave(int seat);
// Seats cleared after an error on the game-server connection: the own seat and every later one.
std::vector<int> SeatsClearedAfterError(int seat);

// Taking seat s ≥ 2 is refused when one of seats 1 … s − 1 (as read just before) was taken from the
// player's own address, unless the game server is on this machine (127.0.0.1).
bool SameAddressRefused(const std::vector<online::KexClient>& seatsBefore, const std::string& ownAddress,
                        const std::string& gameServerHost);

}  // namespace tarvel::tournament
