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

}  // namespace tarvel
