#include "engine/maths/DoubleDouble.h"
#include "engine/maths/Maths.h"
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
// Reduction (Cody and Waite): k = nearest integer to |x| * 2/pi, and
// r = |x| - k * pi/2 with pi/2 in three parts, the first two short enough that
// k times them is exact for k < 2^20. |r| <= pi/4 + 2^-30, and r carries an
// absolute error below k * 2^-120 plus 2^-105 |r|.
//
// Evaluation. r = s + t, with s the leading 19 bits of r and |t| at most
// 2^-18 (1 + 2^-16) |s|.
// z = s^2 is then exact, and so is its product with any 15-bit number: the
// Horner steps that need more than double precision multiply exactly by
// cutting the other factor to 15 bits, without Dekker's splitting.
// sin s = s + s (z P(z)) and cos s = (1 - z/2) + z (z Q(z)) are the Taylor
// series to s^21 and s^22; the terms below 2^-17 of the result are evaluated
// in plain doubles. Then
//   f(s + t) = f(s) + t f'(s) (1 - t^2/6) + t^2/2 f''(s) + O(t^4 f),
// where f' (the other function) needs only 2^-50.
//
// Error, relative, in the worst case (r near pi/4): the series 2^-68.2 for the
// sine (chiefly the roundings of the cut products' small parts: 2^-66 and
// 2^-65 of terms at most 0.11 of the result) and 2^-69.4 for the cosine; the
// correction 2^-69.7 (2^-51.7 of a term at most 2^-18 of the result; 2^-68.1
// with the slope of compact builds, from sin^2 + cos^2 = 1); the roundings of
// t and of the last sum 2^-71 each; the reduction 2^-105. At most 2^-67 in
// all; the rounding test allows 1.5 * 2^-67, plus the reduction's absolute
// error.
//
// Exactness does not depend on the build: products that must be rounded on
// their own are hidden from contraction (DoubleDouble.h), a cut product is
// exact whether fused or not, and a fused product elsewhere is only more
// accurate than the bound assumes. Since the result is correctly rounded, any
// build that keeps the bounds returns the same bits.

namespace kilosynth::maths {

namespace {

using detail::Trig;

// Below this, sin x rounds to x and cos x to 1: x^2/6 and x^2/2 stay under
// half an ulp.
constexpr double TinyLimit = 0x1p-27;
// Below this, k < 2^20 and the three-part reduction is exact enough.
constexpr double ReductionLimit = 0x1p20;

constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
// Added and taken away again, rounds a double below 2^51 to an integer, which
// its low mantissa bits then hold.
constexpr double RoundingShift = 0x1.8p52;
// pi/2 = HalfPiA + HalfPiB + HalfPiC within 2^-122.9; A and B have 33 bits.
constexpr double HalfPiA = 0x1.921fb544p+0;
constexpr double HalfPiB = 0x1.0b4611a6p-34;
constexpr double HalfPiC = 0x1.3198a2e037073p-69;

// Taylor coefficients nearest (-1)^i / (2i+1)! for i = 1..10, and
// (-1)^i / (2i)! for i = 2..11, with the remainders of the ones the fast
// evaluation takes as double-doubles.
constexpr double Sin[] = {
    -0x1.5555555555555p-3,  0x1.1111111111111p-7,  -0x1.a01a01a01a01ap-13, 0x1.71de3a556c734p-19,
    -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33, -0x1.ae7f3e733b81fp-41, 0x1.952c77030ad4ap-49,
    -0x1.2f49b46814157p-57, 0x1.71b8ef6dcf572p-66,
};
constexpr double SinLow[] = {-0x1.5555555555555p-57, 0x1.1111111111111p-63, -0x1.a01a01a01a01ap-73};
constexpr double Cos[] = {
    0x1.5555555555555p-5,  -0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-16, -0x1.27e4fb7789f5cp-22,
    0x1.1eed8eff8d898p-29, -0x1.93974a8c07c9dp-37, 0x1.ae7f3e733b81fp-45, -0x1.6827863b97d97p-53,
    0x1.e542ba4020225p-62, -0x1.0ce396db7f853p-70,
};
constexpr double CosLow[] = {0x1.5555555555555p-59, 0x1.f49f49f49f49fp-65, 0x1.a01a01a01a01ap-76};

// Relative error bound of the fast evaluation, with room to spare.
constexpr double FastRelativeError = 0x1.8p-67;

// A size-optimised build (an intro's player) takes the compact forms: loops
// instead of unrolled polynomials, one copy of the evaluation for both
// functions. The results are the same bits either way (they are correctly
// rounded); only speed and size differ.
#if defined(__OPTIMIZE_SIZE__)
constexpr bool Compact = true;
#else
constexpr bool Compact = false;
#endif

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
// multiply by s or z at the end. `cosine` is a bool, or a std::bool_constant
// for a copy specialised for one function.
template <typename Cosine> DoubleDouble sinOrCos(double s, double z, Cosine cosine) {
    const double* c = cosine ? Cos : Sin;
    const double* low = cosine ? CosLow : SinLow;
    const int exactBelow = cosine ? 1 : 2;
    double t = 0.0;
    if constexpr (Compact) {
        t = c[9];
        for (int i = 8; i >= 3; --i) {
            t = c[i] + z * t;
        }
    } else {
        // Estrin's scheme: a shorter chain of dependent operations.
        const double z2 = z * z;
        t = ((c[3] + z * c[4]) + z2 * (c[5] + z * c[6])) +
            (z2 * z2) * ((c[7] + z * c[8]) + z2 * c[9]);
    }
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
// 2^-58, and the roundings). Compact builds use sin^2 + cos^2 = 1 instead.
[[maybe_unused]] double plainSin(double s, double z) {
    const double z2 = z * z;
    const double low = (Sin[0] + Sin[1] * z) + z2 * (Sin[2] + Sin[3] * z);
    const double high = (Sin[4] + Sin[5] * z) + z2 * Sin[6];
    return s + s * (z * (low + (z2 * z2) * high));
}
[[maybe_unused]] double plainCos(double z) {
    const double z2 = z * z;
    const double low = (-0.5 + Cos[0] * z) + z2 * (Cos[1] + Cos[2] * z);
    const double high = (Cos[3] + Cos[4] * z) + z2 * (Cos[5] + Cos[6] * z);
    return 1.0 + z * (low + (z2 * z2) * high);
}

// k = |x| * 2/pi rounded, as a double and in its low bits.
struct Quadrant {
    double kd;
    unsigned k;
};
Quadrant nearestQuadrant(double ax) {
    const double shifted = ax * TwoOverPi + RoundingShift;
    return {shifted - RoundingShift,
            static_cast<unsigned>(std::bit_cast<std::uint64_t>(shifted) & 0xFFFFFFFFu)};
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

// The sign of the result: quadrants 2 and 3 negate, and so does a negative
// argument of the sine.
bool negativeResult(double x, unsigned quadrant, Trig function) {
    return ((quadrant & 2) != 0) != (function == Trig::Sine && x < 0.0);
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

} // namespace

namespace detail {

double fastSinCos(double x, Trig function) {
    // r = |x| - k pi/2 = s + t: |x| - k A and k B are exact, and so is their
    // sum as sh.hi + sh.lo; s is r.hi cut to 19 bits, so r.hi - s is exact.
    const double ax = magnitude(x);
    if (!(ax >= TinyLimit && ax < ReductionLimit)) {
        return __builtin_nan("");
    }
    const Quadrant q = nearestQuadrant(ax);
    const DoubleDouble sh = twoSum(ax - q.kd * HalfPiA, -(q.kd * HalfPiB));
    DoubleDouble r = {sh.hi, sh.lo - q.kd * HalfPiC};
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

    // f(s) as m, f'(s) (the other function: the correction needs only 2^-50
    // of it) as the slope, then f(s + t).
    const unsigned quadrant = q.k + (function == Trig::Cosine ? 1 : 0);
    const bool cosine = (quadrant & 1) != 0;
    DoubleDouble m;
    if constexpr (Compact) {
        m = sinOrCos(s, z, cosine);
    } else {
        m = cosine ? sinOrCos(s, z, std::true_type{}) : sinOrCos(s, z, std::false_type{});
    }
    double slope = 0.0;
    if constexpr (Compact) {
        const double other = maths::sqrt((1.0 - m.hi) * (1.0 + m.hi));
        slope = cosine ? -__builtin_copysign(other, s) : other;
    } else {
        // Off the critical path: evaluated alongside m.
        slope = cosine ? -plainSin(s, z) : plainCos(z);
    }
    // |f(s + t)| <= |m.hi| (1 + 2^-17), so a bound from m.hi covers the result.
    const double error = magnitude(m.hi) * (FastRelativeError * (1.0 + 0x1p-16)) + q.kd * 0x1p-120;
    const double correction = t * (slope * (1.0 - t * t * (1.0 / 6.0)) - 0.5 * t * m.hi);
    const DoubleDouble y = fastTwoSum(m.hi, m.lo + correction);
    if (!roundsSafely(y, error)) {
        return __builtin_nan("");
    }
    return negativeResult(x, quadrant, function) ? -y.hi : y.hi;
}

float fastSinToFloat(double x) {
    const double ax = magnitude(x);
    if (ax >= TinyLimit && ax < ReductionLimit) {
        // A plain-double estimate of sin x: r within 2^-66.9 (k < 2^20; the
        // small parts of k pi/2 added apart, off the critical path) plus 2
        // roundings, the Taylor series to r^13 (truncation 2^-44.9) or r^14
        // (2^-49.3). For |sin x| >= 2^-26 its relative error stays below
        // 2^-40.8.
        const Quadrant q = nearestQuadrant(ax);
        const double r = (ax - q.kd * HalfPiA) - (q.kd * HalfPiB + q.kd * HalfPiC);
        const double z = r * r;
        const bool cosine = (q.k & 1) != 0;
        double y = 0.0;
        if constexpr (Compact) {
            const double* c = cosine ? Cos : Sin;
            double p = c[5];
            for (int i = 4; i >= 0; --i) {
                p = c[i] + z * p;
            }
            y = cosine ? 1.0 + z * (-0.5 + z * p) : r + r * (z * p);
        } else if (cosine) {
            const double z2 = z * z;
            const double low = (-0.5 + Cos[0] * z) + z2 * (Cos[1] + Cos[2] * z);
            const double high = (Cos[3] + Cos[4] * z) + z2 * Cos[5];
            y = 1.0 + z * (low + (z2 * z2) * high);
        } else {
            const double z2 = z * z;
            const double low = (Sin[0] + Sin[1] * z) + z2 * (Sin[2] + Sin[3] * z);
            const double high = Sin[4] + Sin[5] * z;
            y = r + r * (z * (low + (z2 * z2) * high));
        }
        // A float keeps the top 24 bits of a double; the 29 bits it drops
        // decide its rounding, which turns at 2^28. The estimate is within
        // 2^12.2 units of those bits of sin x (a unit being 2^-52 of y's
        // binade), and the double nearest sin x within half a unit more. When
        // the estimate is more than 2^14 units from the turning point, both
        // round to the same float. Below 2^-26 the reduction's absolute error
        // could exceed the bound: those few take the long way.
        const auto dropped =
            static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(y)) & 0x1FFFFFFFu;
        if (dropped - 0x0FFFC000u > 0x8000u && magnitude(y) >= 0x1p-26) {
            const auto f = static_cast<float>(y);
            return negativeResult(x, q.k, Trig::Sine) ? -f : f;
        }
    }
    return __builtin_nanf("");
}

} // namespace detail

double sin(double x) {
    return sinCos(x, Trig::Sine);
}

double cos(double x) {
    return sinCos(x, Trig::Cosine);
}

float sinToFloat(double x) {
    const float f = detail::fastSinToFloat(x);
    return f == f ? f : static_cast<float>(sin(x));
}

} // namespace kilosynth::maths
