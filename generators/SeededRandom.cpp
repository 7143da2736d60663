#include "generators/SeededRandom.h"

#include <limits>

namespace kilosynth {

std::uint64_t SeededRandom::next() {
    state_ += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::uint32_t SeededRandom::below(std::uint32_t count) {
    // Draws from the largest multiple of `count` below 2^64 only, so the
    // remainder favours no value.
    constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t limit = Max - Max % count;
    std::uint64_t bits = next();
    while (bits >= limit) {
        bits = next();
    }
    return static_cast<std::uint32_t>(bits % count);
}

int SeededRandom::between(int lo, int hi) {
    return lo + static_cast<int>(below(static_cast<std::uint32_t>(hi - lo + 1)));
}

bool SeededRandom::chance(int percent) {
    return between(0, 99) < percent;
}

} // namespace kilosynth
