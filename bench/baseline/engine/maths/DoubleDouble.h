#pragma once

#include "engine/maths/StrictFloatingPoint.h"

#include <type_traits>

// Hardware fused multiply-add, used for exact products when the target has
// it. Both ways of forming a product give the same exact result.
#if defined(__FMA__) || defined(__FP_FAST_FMA) || defined(__ARM_FEATURE_FMA)
#define KILOSYNTH_MATHS_HAS_FMA 1
#else
#define KILOSYNTH_MATHS_HAS_FMA 0
#endif

namespace kilosynth::maths {

// The unevaluated sum hi + lo of two doubles: about 106 bits of precision
// from double arithmetic alone (Dekker 1971; Muller et al., Handbook of
// Floating-Point Arithmetic, ch. 4).
struct DoubleDouble {
    double hi;
    double lo;
};

// Returns v unchanged, but the compiler can no longer see where it came from.
// Error-free transformations need each product and sum rounded on its own; a
// product hidden this way can never be contracted into a fused multiply-add
// with a later sum, whatever -ffp-contract says.
constexpr double opaque(double v) {
    if (!std::is_constant_evaluated()) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
        __asm__("" : "+x"(v));
#elif defined(__GNUC__) && defined(__aarch64__)
        __asm__("" : "+w"(v));
#else
        volatile double hidden = v;
        v = hidden;
#endif
    }
    return v;
}

// a + b exactly as hi + lo, for any a and b (Knuth's TwoSum).
constexpr DoubleDouble twoSum(double a, double b) {
    a = opaque(a);
    b = opaque(b);
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly as hi + lo, when |a| >= |b| or a is 0 (Dekker's Fast2Sum).
constexpr DoubleDouble fastTwoSum(double a, double b) {
    a = opaque(a);
    b = opaque(b);
    const double s = a + b;
    return {s, b - (s - a)};
}

// a * b exactly as hi + lo, barring overflow and underflow (Dekker's product
// with Veltkamp's splitting, or one FMA).
constexpr DoubleDouble twoProduct(double a, double b) {
#if KILOSYNTH_MATHS_HAS_FMA
    if (!std::is_constant_evaluated()) {
        const double p = a * b;
        return {opaque(p), opaque(__builtin_fma(a, b, -p))};
    }
#endif
    constexpr double Splitter = 134217729.0; // 2^27 + 1
    const double ca = opaque(Splitter * a);
    const double ah = ca - (ca - a);
    const double al = a - ah;
    const double cb = opaque(Splitter * b);
    const double bh = cb - (cb - b);
    const double bl = b - bh;
    const double p = opaque(a * b);
    // Every partial product is exact, so contraction cannot change it.
    const double e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    return {p, opaque(e)};
}

} // namespace kilosynth::maths
