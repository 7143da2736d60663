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

void sinToFloats(const double* x, float* out, int count) {
    int k = 0;
#if defined(__SSE2__)
    if constexpr (!detail::CompactBuild) {
        for (; k + 1 < count; k += 2) {
            __m128 pair;
            if (detail::fastSinToFloatPair(_mm_loadu_pd(x + k), pair)) {
                _mm_storel_pi(reinterpret_cast<__m64*>(out + k), pair);
            } else {
                out[k] = sinToFloat(x[k]);
                out[k + 1] = sinToFloat(x[k + 1]);
            }
        }
    }
#endif
    for (; k < count; ++k) {
        out[k] = sinToFloat(x[k]);
    }
}

// The sine of a nonzero real never rounds across zero, and rounds to a zero
// float only below 2^-150. On [0, 2 pi] the double decides on its own: Pi
// and TwoPi are the doubles just below pi and 2 pi, so sin is positive (or
// zero at 0) up to Pi and at least 10^-16 below zero after it. Elsewhere the
// fast sine's quadrant reduction (r within 2^-66.9 of the true remainder)
// gives the sign as long as an even quadrant's r is not near 0. What is
// left, NaN included, asks the sine.
bool sinToFloatIsNegative(double x) {
    if constexpr (!detail::CompactBuild) {
        constexpr double Pi = 3.141592653589793;
        constexpr double TwoPi = 6.283185307179586;
        if (x >= 0.0 && x <= TwoPi) {
            return x > Pi;
        }
        const double ax = __builtin_fabs(x);
        if (ax >= detail::TinyLimit && ax < detail::ReductionLimit) {
            const detail::Quadrant q = detail::nearestQuadrant(ax);
            const double r =
                (ax - q.kd * detail::HalfPiA) - (q.kd * detail::HalfPiB + q.kd * detail::HalfPiC);
            const bool cosine = (q.k & 1) != 0;
            if (cosine || __builtin_fabs(r) > 0x1p-60) {
                // sin |x| is cos r or sin r, negated in quadrants 2 and 3.
                const bool negativeForAbs = ((q.k & 2) != 0) != (!cosine && r < 0.0);
                return negativeForAbs != (x < 0.0);
            }
        }
    }
    return sinToFloat(x) < 0.0f;
}

} // namespace kilosynth::maths
