// What a player's game reads when he comes back to his tournament table: the rebuild (its header, the
// deal, the steps), the notices of seats that drop and return, the seat's key, and whatever follows
// them, fed to a client's link in pieces. The link must never take a game the rules do not allow,
// whatever the steps, and never keep as its key anything but a well-formed one.
//
// The input: one byte for the piece size and the seat (bits 6-7), one byte that says how the stream
// begins: odd, with a rebuild of a real deal (from the next byte's seed) whose steps the bytes after it
// name, one a byte, up to the first 0xFF; even, with nothing. Its bit 7 makes the link one that comes
// back with a key, which must follow its announce frame. The rest of the input follows as it is.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/invariants.h"
#include "lan/rejoin_token.h"
#include "tournament/frames.h"
#include "tournament/tournament_deal.h"
#include "tournament/tournament_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvel::tournament;
  if (size < 2) return 0;
  const std::size_t piece = data[0] % 64 + 1;
  const int seat = data[0] / 64 + 1;
  std::size_t at = 2;
  std::string stream;
  if (data[1] % 2 == 1 && at < size) {
    tarvel::DealRandom random(data[at++]);
    const std::string deal = DealText(random);
    std::vector<ReplayedStep> steps;
    for (; at < size && data[at] != 0xFF; ++at) {
      const std::uint8_t b = data[at];
      const bool done = (b & 4) != 0;
      steps.push_back({b % 4 + 1, done ? 0 : (b / 8) % kMaxSlot + 1, done});
    }
    stream = RebuildFrames(deal, steps, data[1] / 2 % 30, seat);
  }
  stream.append(reinterpret_cast<const char*>(data + at), size - at);

  tarvel::Game game(nullptr, nullptr);
  const std::string key = data[1] & 0x80 ? "0123456789ABCDEF0123456789ABCDEF" : "";
  TournamentLink link(game, seat, key);
  link.Connected();
  if (link.TakeOutput() != AnnounceFrame(seat) + (key.empty() ? "" : UnlockFrame(key, seat))) std::abort();
  for (std::size_t from = 0; from < stream.size(); from += piece) {
    link.Received(std::string_view(stream).substr(from, piece));
    while (link.PauseMs() > 0) link.Resume();
    if (!link.Key().empty() && !tarvel::IsToken(link.Key())) std::abort();
    if (!link.Dealt()) continue;
    const std::string broken = tarvel::CheckInvariants(game.st);
    if (!broken.empty()) {
      std::fprintf(stderr, "%s\n", broken.c_str());
      std::abort();
    }
  }
  return 0;
}
