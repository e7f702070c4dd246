#pragma once
// The token a host gives each client at its first join: whoever rejoins a held seat must show it, so it
// comes from the system's random source and nobody can guess it.
#include <string>

namespace tarvel {

// 32 upper-case hex digits (128 bits from the kernel's random source); empty when there is none.
std::string NewRejoinToken();

}  // namespace tarvel
