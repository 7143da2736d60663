#pragma once

#include "engine/Patch.h"

#include <cstddef>
#include <cstdint>

namespace kilosynth::player {

// The player's patch file reader: the same checks as the full reader in
// storage/, without error texts or anything that allocates.

// KS_OK when data[0..size-1] is a patch file the reader accepts, otherwise the
// KS_ERROR_* code that says why not.
int checkPatchFile(const std::uint8_t* data, std::size_t size);

// Checks the file and, when it is accepted, applies it to the Patch: the
// generators and effects the file switches off keep their fields. Returns the
// code of checkPatchFile; a refused file changes nothing.
int loadPatch(Patch& patch, const std::uint8_t* data, std::size_t size);

} // namespace kilosynth::player
