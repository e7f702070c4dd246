#pragma once
// Keeps every deal played at this table as a replay: a series' deals go to one replay file, each written
// when its deal ends, or unfinished when the table is left during it. The table tells the keeper when a
// deal has been laid out, every move the engine announces, when a deal has ended and when the table is
// left; the keeper knows nothing of how they are shown.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/game.h"
#include "records/replay_record.h"
#include "settings/atomic_file.h"

namespace tarvel {

class ReplayKeeper {
 public:
  explicit ReplayKeeper(std::filesystem::path programDir) : programDir_(std::move(programDir)) {}

  // A deal laid out; the first one after the table was left begins a new series and its file.
  void DealLaidOut(const Game& g, std::int64_t now);
  void Move(const MoveNote& note);
  // The deal's result is shown: its replay is written. The reason when it could not be.
  std::optional<std::string> DealEnded(const Game& g, std::int64_t now);
  // The table is left (for the menu, or the program closes): a deal still running is written as
  // unfinished, and the series is over.
  std::optional<std::string> LeaveTable(const Game& g, std::int64_t now);

  // The file of the running series, or of the last one; empty before the first deal.
  const std::filesystem::path& SeriesFile() const { return file_; }
  // The number of deals of the running (or last) series written to its file.
  int DealsWritten() const { return written_; }
  // The deal written last (what "Replay last deal" shows): its file and its place in it (0-based); an
  // empty path before any.
  const std::filesystem::path& LastDealFile() const { return lastFile_; }
  int LastDealIndex() const { return lastIndex_; }

  FileWriteHooks hooks;  // tests: a failing disk

 private:
  std::optional<std::string> Write(const Game& g, std::int64_t now);

  std::filesystem::path programDir_;
  std::filesystem::path file_;
  std::filesystem::path lastFile_;
  int lastIndex_ = -1;
  std::int64_t seriesStart_ = 0;
  bool inSeries_ = false;
  bool dealRunning_ = false;
  int written_ = 0;
  DealReplay deal_;
};

}  // namespace tarvel
