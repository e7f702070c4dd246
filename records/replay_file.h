#pragma once
// Replay files: the deals of one series, one replay line each (replay_record.h), in
// "History/Tarvel_R20261213-184012.rpl" beside the history files, named by the local time the series'
// first deal began. The file is replaced whole at every deal, so a crash never leaves half a line; a
// damaged line (its checksum says so) is skipped when the file is read and kept as it is when one is added.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "records/replay_record.h"
#include "settings/atomic_file.h"

namespace tarvel {

// A series far longer than any played fits; a bigger file is not read and not added to.
inline constexpr std::size_t kMaxReplayFileBytes = 2 * 1024 * 1024;

// A path for a new series that began at `seriesStart` (Unix seconds): the first of
// "Tarvel_R<date>-<time>.rpl", "...-2.rpl", "...-3.rpl" ... that does not exist yet.
std::filesystem::path NewReplayFilePath(const std::filesystem::path& programDir, std::int64_t seriesStart);

struct ReplayFileContents {
  std::vector<DealReplay> Deals;  // in the order they were played
  int DamagedLines = 0;           // lines that are no replay, skipped
  int FirstDamagedLine = 0;       // 1-based line number of the first of them, 0 for none
};

// The deals of the bytes of a replay file; never fails, whatever the bytes.
ReplayFileContents ReplaysOf(std::string_view bytes);

// The deals of a file; empty for a missing, unreadable or too large one.
ReplayFileContents ReadReplayFile(const std::filesystem::path& path);

// Adds a deal at the end of the file (creating it and the History directory when needed).
FileWriteResult AppendReplay(const std::filesystem::path& path, const DealReplay& deal,
                             const FileWriteHooks& hooks = {});

// The replay files under History/, newest series first.
std::vector<std::filesystem::path> ListReplayFiles(const std::filesystem::path& programDir);

}  // namespace tarvel
