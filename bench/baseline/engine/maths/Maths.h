#pragma once

#include "engine/maths/StrictFloatingPoint.h"

#if defined(KILOSYNTH_BENCH_LIBM_MATHS)
#include <cmath>
#endif

// The engine's own elementary functions. Every one returns the same bits on
// every platform, compiler and optimisation level: sine, cosine and the
// semitone powers are correctly rounded (the double nearest the exact value),
// the remainder and the square root are exact by definition. So a patch
// renders the same samples whatever maths library (if any) the program links.
namespace kilosynth::maths {

#if defined(KILOSYNTH_BENCH_LIBM_MATHS)

// Built by bench/ only: the same render with the C library's functions, so the
// benchmark can set the two side by side. Never used by a program or a test.
inline double sin(double x) {
    return std::sin(x);
}
inline double cos(double x) {
    return std::cos(x);
}
inline float sinToFloat(double x) {
    return static_cast<float>(std::sin(x));
}
inline double semitonePower(int k) {
    return std::pow(1.0594630943592953, k);
}
inline double fmod(double x, double y) {
    return std::fmod(x, y);
}
inline double sqrt(double x) {
    return std::sqrt(x);
}
inline double fabs(double x) {
    return std::fabs(x);
}

#else

// Correctly rounded for every finite argument; NaN and infinity give NaN.
[[gnu::const]] double sin(double x);
[[gnu::const]] double cos(double x);

// static_cast<float>(sin(x)), bit for bit, about as fast as a libm sine: the
// float is decided from a double-precision estimate whenever that estimate is
// clearly inside one float's rounding interval, which is almost always.
[[gnu::const]] float sinToFloat(double x);

// The double nearest 1.0594630943592953^k (that double is the one nearest the
// twelfth root of 2), for -255 <= k <= 255.
[[gnu::const]] double semitonePower(int k);

namespace detail {
// fmod for the other cases: NaN, infinity, a zero y, a quotient of 2 or more.
[[gnu::const]] double remainderByLongDivision(double x, double y);
} // namespace detail

// x - n * y with n = x / y truncated toward zero, exactly, as C's fmod: the
// sign of x, and NaN for an infinite x, a zero y or a NaN.
inline double fmod(double x, double y) {
    const double ax = __builtin_fabs(x);
    const double ay = __builtin_fabs(y);
    // The engine's usual cases: no whole y in x, or one (exact by Sterbenz's
    // lemma, as y <= x < 2y).
    if (ax < ay) {
        return x;
    }
    if (ax < 2.0 * ay) {
        return __builtin_copysign(ax - ay, x);
    }
    return detail::remainderByLongDivision(x, y);
}

// IEEE square root, exact by definition. With -fno-math-errno (the engine's
// flags) this is one instruction and no library call.
inline double sqrt(double x) {
    return __builtin_sqrt(x);
}

inline double fabs(double x) {
    return __builtin_fabs(x);
}

#endif

} // namespace kilosynth::maths
