// The messages of a rejoin as a client seated back meets them: a client whose connection dropped asks
// for its seat again and the input is what "the host" answers (fed in pieces whose sizes the input's
// first byte chooses). Every message goes through its parser; a rebuild that parses is replayed on the
// client's game, which must then hold a state the rules allow.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/game.h"
#include "engine/invariants.h"
#include "lan/lan_game.h"
#include "lan/message_reader.h"
#include "lan/rejoin_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvel;
  if (size == 0) return 0;
  const std::size_t piece = data[0] % 64 + 1;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  MessageReader reader;
  for (std::size_t at = 0; at < input.size(); at += piece) {
    for (const LanMessage& m : reader.Feed(input.substr(at, piece))) {
      ParseTokenMessage(m.bytes);
      ParseRejoinRequest(m.bytes, kThisGameKind);
      ParseLeaving(m.bytes);
      ParseHold(m.bytes);
      ParseBack(m.bytes);
      ParseRebuild(m.bytes);
    }
    if (reader.Pending() > 4096) __builtin_trap();  // the reader's buffer must stay small
  }

  // A client of a game that began, with a token, whose connection then dropped.
  Game game(nullptr, nullptr, nullptr, 3);
  LanGame lan(game);
  bool assigned = false;
  lan.events.seatAssigned = [&] { assigned = true; };
  ConnId conn = lan.StartClient("Fuzz");
  lan.Opened(0);
  lan.Received(conn, "connect2+2Host Fuzz PC  PC  ", 0);
  lan.Received(conn, TokenMessage("0123456789ABCDEF0123456789ABCDEF"), 0);
  if (!lan.BeginGame()) __builtin_trap();
  lan.Closed(conn);
  if (!lan.CanRejoin()) __builtin_trap();
  conn = lan.StartRejoin();
  lan.Opened(0);
  assigned = false;
  for (std::size_t at = 0; at < input.size(); at += piece) {
    lan.Received(conn, input.substr(at, piece), 0);
    if (assigned) {
      assigned = false;
      lan.BeginGame();
    }
    for (const LanGame::Closing& c : lan.TakeClosing()) (void)c;
    lan.TakeOutput(conn);
  }
  const std::string fault = game.st.GameOn ? CheckInvariants(game.st) : std::string();
  if (!fault.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
