/*
 * Replays each non-empty line of a replay file as one deal and sums its deals, answers and
 * actions. The first line that fails to parse or to replay ends the scan with its 1-based number
 * and the reason, so the totals cover only the lines before it.
 */
#include "replay_file_check.h"

#include "records/replay_run.h"
#include "records/text_fields.h"

namespace tarvel {

ReplayFileCheck CheckReplayFile(std::string_view bytes) {
  ReplayFileCheck result;
  const std::vector<std::string> lines = records_text::SplitLines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Blank lines still count in the line numbering.
    if (lines[i].empty()) continue;
    const auto deal = ParseReplayLine(lines[i]);
    if (!deal) {
      result.badLine = i + 1;
      result.fault = "not a replay (damaged, or its checksum does not match)";
      return result;
    }
    const ReplayCheck check = CheckReplay(*deal);
    if (!check.ok) {
      result.badLine = i + 1;
      result.fault = "deal " + std::to_string(deal->Deal) + " of its series: " + check.fault;
      return result;
    }
    ++result.deals;
    result.answers += deal->Answers.size();
    result.actions += check.actions.size();
  }
  return result;
}

}  // namespace tarvel
