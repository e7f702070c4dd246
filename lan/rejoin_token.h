#pragma once
// The token that brings a player whose connection dropped back to his held seat: a LAN host gives one to
// each client at its first join, a tournament table's game server one to each seat as the deal starts.
// Whoever comes back must show it, so it comes from the system's random source and nobody can guess it.
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvel {

inline constexpr std::size_t kTokenLength = 32;

// 32 upper-case hex digits (128 bits from the kernel's random source); empty when there is none.
std::string NewRejoinToken();

// A token is 32 upper-case hex digits; an empty string is no token.
bool IsToken(std::string_view token);

// Whether `shown` is `given`, in time that does not depend on where they differ; never for an empty
// `given` (a seat that got no token opens to none).
bool SameToken(std::string_view given, std::string_view shown);

}  // namespace tarvel
