#pragma once
// Text from outside (a path, a nick) made safe for a log line: bytes below 0x20, 0x7f and the backslash
// are written as \xHH, so that nothing a client sends can end a line or forge another.
#include <string>
#include <string_view>

namespace tarvel::services {

std::string EscapedForLog(std::string_view text);

}  // namespace tarvel::services
