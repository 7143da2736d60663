#pragma once

#include "engine/maths/StrictFloatingPoint.h"
#include "engine/maths/TrigonometryPaths.h"

#include <bit>
#include <cstdint>

// The Cody-Waite reduction the fast evaluations share: k = nearest integer to
// |x| * 2/pi, and r = |x| - k * pi/2 with pi/2 in three parts, the first two
// short enough that k times them is exact for k < 2^20.
namespace kilosynth::maths::detail {

// Below this, sin x rounds to x and cos x to 1: x^2/6 and x^2/2 stay under
// half an ulp.
inline constexpr double TinyLimit = 0x1p-27;
// Below this, k < 2^20 and the three-part reduction is exact enough.
inline constexpr double ReductionLimit = 0x1p20;

inline constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
// Added and taken away again, rounds a double below 2^51 to an integer, which
// its low mantissa bits then hold.
inline constexpr double RoundingShift = 0x1.8p52;
// pi/2 = HalfPiA + HalfPiB + HalfPiC within 2^-122.9; A and B have 33 bits.
inline constexpr double HalfPiA = 0x1.921fb544p+0;
inline constexpr double HalfPiB = 0x1.0b4611a6p-34;
inline constexpr double HalfPiC = 0x1.3198a2e037073p-69;

// k = |x| * 2/pi rounded, as a double and in its low bits.
struct Quadrant {
    double kd;
    unsigned k;
};

inline Quadrant nearestQuadrant(double ax) {
    const double shifted = ax * TwoOverPi + RoundingShift;
    return {shifted - RoundingShift,
            static_cast<unsigned>(std::bit_cast<std::uint64_t>(shifted) & 0xFFFFFFFFu)};
}

// The sign of the result: quadrants 2 and 3 negate, and so does a negative
// argument of the sine.
inline bool negativeResult(double x, unsigned quadrant, Trig function) {
    return ((quadrant & 2) != 0) != (function == Trig::Sine && x < 0.0);
}

} // namespace kilosynth::maths::detail
