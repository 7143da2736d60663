#pragma once

#include "engine/Constants.h"

#include <array>

namespace kilosynth {

// What two stages of the master chain compute from their settings and
// sources alone, sample by sample, apart from the mix they filter: the
// resonance's gain and damping, and the flanger's taps. Kept by the
// incremental renderer, so that an edit before these stages runs them over
// the changed mix without computing them again (the resonance's cosines are most
// of its cost).
struct StageCoefficients {
    std::array<double, MaxSamples> resonanceGain;
    std::array<double, MaxSamples> resonanceDamping;
    std::array<float, MaxSamples> flangerTaps;
};

} // namespace kilosynth
