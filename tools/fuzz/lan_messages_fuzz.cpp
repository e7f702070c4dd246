// Every decoder of what a LAN peer sends: the reader that cuts a stream into messages (fed in pieces
// whose sizes the input chooses), then each message through its parser and, for moves, through the
// check against a freshly dealt game from every seat.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/game.h"
#include "lan/lan_messages.h"
#include "lan/message_reader.h"
#include "lan/move_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvel;
  if (size == 0) return 0;
  static Game dealt = [] {
    Game g(nullptr, nullptr, nullptr, 7);
    NewDeal(g, false);
    return g;
  }();
  const std::size_t piece = data[0] % 32 + 1;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  MessageReader reader;
  for (std::size_t at = 0; at < input.size(); at += piece) {
    for (const LanMessage& m : reader.Feed(input.substr(at, piece))) {
      ParseJoinRequest(m.bytes, kThisGameKind);
      ParseSeatMessage(m.bytes);
      ParsePlayerLeft(m.bytes);
      ParseChat(m.bytes);
      for (int seat = 1; seat <= 4; ++seat) {
        ParseDeal(m.bytes, seat);
        if (m.kind == LanMessageKind::Move) {
          CheckMove(dealt, m.bytes, seat, 2);
          CheckMove(dealt, m.bytes, seat, 4);
        }
      }
    }
    if (reader.Pending() > 4096) __builtin_trap();  // the reader's buffer must stay small
  }
  return 0;
}
