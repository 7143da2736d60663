#pragma once

#include "engine/maths/CompactBuild.h"
#include "engine/maths/StrictFloatingPoint.h"

#if defined(KILOSYNTH_LIBM_MATHS)
#include <cmath>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

// The engine's own elementary functions. Every one returns the same bits on
// every platform, compiler and optimisation level: sine, cosine and the
// semitone powers are correctly rounded (the double nearest the exact value),
// the remainder and the square root are exact by definition. So a patch
// renders the same samples whatever maths library (if any) the program links.
namespace kilosynth::maths {

#if defined(KILOSYNTH_LIBM_MATHS)

// Built by bench/ and tests/player/ only: the same render with the C library's
// functions, so that the benchmark can set the two side by side and a test
// can compare their samples. Never used by a program.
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
struct SineEnclosure {
    double lo;
    double hi;
};
inline SineEnclosure sinEnclosure(double x) {
    const double s = std::sin(x);
    return {s, s};
}
inline void sinToFloats(const double* x, float* out, int count) {
    for (int k = 0; k < count; ++k) {
        out[k] = static_cast<float>(std::sin(x[k]));
    }
}
inline bool sinToFloatIsNegative(double x) {
    return static_cast<float>(std::sin(x)) < 0.0f;
}
inline void sinSweepEnclosures(int start, int count, float step, SineEnclosure* out) {
    for (int k = 0; k < count; ++k) {
        out[k] = sinEnclosure((start + k) * double{step});
    }
}
inline double fmod(double x, double y) {
    return std::fmod(x, y);
}
inline double fmodOne(double x) {
    return std::fmod(x, 1.0);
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

// static_cast<float>(sin(x)), bit for bit. Speed builds make it about as fast
// as a libm sine: the float is decided from a double-precision estimate
// whenever that estimate is clearly inside one float's rounding interval,
// which is almost always.
[[gnu::const]] float sinToFloat(double x);

// Bounds lo <= sin(x) <= hi on the correctly rounded sine, from the quick
// estimate behind sinToFloat (about 2^-39 apart), or lo == hi == sin(x) where
// there is no estimate (|x| below 2^-27 or from 2^20, NaN, size builds). A
// caller whose result is a monotone function of the sine and comes out the
// same at both ends needs no correctly rounded sine at all.
struct SineEnclosure {
    double lo;
    double hi;
};
[[gnu::const]] SineEnclosure sinEnclosure(double x);

// out[k] = sinToFloat(x[k]) for k < count, two at a time where SSE2 has it.
void sinToFloats(const double* x, float* out, int count);

// Whether sinToFloat(x) < 0, mostly decided without the sine.
[[gnu::const]] bool sinToFloatIsNegative(double x);

// Bounds on the sines of the angles i * step (the double product) for
// i = start .. start + count - 1, count at most 64 and start * step from 0 up:
// out[k].lo <= sin((start + k) * step) <= out[k].hi, about 2^-40 apart, or
// both the sine itself where no quick bound is at hand.
void sinSweepEnclosures(int start, int count, float step, SineEnclosure* out);

// The double nearest 1.0594630943592953^k (that double is the one nearest the
// twelfth root of 2), for -255 <= k <= 255.
[[gnu::const]] double semitonePower(int k);

namespace detail {
// fmod for every case.
[[gnu::const]] double truncatedRemainder(double x, double y);
} // namespace detail

// x - n * y with n = x / y truncated toward zero, exactly, as C's fmod: the
// sign of x, and NaN for an infinite x, a zero y or a NaN.
inline double fmod(double x, double y) {
    if constexpr (!detail::CompactBuild) {
        const double ax = __builtin_fabs(x);
        const double ay = __builtin_fabs(y);
        // The engine's usual cases, inline where speed counts: no whole y in
        // x, or one (exact by Sterbenz's lemma, as y <= x < 2y).
        if (ax < ay) {
            return x;
        }
        if (ax < 2.0 * ay) {
            return __builtin_copysign(ax - ay, x);
        }
    }
    return detail::truncatedRemainder(x, y);
}

// fmod(x, 1.0), the fractional part with the sign of x. Below 2^52 it is
// x minus its integer part, exactly: that part converts exactly through an
// integer and the difference is a multiple of x's last place below 1.
inline double fmodOne(double x) {
    if constexpr (!detail::CompactBuild) {
        if (__builtin_fabs(x) < 0x1p52) {
            const auto whole = static_cast<double>(static_cast<long long>(x));
            return __builtin_copysign(x - whole, x);
        }
    }
    return fmod(x, 1.0);
}

// IEEE square root, exact by definition: one instruction, whatever the flags.
// (__builtin_sqrt keeps a call to the C library's sqrt, for errno, in every
// build without -fno-math-errno, and an intro's build has no reason to pass
// it: the player must link without the maths library.)
inline double sqrt(double x) {
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_set_sd(x), _mm_set_sd(x)));
#elif defined(__GNUC__) && defined(__aarch64__)
    double root;
    __asm__("fsqrt %d0, %d1" : "=w"(root) : "w"(x));
    return root;
#else
    return __builtin_sqrt(x);
#endif
}

inline double fabs(double x) {
    return __builtin_fabs(x);
}

#endif

} // namespace kilosynth::maths
