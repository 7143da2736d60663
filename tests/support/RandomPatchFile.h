#pragma once

#include <cstdint>
#include <vector>

namespace kilosynth::test {

// SplitMix64: a small generator whose sequence is the same on every compiler,
// platform and standard library (unlike std:: distributions).
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next();
    // A value from 0 to bound - 1; bound must be above 0.
    std::uint32_t below(std::uint32_t bound);
    // True in `percent` cases out of 100.
    bool chance(std::uint32_t percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

// A patch file that every reader accepts, made from `seed` alone: a header
// with every length (0 to 38), rate code and effects byte, each generator and
// effect on or off, the records of all that is on, and bytes and floats from
// the ordinary to the extreme (0 and 255, wave types and sources beyond the
// editor's, NaN, infinities, denormals, huge and negative frequencies). The
// file is exactly as long as its header announces.
//
// The bytes of a seed never change: recorded renders of these files (oracles,
// comparisons across builds) depend on them. Draw other files with another
// function rather than changing this one.
std::vector<std::uint8_t> randomPatchFile(std::uint64_t seed);

} // namespace kilosynth::test
