#include "lan/rejoin_token.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>

namespace tarvel {

namespace {
// Fills `out` from the kernel; falls back to /dev/urandom where getrandom is not available.
bool KernelRandom(unsigned char* out, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = getrandom(out + got, n - got, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    got += static_cast<std::size_t>(r);
  }
  if (got == n) return true;
  std::FILE* f = std::fopen("/dev/urandom", "rb");
  if (!f) return false;
  const bool ok = std::fread(out, 1, n, f) == n;
  std::fclose(f);
  return ok;
}
}  // namespace

std::string NewRejoinToken() {
  std::array<unsigned char, 16> bytes{};
  // Without a random source no token could be trusted: the client gets none and cannot rejoin.
  if (!KernelRandom(bytes.data(), bytes.size())) return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string token;
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

bool IsToken(std::string_view token) {
  if (token.size() != kTokenLength) return false;
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

bool SameToken(std::string_view given, std::string_view shown) {
  if (given.empty() || given.size() != shown.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < given.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ shown[i]);
  return diff == 0;
}

}  // namespace tarvel
