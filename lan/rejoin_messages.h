#pragma once
// The messages that bring a player whose connection dropped back to his seat. They begin with capital
// letters, which no older message does, so a peer that does not know them drops their bytes one by one
// as bytes that begin no message; the ones an older client may see (token, seat held, seat back) hold
// nothing but capitals, digits and "+", so no older message can begin inside them either.
//
//   token        host -> client at its first join   "TOKEN+" + 32 hex digits                          38
//   rejoin       client -> host                     "REJOIN+" + game kind (2) + "25" + token + name   47
//   leaving      a seat leaves for good             "LEAVE+" + seat digit (1: the host, to clients)    7
//   seat held    host -> clients                    "HOLD+" + seat digit + seconds left (2 digits)     8
//   seat back    host -> clients                    "BACK+" + seat digit                               6
//   rebuild      host -> the client seated back     see RebuildMessage                        147 + 3 n
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game.h"
#include "lan/lan_messages.h"
#include "lan/rejoin_token.h"

namespace tarvel {

inline constexpr std::size_t kTokenMessageLength = 38;
inline constexpr std::size_t kRejoinLength = 47;
inline constexpr std::size_t kLeavingLength = 7;
inline constexpr std::size_t kHoldLength = 8;
inline constexpr std::size_t kBackLength = 6;
inline constexpr std::size_t kRebuildHeaderLength = 147;
inline constexpr int kMaxRebuildSteps = 999;

std::string TokenMessage(std::string_view token);
std::optional<std::string> ParseTokenMessage(std::string_view text);

std::string RejoinRequest(int gameKind, std::string_view token, std::string_view name);
struct RejoinAsk {
  std::string token;
  std::string name;  // cleaned, four characters
};
// The token and name when the request is a valid one for a host of this game kind.
std::optional<RejoinAsk> ParseRejoinRequest(std::string_view text, int hostGameKind);

std::string LeavingMessage(int seat);
std::optional<int> ParseLeaving(std::string_view text);

// `seconds` is clamped to 0..99.
std::string HoldMessage(int seat, int seconds);
struct HoldNotice {
  int seat = 0;
  int seconds = 0;
};
std::optional<HoldNotice> ParseHold(std::string_view text);

std::string BackMessage(int seat);
std::optional<int> ParseBack(std::string_view text);

// One step of the bout machine, the same on every machine: a hand slot of the seat that acts, or none
// (pass, take, done or close).
struct RebuildStep {
  int slot = 0;
  bool card = false;
  friend bool operator==(const RebuildStep&, const RebuildStep&) = default;
};

// What a client seated back needs to make its game the others': its seat and the names, how the game
// stood before the running deal, that deal exactly as it was sent, and every step of it so far.
//   "REBUILD+" + seat digit + clients digit + four names (16) + deals won by seats 1-2 and by seats 3-4
//   (two digits each) + the team that won the deal before ("0" none or a draw, "1" seats 1-2, "2" seats
//   3-4) + the number of the running deal in this game (two digits) + the deal message (111) + the
//   number of steps (three digits) + per step the slot (two digits) and "C" for a card or "D" for none.
struct Rebuild {
  int seat = 0;
  int clients = 0;
  SeatNames names;
  int wins12 = 0;
  int wins34 = 0;
  int lastWinner = 0;  // 0 none, 1 seats 1-2, 2 seats 3-4
  int dealNumber = 1;
  std::string deal;  // the deal message as sent
  std::vector<RebuildStep> steps;
};
// Empty when the rebuild cannot be written (more steps than the count holds).
std::string RebuildMessage(const Rebuild& r);
// Checks every field; the deal is checked by ParseDeal and the steps by replaying them.
std::optional<Rebuild> ParseRebuild(std::string_view text);
// The whole length of a rebuild from its first bytes; 0 while the header is incomplete or malformed.
std::size_t RebuildLength(std::string_view start);

}  // namespace tarvel
