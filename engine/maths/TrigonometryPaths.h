#pragma once

#include "engine/maths/DoubleDouble.h"
#include "engine/maths/StrictFloatingPoint.h"

// The evaluation paths behind sin, cos and sinToFloat (Maths.h), apart so that
// tests can check each one and count how often the fast ones decline.
namespace kilosynth::maths::detail {

enum class Trig { Sine, Cosine };

// The fast evaluation before its rounding test: sin(x) or cos(x) as a
// double-double, and the bound on its distance from the exact value. For
// 2^-27 <= |x| < 2^20.
struct SinCosEstimate {
    DoubleDouble value;
    double error;
};
SinCosEstimate fastSinCosEstimate(double x, Trig function);

// The double-double evaluation with its rounding test: sin(x) or cos(x)
// correctly rounded, or NaN when the test cannot decide the rounding. For
// 2^-27 <= |x| < 2^20.
double fastSinCos(double x, Trig function);

// sin(x) or cos(x) correctly rounded, for finite x with |x| >= 2^-27, by an
// exact reduction and a 256-bit fixed-point series. Slow (microseconds): the
// fallback for arguments the fast evaluation cannot round, and the path for
// huge ones.
double exactSinCos(double x, Trig function);

} // namespace kilosynth::maths::detail
