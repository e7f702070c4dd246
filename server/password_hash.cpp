/*
 * Hashes and verifies passwords with libsodium's Argon2id string functions, and caches recent
 * successful checks per nick. Every entry point first calls Ready, which initialises libsodium
 * once. VerifiedPasswords stores only keyed BLAKE2b digests, so Known recomputes a digest and
 * compares it with the one Remember stored.
 */
#include "server/password_hash.h"

#include <sodium.h>

namespace tarvel::services {
namespace {

constexpr unsigned long long kOpsLimit = 2;
constexpr std::size_t kMemLimit = 19u * 1024 * 1024;

bool Ready() {
  // As a function-local static, sodium_init runs on the first call only, and a failure is kept, so
  // every later call is not ready either.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::string HashPassword(std::string_view password) {
  if (!Ready()) return {};
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), kOpsLimit, kMemLimit,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return {};
  return out;
}

bool PasswordMatches(std::string_view hash, std::string_view password) {
  // The copy below adds the NUL terminator that crypto_pwhash_str_verify reads up to. A hash as
  // long as the buffer cannot be one it wrote.
  if (!Ready() || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  const std::string terminated(hash);
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

VerifiedPasswords::VerifiedPasswords(Clock clock, std::size_t capacity, std::chrono::minutes ttl)
    : clock_(std::move(clock)), capacity_(capacity), ttl_(ttl) {
  if (Ready()) randombytes_buf(key_.data(), key_.size());
}

VerifiedPasswords::Digest VerifiedPasswords::DigestOf(std::string_view hash,
                                                      std::string_view password) const {
  Digest digest{};
  crypto_generichash_state state;
  crypto_generichash_init(&state, key_.data(), key_.size(), digest.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(hash.data()), hash.size());
  const unsigned char separator = 0;
  // The zero byte marks where the hash ends, so hash "ab" with password "c" digests differently
  // from "a" with "bc".
  crypto_generichash_update(&state, &separator, 1);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.data()), password.size());
  crypto_generichash_final(&state, digest.data(), digest.size());
  return digest;
}

bool VerifiedPasswords::Known(std::string_view nick, std::string_view hash, std::string_view password) {
  if (!Ready()) return false;
  const auto it = entries_.find(std::string(nick));
  if (it == entries_.end()) return false;
  // An expired entry is erased on sight, while a mismatching digest leaves the entry in place.
  if (clock_() - it->second.at >= ttl_) {
    entries_.erase(it);
    return false;
  }
  const Digest digest = DigestOf(hash, password);
  return sodium_memcmp(digest.data(), it->second.digest.data(), digest.size()) == 0;
}

void VerifiedPasswords::Remember(std::string_view nick, std::string_view hash, std::string_view password) {
  if (!Ready()) return;
  const auto now = clock_();
  if (entries_.size() >= capacity_) {
    for (auto it = entries_.begin(); it != entries_.end();) {
      it = now - it->second.at >= ttl_ ? entries_.erase(it) : std::next(it);
    }
    // This runs only when no entry had expired: it erases whichever entry the unordered_map
    // iterates first, not the oldest.
    if (entries_.size() >= capacity_) entries_.erase(entries_.begin());
  }
  entries_[std::string(nick)] = Entry{DigestOf(hash, password), now};
}

}  // namespace tarvel::services
