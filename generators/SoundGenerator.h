#pragma once

// Makes a new Patch of a chosen kind (a kick, a pad, a laser...) from a seed.
// The same category and seed give the same Patch, and so the same file bytes,
// on every machine and with every compiler. Every Patch made here is a valid
// file of at most 184 bytes that saves and loads back exactly.

#include "engine/Patch.h"
#include "generators/GeneratedSound.h"
#include "generators/SoundCategory.h"

#include <cstdint>

namespace kilosynth {

// Restores the Patch's defaults, then builds a sound of the category from the
// seed into it. The Patch is not rendered.
GeneratedSound generatePatch(SoundCategory category, std::uint32_t seed, Patch& patch);

// The category Randomize picks for a seed.
SoundCategory randomCategory(std::uint32_t seed);

// Randomize: a category picked from the seed, then that category's sound for
// the same seed, so the result is found again as "Category #seed".
GeneratedSound randomizePatch(std::uint32_t seed, Patch& patch);

} // namespace kilosynth
