/*
 * Tracks one series at a time with two flags. inSeries_ is set by the first DealLaidOut and
 * cleared by LeaveTable. dealRunning_ is set by each DealLaidOut and cleared by Write or
 * LeaveTable. Moves go into deal_ only while a deal runs, and Write stamps the deal, appends it
 * and counts it.
 */
#include "records/replay_keeper.h"

#include "records/replay_file.h"
#include "records/replay_run.h"

namespace tarvel {

void ReplayKeeper::DealLaidOut(const Game& g, std::int64_t now) {
  if (!inSeries_) {
    inSeries_ = true;
    seriesStart_ = now;
    file_ = NewReplayFilePath(programDir_, now);
    written_ = 0;
  }
  deal_ = ReplayOfNewDeal(g);
  deal_.Series = seriesStart_;
  // Numbered by the deals written so far, so after a failed write the next deal reuses the same
  // number.
  deal_.Deal = written_ + 1;
  dealRunning_ = true;
}

void ReplayKeeper::Move(const MoveNote& note) {
  if (dealRunning_) AddReplayAnswer(deal_, note);
}

std::optional<std::string> ReplayKeeper::DealEnded(const Game& g, std::int64_t now) {
  if (!dealRunning_) return std::nullopt;
  return Write(g, now);
}

std::optional<std::string> ReplayKeeper::LeaveTable(const Game& g, std::int64_t now) {
  std::optional<std::string> failure;
  // A deal not yet begun (still waiting for "To Begin" with no answer) is nothing to replay.
  if (dealRunning_ && (!deal_.Answers.empty() || g.st.DealOver)) failure = Write(g, now);
  dealRunning_ = false;
  inSeries_ = false;
  return failure;
}

std::optional<std::string> ReplayKeeper::Write(const Game& g, std::int64_t now) {
  // Cleared first, so a failed write is not repeated by a later DealEnded or LeaveTable.
  dealRunning_ = false;
  EndReplay(deal_, g, now);
  const FileWriteResult result = AppendReplay(file_, deal_, hooks);
  if (!result.Ok) return result.Error;
  lastFile_ = file_;
  // lastIndex_ gets this deal's 0-based place in the file, and written_ then counts it.
  lastIndex_ = written_++;
  return std::nullopt;
}

}  // namespace tarvel
