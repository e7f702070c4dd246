/*
 * Creates, reads, appends to and lists the replay files in the History directory.
 * NewReplayFilePath picks a free name from the series' start time. AppendReplay reads the whole
 * file, adds one line and writes everything back through WriteFileAtomically. ReplaysOf and
 * ReadReplayFile parse each nonempty line with ParseReplayLine and count the lines that fail.
 * ListReplayFiles finds the files by their prefix and extension.
 */
#include "records/replay_file.h"

#include <algorithm>
#include <ctime>

#include "records/history_file.h"
#include "records/text_fields.h"
#include "settings/file_bytes.h"

namespace tarvel {

using namespace records_text;

namespace {

constexpr std::string_view kPrefix = "Tarvel_R";
constexpr std::string_view kExtension = ".rpl";

// Formats the local time as yyyymmdd-hhmmss with zero padding, so every stem has the same length
// and the stems sort in time order.
std::string StartStamp(std::int64_t when) {
  const std::time_t t = static_cast<std::time_t>(when);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

}  // namespace

std::filesystem::path NewReplayFilePath(const std::filesystem::path& programDir, std::int64_t seriesStart) {
  const std::string stem = std::string(kPrefix) + StartStamp(seriesStart);
  std::error_code ec;
  // Tries stem, stem-2, stem-3 and so on. From n = 1000 the path is returned whether or not it
  // exists. When exists reports an error it returns false, and that name is taken.
  for (int n = 1;; ++n) {
    const std::string name =
        stem + (n == 1 ? std::string() : "-" + std::to_string(n)) + std::string(kExtension);
    const auto path = HistoryDirectory(programDir) / name;
    if (!std::filesystem::exists(path, ec) || n >= 1000) return path;
  }
}

ReplayFileContents ReplaysOf(std::string_view bytes) {
  ReplayFileContents contents;
  const std::vector<std::string> lines = SplitLines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    if (auto deal = ParseReplayLine(lines[i])) {
      contents.Deals.push_back(std::move(*deal));
    } else {
      // Post-increment means only the first failing line records its number. The number is 1-based
      // over all split lines, empty ones included.
      if (contents.DamagedLines++ == 0) contents.FirstDamagedLine = static_cast<int>(i) + 1;
    }
  }
  return contents;
}

ReplayFileContents ReadReplayFile(const std::filesystem::path& path) {
  const auto bytes = ReadFileBytes(path, kMaxReplayFileBytes);
  // A read that fails or goes over the limit gives empty contents, the same as an empty file.
  return bytes ? ReplaysOf(*bytes) : ReplayFileContents{};
}

FileWriteResult AppendReplay(const std::filesystem::path& path, const DealReplay& deal,
                             const FileWriteHooks& hooks) {
  std::error_code ec;
  // create_directories leaves ec clear when the directory already exists.
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return {false, path.parent_path().string() + ": " + ec.message()};
  std::string bytes;
  if (std::filesystem::exists(path, ec)) {
    auto old = ReadFileBytes(path, kMaxReplayFileBytes);
    if (!old) return {false, path.string() + ": cannot be read or is too large"};
    bytes = std::move(*old);
    // A last line with no line end first gets CRLF, so the new line never joins it. Damaged lines
    // are copied unchanged.
    if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
  }
  bytes += ReplayLine(deal);
  bytes += "\r\n";
  // Checked after the line is added, so the file never grows past the size ReadReplayFile will
  // still read.
  if (bytes.size() > kMaxReplayFileBytes) return {false, path.string() + ": the file is full"};
  return WriteFileAtomically(path, bytes, hooks);
}

std::vector<std::filesystem::path> ListReplayFiles(const std::filesystem::path& programDir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The error_code forms stop the loop at any directory error and keep the files found so far. A
  // missing History directory gives none.
  for (std::filesystem::directory_iterator it(HistoryDirectory(programDir), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(kPrefix) && name.ends_with(kExtension) && it->is_regular_file(ec))
      files.push_back(it->path());
  }
  // The names sort by the series' start; a "-2" file of the same second sorts after the first.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.stem() > b.stem(); });
  return files;
}

}  // namespace tarvel
