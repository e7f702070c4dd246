#pragma once
// `tarvel-sim replay`: every deal of a replay file played through the engine, up to the first bad line.
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvel {

struct ReplayFileCheck {
  std::size_t deals = 0;    // deals played through before the first bad line
  std::size_t answers = 0;  // their answers
  std::size_t actions = 0;  // their answers and closes of bouts
  std::size_t badLine = 0;  // 1-based; 0 when every line is good
  std::string fault;        // what is wrong with it
};

ReplayFileCheck CheckReplayFile(std::string_view bytes);

}  // namespace tarvel
