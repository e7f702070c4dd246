// Every decoder of what a tournament game server and its clients read: the frame reader in both modes
// (fed in pieces whose sizes the input chooses), the client's and the server's frame parsers and the
// deal. Then a table's referee with four seated connections gets the same bytes as frames from the seats
// the input names, with time passing, connections dropping, comebacks with and without the seat's key
// and strangers crowding in between them; the games it keeps must always hold a state the rules allow,
// the table no more connections than its bound lets in, and a held seat is taken back only by a
// connection that showed the key its seat was sent.
//
// The input: one byte for the piece size, then operations, one byte each, some followed by data:
//   0x00-0xBF  the next (op / 4) % 48 + 1 bytes go to the referee from seat op % 4 + 1
//   0xC0-0xEF  a fresh connection announces seat op % 4 + 1 (the seat may be held already) and follows
//              it, by (op - 0xC0) / 4 % 3, with nothing, the seat's own key or the next seat's key, as
//              the referee sent them; other bytes from it come as data from that seat
//   0xF0-0xF7  time passes (op - 0xEF seconds) and the referee's tick runs
//   0xF8-0xFB  seat op % 4 + 1's connection closes
//   0xFC-0xFF  a stranger from one of four addresses opens a connection and says nothing
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/invariants.h"
#include "tournament/frame_reader.h"
#include "tournament/frames.h"
#include "tournament/table_referee.h"
#include "tournament/tournament_deal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvel::tournament;
  if (size == 0) return 0;
  const std::size_t piece = data[0] % 64 + 1;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  for (bool deals : {true, false}) {
    FrameReader reader(deals);
    for (std::size_t at = 0; at < input.size(); at += piece) {
      for (const ReadFrame& f : reader.Feed(input.substr(at, piece))) {
        if (f.deal) {
          for (int seat = 1; seat <= 4; ++seat) ParseTournamentDeal(f.bytes, seat);
          continue;
        }
        ParseClientFrame(f.bytes);
        ParseServerFrame(f.bytes);
      }
      if (reader.Pending() >= kDealLength) std::abort();
    }
  }

  const RefereeLimits limits;
  TableReferee referee(1, limits, 3);
  referee.events.seatHolder = [](int seat, const std::string&) -> std::optional<std::string> {
    return "p" + std::to_string(seat);
  };
  std::int64_t now = 0;
  ConnId conn[5] = {};
  // What each seat's connection was sent, cut into frames, and the key each seat got with its deal.
  std::unique_ptr<FrameReader> sent[5];
  std::string keys[5];
  const auto readSent = [&] {
    for (int s = 1; s <= 4; ++s) {
      for (const ReadFrame& f : sent[s]->Feed(referee.TakeOutput(conn[s]))) {
        const auto frame = f.deal ? std::nullopt : ParseServerFrame(f.bytes);
        if (frame && frame->kind == ServerFrameKind::Key) keys[s] = frame->text;
      }
    }
  };
  for (int seat = 1; seat <= 4; ++seat) {
    conn[seat] = referee.Opened("127.0.0.1", now);
    sent[seat] = std::make_unique<FrameReader>(true);
    referee.Received(conn[seat], AnnounceFrame(seat), now);
  }
  readSent();
  std::size_t at = 0;
  while (at < input.size()) {
    const auto op = static_cast<std::uint8_t>(input[at++]);
    const int seat = op % 4 + 1;
    if (op < 0xC0) {
      const std::size_t n = (op / 4) % 48 + 1;
      referee.Received(conn[seat], input.substr(at, n), now);
      at += n;
    } else if (op < 0xF0) {
      conn[seat] = referee.Opened("127.0.0.1", now);
      sent[seat] = std::make_unique<FrameReader>(true);
      const bool wasAway = referee.Away(seat);
      std::string knock = AnnounceFrame(seat);
      const int shown = (op - 0xC0) / 4 % 3;
      const std::string& key = shown == 1 ? keys[seat] : keys[seat % 4 + 1];
      if (shown != 0 && !key.empty()) knock += UnlockFrame(key, seat);
      referee.Received(conn[seat], knock, now);
      // A held seat opens only to its own key.
      if (wasAway && !referee.Away(seat) && (shown != 1 || keys[seat].empty())) std::abort();
    } else if (op < 0xF8) {
      now += (op - 0xEF) * 1000;
      referee.Tick(now);
    } else if (op < 0xFC) {
      referee.Closed(conn[seat], now);
    } else {
      referee.Opened("10.0.0." + std::to_string(op - 0xFC), now);
    }
    if (referee.Connections() > 2 * limits.maxConnections) std::abort();
    readSent();
    referee.TakeClosing();
    for (int s = 1; s <= 4; ++s) {
      const tarvel::Game* g = referee.View(s);
      if (!g) continue;
      const std::string broken = tarvel::CheckInvariants(g->st);
      if (!broken.empty()) {
        std::fprintf(stderr, "seat %d: %s\n", s, broken.c_str());
        std::abort();
      }
    }
  }
  return 0;
}
