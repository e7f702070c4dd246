/*
 * Reads and writes the chat and news memo files as CR LF text lines. The chat file holds a number
 * and two flags, each on only when its line is exactly "1"; the news file holds one number.
 * Loading reads at most kLongestFile bytes and treats an unreadable file as empty text, which
 * parses to 0 with both flags off; saving goes through WriteFileAtomically.
 */
#include "settings/seen_files.h"

#include <charconv>
#include <system_error>

#include "settings/atomic_file.h"
#include "settings/file_bytes.h"

namespace tarvel {
namespace {

constexpr std::size_t kLongestFile = 4096;

// Line `index` (0-based) without its line end; empty past the last line.
std::string_view LineAt(std::string_view text, int index) {
  for (int i = 0; i < index; ++i) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
  text = text.substr(0, text.find('\n'));
  // A trailing CR is dropped, so CR LF and bare LF lines both parse.
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

// A whole line that is a decimal number (spaces around it allowed); 0 otherwise.
int NumberLine(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  // Other characters on the line, a leading plus or a value beyond int range all give 0: " 12x"
  // and "" give 0, " 7 " gives 7.
  return error == std::errc() && end == line.data() + line.size() && !line.empty() ? value : 0;
}

}  // namespace

ChatFile ParseChatFile(std::string_view text) {
  return {NumberLine(LineAt(text, 0)), LineAt(text, 1) == "1", LineAt(text, 2) == "1"};
}

std::string FormatChatFile(const ChatFile& file) {
  return std::to_string(file.Seen) + "\r\n" + (file.LastAtBottom ? "1" : "0") + "\r\n" +
         (file.OpenOnNew ? "1" : "0") + "\r\n";
}

int ParseNewsFile(std::string_view text) {
  return NumberLine(LineAt(text, 0));
}

ChatFile LoadChatFile(const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / kChatFileName;
  std::error_code error;
  // Only a file the file system reports as absent is created; when the check itself fails, the
  // read below runs instead, and a failed read gives {0, false, false}.
  if (!std::filesystem::exists(path, error) && !error) {
    const ChatFile fresh{1, false, false};
    // The fresh values are returned even when this save fails.
    SaveChatFile(dir, fresh);
    return fresh;
  }
  return ParseChatFile(ReadFileStart(path, kLongestFile).value_or(""));
}

bool SaveChatFile(const std::filesystem::path& dir, const ChatFile& file) {
  return WriteFileAtomically(dir / kChatFileName, FormatChatFile(file)).Ok;
}

int LoadNewsNumber(const std::filesystem::path& dir) {
  return ParseNewsFile(ReadFileStart(dir / kNewsFileName, kLongestFile).value_or(""));
}

bool SaveNewsNumber(const std::filesystem::path& dir, int number) {
  return WriteFileAtomically(dir / kNewsFileName, std::to_string(number) + "\r\n").Ok;
}

}  // namespace tarvel
