#pragma once

#include "engine/Patch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kilosynth::test {

// How loud a rendered sample is, as shares of full scale (32767).
struct SampleLevels {
    // The RMS of the loudest 0.1 s stretch (4410 samples). A sample shorter
    // than that is measured with the silence after it, as it is heard.
    double loudestRms = 0.0;
    // The share of samples at full scale, -32767 or 32767.
    double clippedShare = 0.0;
};

inline constexpr int LoudnessWindow = 4410;
inline constexpr int FullScale = 32767;

// The levels of the Patch's SampleBuffer as its last render left it.
inline SampleLevels measureLevels(const Patch& patch) {
    const int n = patch.sampleCount();
    SampleLevels levels;
    if (n == 0) {
        return levels;
    }
    // Sums of squares over a sliding window, in integers: exact.
    std::vector<std::int64_t> squares(static_cast<std::size_t>(n) + 1, 0);
    int clipped = 0;
    for (int i = 0; i < n; ++i) {
        const std::int64_t s = patch.sample[static_cast<std::size_t>(i)];
        squares[static_cast<std::size_t>(i) + 1] = squares[static_cast<std::size_t>(i)] + s * s;
        clipped += (s == FullScale || s == -FullScale) ? 1 : 0;
    }
    std::int64_t loudest = 0;
    for (int start = 0; start == 0 || start + LoudnessWindow <= n; ++start) {
        const int end = std::min(n, start + LoudnessWindow);
        loudest = std::max(loudest, squares[static_cast<std::size_t>(end)] -
                                        squares[static_cast<std::size_t>(start)]);
    }
    levels.loudestRms =
        std::sqrt(static_cast<double>(loudest) / LoudnessWindow) / static_cast<double>(FullScale);
    levels.clippedShare = static_cast<double>(clipped) / n;
    return levels;
}

// Whether the master chain's signal stays finite (no NaN, no infinity) all
// through the render. A NaN or infinity reaches the output at its own index
// and ends there as -1 or 1 (full scale), where it looks like clipping; with
// the output gain at zero every finite value becomes 0 and only NaN or
// infinity remain. Renders the Patch, and leaves it as it was, with its own
// render in the buffers.
inline bool rendersFinite(Patch& patch) {
    const std::uint8_t volume = patch.volume;
    const ModSource volumeSource = patch.volumeSource;
    patch.volume = 0;
    patch.volumeSource = SourceNone;
    patch.render();
    const int n = patch.sampleCount();
    const bool finite =
        std::all_of(patch.mix.begin(), patch.mix.begin() + n, [](float v) { return v == 0.0f; });
    patch.volume = volume;
    patch.volumeSource = volumeSource;
    patch.render();
    return finite;
}

} // namespace kilosynth::test
