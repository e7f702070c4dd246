// The chat and news files as a disk may hold them, the news page as a server may send it, and a chat line
// as any player may type it: read without harm, and a filtered line always travels as one token.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/wire_text.h"
#include "online/world_records.h"
#include "settings/seen_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ChatFile chat = ParseChatFile(text);
  if (ParseChatFile(FormatChatFile(chat)).Seen != chat.Seen) __builtin_trap();
  ParseNewsFile(text);
  if (online::NewsNumberIn(text) < 0) __builtin_trap();
  const std::string line = online::FilterChatText(text);
  if (line.size() > online::kChatLineLength || (!line.empty() && !online::FreeTextTravels(line)))
    __builtin_trap();
  return 0;
}
