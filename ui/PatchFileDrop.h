#pragma once

#include <filesystem>
#include <optional>

class QMimeData;

namespace kilosynth {

// The patch file in a drag: exactly one local file whose name ends in
// ".trq" (in any case); nothing for anything else.
std::optional<std::filesystem::path> patchFileIn(const QMimeData& data);

} // namespace kilosynth
