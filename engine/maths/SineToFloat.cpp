#include "engine/maths/CompactBuild.h"
#include "engine/maths/Maths.h"
#include "engine/maths/SineEstimate.h"

#include <bit>
#include <cstdint>

// The oscillators' sine, rounded to a float: static_cast<float>(sin(x)) bit
// for bit, decided from a plain-double estimate whenever the estimate is
// clearly inside one float's rounding interval, which is almost always. Apart
// from Trigonometry.cpp so that a size-optimised build, which goes through
// sin, carries none of it.

namespace kilosynth::maths {

float sinToFloat(double x) {
    if constexpr (detail::CompactBuild) {
        // The correctly rounded double decides the float too; one evaluation
        // less to carry, at some cost in speed.
        return static_cast<float>(sin(x));
    }
    const float f = detail::fastSinToFloat(x);
    return f == f ? f : static_cast<float>(sin(x));
}

SineEnclosure sinEnclosure(double x) {
    const double ax = __builtin_fabs(x);
    if (!detail::CompactBuild && detail::hasEstimate(ax)) {
        const detail::Quadrant q = detail::nearestQuadrant(ax);
        const double m = detail::estimateMagnitude(ax, q);
        const double y = detail::negativeResult(x, q.k, detail::Trig::Sine) ? -m : m;
        // The estimate's error (2^-40.8 relative, 2^-66 absolute) plus the
        // correctly rounded sine's half unit, with room to spare for the
        // rounding of y -+ e.
        const double e = __builtin_fabs(y) * 0x1p-39 + 0x1p-64;
        return {y - e, y + e};
    }
    const double s = sin(x);
    return {s, s};
}

} // namespace kilosynth::maths
