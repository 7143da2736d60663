#pragma once

#include "engine/maths/StrictFloatingPoint.h"

namespace kilosynth::maths::detail {

enum class Trig { Sine, Cosine };

// sin(x) or cos(x) correctly rounded, for finite x with |x| >= 2^-27, by an
// exact reduction and a 256-bit fixed-point series. Slow (microseconds): the
// fallback for arguments the double-double evaluation cannot round, and the
// path for huge ones.
double exactSinCos(double x, Trig function);

} // namespace kilosynth::maths::detail
