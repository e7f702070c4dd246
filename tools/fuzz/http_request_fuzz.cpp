// The server's reader of HTTP requests: the first byte picks the size of the pieces the rest is fed in.
// Fed whole or in pieces, the reader must give the same requests and the same refusal, never a body past
// its limit, and nothing after a refusal.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "online/http_request.h"

namespace {

using tarvel::online::HttpRequestReader;

std::vector<std::string> ReadAll(std::string_view bytes, std::size_t piece) {
  HttpRequestReader reader({512, 256, 1024});
  std::vector<std::string> seen;
  bool refused = false;
  for (std::size_t at = 0; at < bytes.size() && !refused; at += piece) {
    reader.Feed(bytes.substr(at, piece));
    for (;;) {
      HttpRequestReader::Result r = reader.Next();
      if (r.kind == HttpRequestReader::Result::Kind::NeedMore) break;
      if (r.kind == HttpRequestReader::Result::Kind::Refused) {
        seen.push_back("refused " + std::to_string(r.status));
        refused = true;
        if (reader.Next().kind != HttpRequestReader::Result::Kind::NeedMore) __builtin_trap();
        break;
      }
      if (r.request.body.size() > 256 || (r.request.body_too_large && !r.request.body.empty()))
        __builtin_trap();
      std::string line =
          r.request.method + " " + r.request.target + " " + std::to_string(r.request.minor_version);
      for (const auto& [name, value] : r.request.headers) line += "|" + name + ":" + value;
      line += "|" + r.request.body + (r.request.body_too_large ? "|large" : "");
      line += r.request.KeepAlive() ? "|keep" : "|close";
      seen.push_back(line);
    }
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (ReadAll(bytes, piece) != ReadAll(bytes, bytes.size() + 1)) __builtin_trap();
  return 0;
}
