#pragma once

#include <cstdint>
#include <iomanip>
#include <span>
#include <sstream>
#include <string>

namespace kilosynth::test {

// The bytes as lowercase hex digits, two per byte: a whole patch file fits on
// one line of a failure message, ready to paste into a pinned table.
inline std::string hexBytes(std::span<const std::uint8_t> bytes) {
    std::ostringstream out;
    for (const std::uint8_t b : bytes) {
        out << std::hex << std::setw(2) << std::setfill('0') << int{b};
    }
    return out.str();
}

} // namespace kilosynth::test
