#pragma once
// Passwords at rest: Argon2id hashes in libsodium's self-describing text form, never the password.
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tarvel::services {

// The hash of `password` (19 MiB of memory and two passes, the usual minimum for Argon2id). Empty only
// when the machine has not the memory to compute it.
std::string HashPassword(std::string_view password);

// True when `password` is the one `hash` was made from; false for a malformed hash.
bool PasswordMatches(std::string_view hash, std::string_view password);

// Passwords that passed their Argon2id check lately, so that a player's next requests are not each
// charged the full hash (a game sends several authenticated requests in a row). Kept only in memory as a
// keyed BLAKE2b digest of the stored hash and the password, under a key drawn at random when the server
// starts; an entry expires after `ttl`, and a changed stored hash never matches an old entry.
class VerifiedPasswords {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  explicit VerifiedPasswords(Clock clock = std::chrono::system_clock::now, std::size_t capacity = 20000,
                             std::chrono::minutes ttl = std::chrono::minutes(10));

  // True when `password` passed the check against `hash` for `nick` within the last `ttl`.
  bool Known(std::string_view nick, std::string_view hash, std::string_view password);
  void Remember(std::string_view nick, std::string_view hash, std::string_view password);

 private:
  using Digest = std::array<unsigned char, 32>;
  Digest DigestOf(std::string_view hash, std::string_view password) const;
  struct Entry {
    Digest digest;
    std::chrono::system_clock::time_point at;
  };
  Clock clock_;
  std::size_t capacity_;
  std::chrono::minutes ttl_;
  std::array<unsigned char, 32> key_{};
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace tarvel::services
