#pragma once
// The two small files beside the program's directory that remember what the player has already seen of
// the chat and the news: "KexChatKex.ini" (the newest message seen, "Last message at the bottom", "Open
// this window when a new message") and "KexNewsKex.ini" (the newest news read). Anything unreadable counts
// as number 0 and options off.
#include <filesystem>
#include <string>
#include <string_view>

namespace tarvel {

inline constexpr std::string_view kChatFileName = "KexChatKex.ini";
inline constexpr std::string_view kNewsFileName = "KexNewsKex.ini";

struct ChatFile {
  int Seen = 0;
  bool LastAtBottom = false;
  bool OpenOnNew = false;
};

ChatFile ParseChatFile(std::string_view text);
std::string FormatChatFile(const ChatFile& file);
int ParseNewsFile(std::string_view text);

// Reads the chat file in `dir`, creating it with seen 1 and both options off when it does not exist.
ChatFile LoadChatFile(const std::filesystem::path& dir);
// false when the file could not be written.
bool SaveChatFile(const std::filesystem::path& dir, const ChatFile& file);
int LoadNewsNumber(const std::filesystem::path& dir);
bool SaveNewsNumber(const std::filesystem::path& dir, int number);

}  // namespace tarvel
