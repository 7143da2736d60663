#pragma once

#include "cli/InfoNode.h"
#include "engine/Patch.h"

#include <cstdint>
#include <span>
#include <string>

namespace kilosynth::cli {

// Everything a patch file carries, by the program's names, and what it
// leaves unset. `bytes` is the whole file and `patch` a fresh Patch that
// readPatch has applied them to.
InfoNode describePatchFile(const std::string& name, std::span<const std::uint8_t> bytes,
                           const Patch& patch);

} // namespace kilosynth::cli
