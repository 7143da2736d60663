#pragma once

#include "engine/maths/QuadrantReduction.h"
#include "engine/maths/TaylorCoefficients.h"

#include <bit>
#include <cstdint>

// The plain-double sine estimate behind sinToFloat and sinEnclosure, and the
// float it decides on its own.
namespace kilosynth::maths::detail {

// The plain-double estimate of sin |x| up to the sign of its quadrant, for
// 2^-27 <= |x| < 2^20: r within 2^-66.9 (k < 2^20; the small parts of k pi/2
// added apart, off the critical path) plus 2 roundings, the Taylor series to
// r^13 (truncation 2^-44.9) or r^14 (2^-49.3). For |sin x| >= 2^-26 its
// relative error stays below 2^-40.8; below, r is tiny and the estimate is
// within 2^-66 of it absolutely.
inline double estimateMagnitude(double ax, const Quadrant& q) {
    const double r = (ax - q.kd * HalfPiA) - (q.kd * HalfPiB + q.kd * HalfPiC);
    const double z = r * r;
    const double z2 = z * z;
    if ((q.k & 1) != 0) {
        const double low = (-0.5 + Cos[0] * z) + z2 * (Cos[1] + Cos[2] * z);
        const double high = (Cos[3] + Cos[4] * z) + z2 * Cos[5];
        return 1.0 + z * (low + (z2 * z2) * high);
    }
    const double low = (Sin[0] + Sin[1] * z) + z2 * (Sin[2] + Sin[3] * z);
    const double high = Sin[4] + Sin[5] * z;
    return r + r * (z * (low + (z2 * z2) * high));
}

inline bool hasEstimate(double ax) {
    return ax >= TinyLimit && ax < ReductionLimit;
}

// static_cast<float>(sin(x)) from the estimate, or NaN when the estimate
// cannot decide it (or |x| is below 2^-27 or not below 2^20). Inline, so
// that a sample loop keeps its values in registers across it.
inline float fastSinToFloat(double x) {
    const double ax = __builtin_fabs(x);
    if (hasEstimate(ax)) {
        const Quadrant q = nearestQuadrant(ax);
        const double y = estimateMagnitude(ax, q);
        // A float keeps the top 24 bits of a double; the 29 bits it drops
        // decide its rounding, which turns at 2^28. The estimate is within
        // 2^12.2 units of those bits of sin x (a unit being 2^-52 of y's
        // binade), and the double nearest sin x within half a unit more. When
        // the estimate is more than 2^14 units from the turning point, both
        // round to the same float. Below 2^-26 the reduction's absolute error
        // could exceed the bound: those few take the long way.
        const auto dropped =
            static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(y)) & 0x1FFFFFFFu;
        if (dropped - 0x0FFFC000u > 0x8000u && __builtin_fabs(y) >= 0x1p-26) {
            const auto f = static_cast<float>(y);
            return negativeResult(x, q.k, Trig::Sine) ? -f : f;
        }
    }
    return __builtin_nanf("");
}

} // namespace kilosynth::maths::detail
