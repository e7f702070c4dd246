#pragma once
// What the table shows and plays over a finished deal: the line and its colour, the animated picture
// (where it stops with animations on, where it stands with them off) and the sound.
#include <string_view>

#include "engine/presenter.h"

namespace tarvel {

struct DealResultLook {
  int textRow = 0;
  int red = 0, green = 0, blue = 0;
  std::string_view animation;
  int stopFrame = -1;  // -1: keeps running
  int stillFrame = 0;
  std::string_view sound;
};

const DealResultLook& LookOf(DealOutcome outcome);

}  // namespace tarvel
