#include "engine/maths/CompactBuild.h"
#include "engine/maths/DoubleDouble.h"
#include "engine/maths/Maths.h"
#include "engine/maths/QuadrantReduction.h"
#include "engine/maths/TaylorCoefficients.h"
#include "engine/maths/TrigonometryPaths.h"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Method (Ziv's strategy, as in CRlibm and CORE-MATH). A fast evaluation gives
// sin x or cos x as a double-double with a proven error bound; when the whole
// interval it allows rounds to one double, that double is the correctly
// rounded result. Otherwise (about once in 7000 calls) the exact evaluation
// of ExactTrigonometry.cpp decides. Arguments of 2^20 and beyond go there at
// once.
//
// Reduction (Cody and Waite, QuadrantReduction.h): k = nearest integer to
// |x| * 2/pi, and r = |x| - k * pi/2 with pi/2 in three parts, the first two
// short enough that k times them is exact for k < 2^20. |r| <= pi/4 + 2^-30,
// and r carries an absolute error below k * 2^-120 plus 2^-105 |r|.
//
// Two evaluations of sin r or cos r follow, one for speed and one for size;
// both are the Taylor series to r^21 and r^22 (P and Q below), and either
// gives the same bits, as the result is correctly rounded.
//
// Speed builds. r = s + t, with s the leading 19 bits of r and |t| at most
// 2^-18 (1 + 2^-16) |s|.
// z = s^2 is then exact, and so is its product with any 15-bit number: the
// Horner steps that need more than double precision multiply exactly by
// cutting the other factor to 15 bits, without Dekker's splitting.
// sin s = s + s (z P(z)) and cos s = (1 - z/2) + z (z Q(z)); the terms below
// 2^-17 of the result are evaluated in plain doubles. Then
//   f(s + t) = f(s) + t f'(s) (1 - t^2/6) + t^2/2 f''(s) + O(t^4 f),
// where f' (the other function) needs only 2^-50.
// Error, relative, in the worst case (r near pi/4): the series 2^-68.2 for the
// sine (chiefly the roundings of the cut products' small parts: 2^-66 and
// 2^-65 of terms at most 0.11 of the result) and 2^-69.4 for the cosine; the
// correction 2^-69.7 (2^-51.7 of a term at most 2^-18 of the result); the
// roundings of t and of the last sum 2^-71 each; the reduction 2^-105. At
// most 2^-67 in all.
//
// Size-optimised builds (an intro's player) evaluate the same series in
// double-double arithmetic by Horner's rule, in z = r^2 (DoubleDouble.h):
// plain doubles for the terms from r^9 and r^10 on, double-double steps with
// the exact coefficients for the others. One loop serves both functions,
// with no split of r and no correction. Error, relative: the plain-double
// terms 2^-73.3 for the sine (2^-52 of a tail at most 2^-21.3 of the result)
// and 2^-76 for the cosine; their rounded coefficients 2^-74.2; the
// double-double operations (ten of them, each within 2^-103) and the
// truncation of the series below 2^-82. At most 2^-72 in all.
//
// The rounding test allows 1.5 * 2^-67, plus the reduction's absolute error.
// Exactness does not depend on the build: products that must be rounded on
// their own are hidden from contraction (DoubleDouble.h), a cut product is
// exact whether fused or not, and a fused product elsewhere is only more
// accurate than the bound assumes. Since the result is correctly rounded, any
// build that keeps the bounds returns the same bits.

namespace kilosynth::maths {

namespace {

using namespace detail;

// Relative error bound of the fast evaluation, with room to spare.
constexpr double FastRelativeError = 0x1.8p-67;

// Significant bits of s, the leading part of the reduced argument.
constexpr int SplitBits = 19;

constexpr std::uint64_t ExponentBits = 0x7FF0000000000000ull;
constexpr std::uint64_t FractionBits = 0x000FFFFFFFFFFFFFull;

double magnitude(double v) {
    return __builtin_fabs(v);
}

// v cut to its leading `Bits` significant bits.
template <int Bits> double leadingBits(double v) {
    constexpr std::uint64_t Keep = ~((std::uint64_t{1} << (53 - Bits)) - 1);
#if defined(__SSE2__)
    // The same, without a round trip through an integer register.
    const __m128d mask = _mm_castsi128_pd(_mm_set_epi64x(0, static_cast<long long>(Keep)));
    return _mm_cvtsd_f64(_mm_and_pd(_mm_set_sd(v), mask));
#else
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & Keep);
#endif
}

// a * b for an a of at most `Bits` significant bits: the product with b's
// leading 53 - Bits bits is exact, the rest is small and rounded once.
template <int Bits> DoubleDouble shortProduct(double a, const DoubleDouble& b) {
    const double lead = leadingBits<53 - Bits>(b.hi);
    return {a * lead, a * (b.hi - lead) + a * b.lo};
}

// sin s or cos s as a double-double, for s of at most 19 bits and z = s^2:
// sin s = s + s (z P(z)) and cos s = (1 - z/2) + z (z Q(z)), P and Q the
// Taylor series to s^21 and s^22. The terms from s^9 and s^10 on in plain
// doubles, then double-double Horner steps, the leading ones (where z p
// matters beside the coefficient) with exact products of z and p cut to 15
// bits, the others with the product rounded once. The same cut products
// multiply by s or z at the end. `cosine` is a std::bool_constant: one copy
// specialised for each function.
template <typename Cosine> DoubleDouble sinOrCos(double s, double z, Cosine cosine) {
    const double* c = cosine ? Cos : Sin;
    const double* low = cosine ? CosLow : SinLow;
    const int exactBelow = cosine ? 1 : 2;
    // Estrin's scheme: a shorter chain of dependent operations.
    const double z2 = z * z;
    const double t =
        ((c[3] + z * c[4]) + z2 * (c[5] + z * c[6])) + (z2 * z2) * ((c[7] + z * c[8]) + z2 * c[9]);
    DoubleDouble p{t, 0.0};
    for (int i = 2; i >= 0; --i) {
        const DoubleDouble m =
            i < exactBelow ? shortProduct<2 * SplitBits>(z, p) : DoubleDouble{z * p.hi, z * p.lo};
        const DoubleDouble sum = fastTwoSum(c[i], m.hi);
        p = {sum.hi, sum.lo + (low[i] + m.lo)};
    }
    const DoubleDouble a = cosine ? fastTwoSum(1.0, -0.5 * z) : DoubleDouble{s, 0.0};
    const DoubleDouble w =
        shortProduct<2 * SplitBits>(cosine ? z : s, shortProduct<2 * SplitBits>(z, p));
    const DoubleDouble m = fastTwoSum(a.hi, w.hi);
    return fastTwoSum(m.hi, m.lo + (a.lo + w.lo));
}

// Plain-double sin s and cos s from z = s^2, the Taylor series to s^15 and
// s^16 by Estrin's scheme: relative error below 2^-52 (truncation 2^-54 and
// 2^-58, and the roundings).
double plainSin(double s, double z) {
    const double z2 = z * z;
    const double low = (Sin[0] + Sin[1] * z) + z2 * (Sin[2] + Sin[3] * z);
    const double high = (Sin[4] + Sin[5] * z) + z2 * Sin[6];
    return s + s * (z * (low + (z2 * z2) * high));
}
double plainCos(double z) {
    const double z2 = z * z;
    const double low = (-0.5 + Cos[0] * z) + z2 * (Cos[1] + Cos[2] * z);
    const double high = (Cos[3] + Cos[4] * z) + z2 * (Cos[5] + Cos[6] * z);
    return 1.0 + z * (low + (z2 * z2) * high);
}

// True when every value within `error` of y.hi + y.lo has y.hi as its nearest
// double (y.hi being the nearest double to y.hi + y.lo). Only sums and
// comparisons against exact powers of two, so a rounded sum can only make the
// test stricter.
bool roundsSafely(const DoubleDouble& y, double error) {
    const auto bits = std::bit_cast<std::uint64_t>(y.hi);
    // Half the gap to the neighbour away from zero; toward zero the gap is
    // half as wide when y.hi is a power of two.
    const double away = std::bit_cast<double>(bits & ExponentBits) * 0x1p-53;
    const double toward = (bits & FractionBits) == 0 ? away * 0.5 : away;
    const double lo = y.hi < 0.0 ? -y.lo : y.lo;
    return lo + error < away && lo - error > -toward;
}

double sinCos(double x, Trig function) {
    if (magnitude(x) < TinyLimit) {
        return function == Trig::Sine ? x : 1.0;
    }
    const double y = detail::fastSinCos(x, function);
    if (y == y) {
        return y;
    }
    if (!(magnitude(x) <= DBL_MAX)) {
        return x - x; // NaN from infinity; a NaN stays itself
    }
    return detail::exactSinCos(x, function);
}

// The speed builds' evaluation (see the top of this file): sin r or cos r
// for r = sh.hi + sh.lo - kd * HalfPiC, as a double-double.
DoubleDouble speedSinOrCos(const DoubleDouble& sh, double kd, bool cosine) {
    // r = s + t: s is r.hi cut to 19 bits, so r.hi - s is exact.
    DoubleDouble r = {sh.hi, sh.lo - kd * HalfPiC};
    double s = leadingBits<SplitBits>(r.hi);
    double t = (r.hi - s) + r.lo;
    // Within k 2^-50 of a multiple of pi/2 (x near pi, say), r.lo can make t
    // outgrow 2^-18 s; normalised, |r.lo| <= 2^-53 |r| and t stays below.
    if (!(magnitude(t) <= 0x1.0001p-18 * magnitude(s))) {
        r = twoSum(r.hi, r.lo);
        s = leadingBits<SplitBits>(r.hi);
        t = (r.hi - s) + r.lo;
    }
    const double z = s * s;
    // f(s) as m and f'(s) (the other function: the correction needs only
    // 2^-50 of it, evaluated alongside m, off the critical path) as the
    // slope, then f(s + t).
    const DoubleDouble m =
        cosine ? sinOrCos(s, z, std::true_type{}) : sinOrCos(s, z, std::false_type{});
    const double slope = cosine ? -plainSin(s, z) : plainCos(z);
    const double correction = t * (slope * (1.0 - t * t * (1.0 / 6.0)) - 0.5 * t * m.hi);
    return fastTwoSum(m.hi, m.lo + correction);
}

// The size-optimised builds' evaluation (see the top of this file): sin r or
// cos r for r = sh.hi + sh.lo - kd * HalfPiC, as a double-double:
// sin r = r + (r z) P(z) and cos r = 1 + z (-1/2 + z Q(z)), z = r^2.
DoubleDouble compactSinOrCos(const DoubleDouble& sh, double kd, bool cosine) {
    const DoubleDouble r = twoSum(sh.hi, sh.lo - kd * HalfPiC);
    const DoubleDouble z = multiply(r, r);
    const double* c = cosine ? Cos : Sin;
    const double* low = cosine ? CosLow : SinLow;
    double t = c[9];
    for (int i = 8; i >= 3; --i) {
        t = c[i] + z.hi * t;
    }
    // The cosine takes one step more, for its -1/2.
    DoubleDouble p = {t, 0.0};
    for (int i = 2; i >= (cosine ? -1 : 0); --i) {
        p = add(i >= 0 ? DoubleDouble{c[i], low[i]} : DoubleDouble{-0.5, 0.0}, multiply(z, p));
    }
    return cosine ? add({1.0, 0.0}, multiply(z, p)) : add(r, multiply(multiply(r, z), p));
}

} // namespace

namespace detail {

double fastSinCos(double x, Trig function) {
    const double ax = magnitude(x);
    if (!(ax >= TinyLimit && ax < ReductionLimit)) {
        return __builtin_nan("");
    }
    // r = |x| - k pi/2: |x| - k A and k B are exact, and so is their sum as
    // sh.hi + sh.lo; each evaluation takes k C away.
    const Quadrant q = nearestQuadrant(ax);
    const DoubleDouble sh = twoSum(ax - q.kd * HalfPiA, -(q.kd * HalfPiB));
    const unsigned quadrant = q.k + (function == Trig::Cosine ? 1 : 0);
    const bool cosine = (quadrant & 1) != 0;
    const DoubleDouble y =
        CompactBuild ? compactSinOrCos(sh, q.kd, cosine) : speedSinOrCos(sh, q.kd, cosine);
    // The bound is relative to the result; y.hi is within 2^-52 of it.
    const double error = magnitude(y.hi) * (FastRelativeError * (1.0 + 0x1p-16)) + q.kd * 0x1p-120;
    if (!roundsSafely(y, error)) {
        return __builtin_nan("");
    }
    return negativeResult(x, quadrant, function) ? -y.hi : y.hi;
}

} // namespace detail

double sin(double x) {
    return sinCos(x, Trig::Sine);
}

double cos(double x) {
    return sinCos(x, Trig::Cosine);
}

} // namespace kilosynth::maths
