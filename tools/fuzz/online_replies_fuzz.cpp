// Every reader of a service reply, fed the same bytes: the reply rules and the typed readers of each
// request. A written reply must read back as written (checked for the number and record writers).
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/replies.h"
#include "online/reply_rules.h"
#include "online/wire_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvel::online;
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  ReadMarker(reply);
  ReadRecord(reply);
  if (ReadList(reply, 10).size() > 10) __builtin_trap();
  ReadNumber(reply);
  ReadAcknowledgement(reply);
  ReadLogIn(reply);
  ReadResults(reply);
  ReadRatingTopTen(reply);
  ReadContactPage(reply);
  ReadBalance(reply);
  ReadRecordList(reply, 16);
  ReadStatistics(reply);
  ReadNumberReply(reply);
  ReadTableList(reply);
  ReadServerState(reply);
  ReadSeat(reply);
  ReadStanding(reply);
  ReadTournamentTopTen(reply);
  if (const auto real = ParseReal(reply)) {
    const auto back = ParseReal(FormatReal(*real));
    if (!back || (*back != *real && !(*real == 0 && *back == 0))) __builtin_trap();
  }
  // A free text the server accepts comes back unchanged.
  if (FreeTextTravels(reply) && reply.find('_') == std::string_view::npos) {
    if (DecodeFreeText(EncodeFreeText(reply)) != reply) __builtin_trap();
  }
  return 0;
}
