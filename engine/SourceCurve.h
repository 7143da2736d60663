#pragma once

#include "engine/ExactArithmetic.h"

#include <cstdint>

namespace kilosynth {

// A modulation source resolved once per render: the buffer it reads and
// whether the value is shifted from -1..1 into 0..1 (a modulator oscillator),
// so a loop reads the curve without a virtual call per sample. Reads the
// buffer as it stands at each call, as Generator::sampleAt does.
struct SourceCurve {
    const float* values = nullptr; // null when the source is none
    bool shifted = false;

    bool isNone() const { return values == nullptr; }

    double at(std::int32_t index) const {
        const double x = values[index];
        return shifted ? (x + 1.0) * 0.5 : x;
    }

    // `base` times the curve at `index`, or `base` itself for none. Where
    // both are NaN the product carries the base's NaN.
    double modulate(float base, std::int32_t index) const {
        return values == nullptr ? double{base} : orderedProduct(base, at(index));
    }
};

} // namespace kilosynth
