#pragma once

#include <cstdint>
#include <iterator>

namespace kilosynth {

// The generators' random numbers: SplitMix64, integer arithmetic only, so a
// seed gives the same draws with every compiler, library and machine. (The
// standard library's distributions are free to differ between libraries.)
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    // The next 64 random bits.
    std::uint64_t next();

    // A number from 0 to count - 1, every value equally likely; count > 0.
    std::uint32_t below(std::uint32_t count);

    // A number from lo to hi inclusive; lo <= hi.
    int between(int lo, int hi);

    // True in `percent` out of 100 draws.
    bool chance(int percent);

    // One of the values, every one equally likely; values is not empty.
    template <class Values> const auto& pick(const Values& values) {
        return values[below(static_cast<std::uint32_t>(std::size(values)))];
    }

private:
    std::uint64_t state_;
};

} // namespace kilosynth
