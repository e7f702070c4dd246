#pragma once
// The media layer calls the sound effects by the names the engine uses (engine/sounds.h).
#include "engine/sounds.h"

namespace tarvel {
namespace effect = sound;
}  // namespace tarvel
