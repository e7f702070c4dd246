#pragma once
// Passwords at rest: Argon2id hashes in libsodium's self-describing text form, never the password.
#include <string>
#include <string_view>

namespace tarvel::services {

// The hash of `password` (19 MiB of memory and two passes, the usual minimum for Argon2id). Empty only
// when the machine has not the memory to compute it.
std::string HashPassword(std::string_view password);

// True when `password` is the one `hash` was made from; false for a malformed hash.
bool PasswordMatches(std::string_view hash, std::string_view password);

}  // namespace tarvel::services
