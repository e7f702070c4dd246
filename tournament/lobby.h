#pragma once
// The tournament lobby without a window: the requests of the tournament service over any RequestSender,
// the ten-second refresh, the seat action (taking in order, leaving and clearing the later seats, the
// same-address rule) and the one-second check that turns an error on the game-server connection into
// cleared seats. The lobby window shows its state and forwards the clicks; the connection to the game
// server is the caller's, started and ended through the events.
#include <functional>
#include <optional>
#include <string>

#include "online/replies.h"
#include "online/request_sender.h"
#include "tournament/frames.h"
#include "tournament/lobby_rules.h"

namespace tarvel::tournament {

// The tournament's game kind in the requests of the tournament service.
inline constexpr const char* kGameKind = "16";

enum class LobbyNotice {
  SameAddress,      // "This table is already occupied by a player with your IP!"
  ConnectionError,  // "Server connection error!"
};

struct LobbyEvents {
  std::function<void(const std::string& effect)> playEffect;  // "WWrongs" on a refused or failed change
  std::function<void(LobbyNotice)> notice;
  // A seat was taken: connect to the table's game server (link 1; the announce follows on connection).
  std::function<void(const GameServerAddress& server, int table, int seat)> connectToTable;
  // The seat was given up: send "disA" and close the game-server connection.
  std::function<void()> leaveTable;
};

class Lobby {
 public:
  // `own` is the player's record (nick, country, city, sex, address); `password` proves the seat changes.
  Lobby(online::RequestSender& sender, online::KexClient own, std::string password);

  LobbyEvents events;

  // Reads the table list and the server state, and drops a seat the state no longer gives.
  void Refresh();
  // Reads the player's standing (score, deals, rating) and his place by score (-1 when unknown).
  void ReadStanding();
  // A click on seat `seat` of table `table`.
  void Click(int table, int seat);
  // An error on the game-server connection: the next check announces it and clears the seats.
  void ConnectionError() { errorMark_ = true; }
  // The one-second check.
  void CheckErrors();
  // The deal arrived: the game starts and the lobby holds no seat any more.
  void GameStarted();

  const LobbyState& State() const { return state_; }
  const online::TableRows& Tables() const { return tables_; }
  bool ServerOn() const { return serverOn_; }
  bool StateRead() const { return stateRead_; }
  const std::string& Message() const { return message_; }
  const online::KexClient& Own() const { return own_; }
  int Place() const { return place_; }
  std::optional<GameServerAddress> Server(int table) const { return GameServerOf(tables_, table); }
  SeatButton Button(int table, int seat) const {
    return SeatButtonFor(tables_, table, seat, state_, serverOn_);
  }

 private:
  bool Change(int table, int seat, int can, char sex, bool three = false);
  void Effect(const char* name);

  online::RequestSender& sender_;
  online::KexClient own_;
  std::string password_;
  LobbyState state_;
  online::TableRows tables_{};
  bool serverOn_ = false;
  bool stateRead_ = false;
  std::string message_;
  bool errorMark_ = false;
  bool comingBack_ = false;  // the held seat was clicked: the seat list already has him there
  int place_ = -1;
};

}  // namespace tarvel::tournament
