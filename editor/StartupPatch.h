#pragma once

#include "engine/Patch.h"

namespace kilosynth {

// The Patch the editor starts with, and "New" gives: every default, with
// oscillator 1 and envelope 1 switched on and an empty pattern.
void makeStartupPatch(Patch& patch);

} // namespace kilosynth
