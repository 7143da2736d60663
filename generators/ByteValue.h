#pragma once

#include <algorithm>
#include <cstdint>

namespace kilosynth {

// A byte parameter from a computed value, limited to 0..255.
inline std::uint8_t clampToByte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

} // namespace kilosynth
