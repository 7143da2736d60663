#pragma once

// The render is exact only under IEEE double and single arithmetic, rounded
// at every operation. The engine is compiled with the flags of whoever builds
// it (an intro builds the player with its own), so it guards itself: builds
// that would change the arithmetic do not compile, and the products that an
// addition follows cannot be fused into one multiply-add, whatever the flags.

#include <cfloat>

#if defined(__FAST_MATH__)
#error "Kilosynth's render must not be compiled with fast-math (-ffast-math, -Ofast)"
#endif
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "Kilosynth's render relies on NaN and infinity: do not compile it with -ffinite-math-only"
#endif
#if defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__)
#error "Kilosynth's render must not be compiled with -fassociative-math or -freciprocal-math"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "Kilosynth's render needs FLT_EVAL_METHOD 0 (on 32-bit x86: -msse2 -mfpmath=sse)"
#endif

namespace kilosynth {

// a * b rounded to a double on its own. Wherever the target has FMA, a
// compiler may fuse a product and the addition after it into one multiply-add
// with a single rounding (GCC by default in GNU mode, even across statements;
// Clang by default within an expression), which changes the last bit of some
// results. The empty asm makes the product a value the optimiser cannot look
// through, so nothing can fuse it; it costs no instruction.
inline double roundedProduct(double a, double b) {
    double product = a * b;
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    __asm__("" : "+x"(product));
#elif (defined(__GNUC__) || defined(__clang__)) && defined(__aarch64__)
    __asm__("" : "+w"(product));
#elif defined(__GNUC__) || defined(__clang__)
    __asm__("" : "+m"(product));
#else
    volatile double stored = product;
    product = stored;
#endif
    return product;
}

// roundedProduct with the operands kept in their order: where both are NaN,
// x86 gives the first one's NaN (quietened), and a NaN's sign and payload
// are kept in every buffer. A plain a * b lets the compiler commute the
// operands, which it does differently as the code around it changes.
inline double orderedProduct(double a, double b) {
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    __asm__("mulsd %1, %0" : "+x"(a) : "x"(b));
    return a;
#else
    return roundedProduct(a, b);
#endif
}

} // namespace kilosynth
