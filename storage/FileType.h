#pragma once

#include <optional>
#include <string>
#include <sys/stat.h>

namespace kilosynth {

// Why a file of this type is not one the program reads or replaces, in plain
// words ("it is a FIFO (named pipe), not a regular file"); nothing for a
// regular file. Patch and WAV files are only ever regular files: reading a
// FIFO or a device could block or never end, and replacing one would take a
// system's device or pipe away.
std::optional<std::string> notARegularFile(mode_t mode);

} // namespace kilosynth
