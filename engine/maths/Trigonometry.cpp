#include "engine/maths/CompactBuild.h"
#include "engine/maths/DoubleDouble.h"
#include "engine/maths/Maths.h"
#include "engine/maths/QuadrantReduction.h"
#include "engine/maths/SineCosineTable.h"
#include "engine/maths/TaylorCoefficients.h"
#include "engine/maths/TrigonometryPaths.h"

#include <bit>
#include <cfloat>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Method (Ziv's strategy, as in CRlibm and CORE-MATH). A fast evaluation gives
// sin x or cos x as a double-double with a proven error bound; when the whole
// interval it allows rounds to one double, that double is the correctly
// rounded result. Otherwise (about once in 10,000 calls) the exact evaluation
// of ExactTrigonometry.cpp decides. Arguments of 2^20 and beyond go there at
// once.
//
// Reduction (Cody and Waite, QuadrantReduction.h): k = nearest integer to
// |x| * 2/pi, and r = |x| - k * pi/2 with pi/2 in three parts, the first two
// short enough that k times them is exact for k < 2^20. |r| <= pi/4 + 2^-30,
// and r carries an absolute error below k * 2^-120 plus 2^-105 |r|.
//
// Two evaluations of sin r or cos r follow, one for speed and one for size;
// either gives the same bits, as the result is correctly rounded.
//
// Speed builds (Tang's table method). a = j/256 is the table point nearest
// r, and t = r - a with |t| <= 2^-9; the table holds sin a and cos a to 106
// bits (SineCosineTable.h). Then, with (P, Q) = (sin a, cos a) for the sine
// and (cos a, -sin a) for the cosine,
//   f(a + t) = P + Q t - P (1 - cos t) - Q (t - sin t),
// where 1 - cos t (below 2^-19) and t - sin t (below 2^-29.6) need only
// their first three Taylor terms in plain doubles. P + Q t is formed exactly
// but for a small part: Q's leading 35 bits times t's leading 18 bits is an
// exact product, added to P exactly (Fast2Sum); the rest of Q t is below
// 2^-17 of it. Error, relative, in the worst case: the plain-double terms
// (1 - cos t times P: the rounding of t^2, of the series, of the product and
// of the sums, 2^-72 each) and the last sums, at most 2^-68 in all; the
// reduction 2^-105.
//
// Size-optimised builds (an intro's player) need no table: the Taylor series
// to r^21 and r^22, in double-double arithmetic by Horner's rule in z = r^2
// (DoubleDouble.h):
// plain doubles for the terms from r^9 and r^10 on, double-double steps with
// the exact coefficients for the others. One loop serves both functions,
// with no split of r and no correction. Error, relative: the plain-double
// terms 2^-73.3 for the sine (2^-52 of a tail at most 2^-21.3 of the result)
// and 2^-76 for the cosine; their rounded coefficients 2^-74.2; the
// double-double operations (ten of them, each within 2^-103) and the
// truncation of the series below 2^-82. At most 2^-72 in all.
//
// The rounding test allows 2^-67 (speed) or 1.5 * 2^-67 (size), plus the
// reduction's absolute error.
// Exactness does not depend on the build: products that must be rounded on
// their own are hidden from contraction (DoubleDouble.h), a cut product is
// exact whether fused or not, and a fused product elsewhere is only more
// accurate than the bound assumes. Since the result is correctly rounded, any
// build that keeps the bounds returns the same bits.

namespace kilosynth::maths {

namespace {

using namespace detail;

// Relative error bound of the fast evaluations, with room to spare.
constexpr double FastRelativeError = CompactBuild ? 0x1.8p-67 : 0x1p-67;

constexpr std::uint64_t ExponentBits = 0x7FF0000000000000ull;
constexpr std::uint64_t FractionBits = 0x000FFFFFFFFFFFFFull;
[[maybe_unused]] constexpr std::uint64_t SignBit = 0x8000000000000000ull;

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

// -0.0 for a negative v (or -0), else +0.0: only the sign bit of v.
double signOf(double v) {
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_and_pd(_mm_set_sd(v), _mm_set_sd(-0.0)));
#else
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & SignBit);
#endif
}

// v with its sign flipped where `sign` is -0.0, unchanged where it is +0.0;
// without a branch, whose outcome would be a coin toss.
double withSignFlipped(double v, double sign) {
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_xor_pd(_mm_set_sd(v), _mm_set_sd(sign)));
#else
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) ^
                                 std::bit_cast<std::uint64_t>(sign));
#endif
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

// The table evaluation (see the top of this file): sin r or cos r for r >= 0
// within the table's reach (r.hi <= 0.794), normalised (|r.lo| <= 2^-53
// r.hi), as a double-double. One copy for each function.
template <bool Cosine> DoubleDouble tableSinOrCos(const DoubleDouble& r) {
    // a = j/256 nearest r.hi; th = r.hi - a is exact (Sterbenz: r.hi lies
    // within a/2 .. 2a, or a is 0), and t = th + r.lo.
    const double shifted = r.hi * SineCosineSteps + RoundingShift;
    const auto j = static_cast<unsigned>(std::bit_cast<std::uint64_t>(shifted) & 0xFFFFFFFFu);
    if (j > SineCosineLastEntry) {
        // Not for |r| <= pi/4 + 2^-30; a NaN fails the rounding test.
        return {__builtin_nan(""), 0.0};
    }
    const double th = r.hi - (shifted - RoundingShift) * (1.0 / SineCosineSteps);
    const SineCosineEntry& e = SineCosineTable[j];
    const DoubleDouble p = Cosine ? DoubleDouble{e.cosHi, e.cosLo} : DoubleDouble{e.sinHi, e.sinLo};
    const DoubleDouble q =
        Cosine ? DoubleDouble{-e.sinHi, -e.sinLo} : DoubleDouble{e.cosHi, e.cosLo};
    // Q th: the product of the leading bits exactly, the rest rounded once.
    const double qLead = leadingBits<35>(q.hi);
    const double qRest = (q.hi - qLead) + q.lo;
    const double tLead = leadingBits<18>(th);
    const double qt = qLead * tLead;
    const double qtRest = qLead * (th - tLead) + qRest * th;
    // 1 - cos t (with the cross term th r.lo of t^2) and t - sin t.
    const double z = th * th;
    const double oneMinusCos =
        0.5 * z * (1.0 - z * (1.0 / 12.0) + (z * z) * (1.0 / 360.0)) + th * r.lo;
    const double tMinusSin =
        th * z * (1.0 / 6.0) * (1.0 - z * (1.0 / 20.0) + (z * z) * (1.0 / 840.0));
    const DoubleDouble lead = fastTwoSum(p.hi, qt);
    const double rest = (p.lo + qtRest + q.hi * r.lo) - (p.hi * oneMinusCos + q.hi * tMinusSin);
    return fastTwoSum(lead.hi, lead.lo + rest);
}

// The speed builds' evaluation: sin r or cos r for r = sh.hi + sh.lo -
// kd * HalfPiC, as a double-double.
DoubleDouble speedSinOrCos(const DoubleDouble& sh, double kd, bool cosine) {
    // r normalised: |r.lo| <= 2^-53 |r.hi|, which the terms left out above
    // need.
    DoubleDouble r = twoSum(sh.hi, sh.lo - kd * HalfPiC);
    // Made positive: sin(-r) = -sin r, cos(-r) = cos r.
    const double sign = signOf(r.hi);
    r = {withSignFlipped(r.hi, sign), withSignFlipped(r.lo, sign)};
    if (cosine) {
        return tableSinOrCos<true>(r);
    }
    const DoubleDouble y = tableSinOrCos<false>(r);
    return {withSignFlipped(y.hi, sign), withSignFlipped(y.lo, sign)};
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

// The fast evaluation and its error bound, for 2^-27 <= |x| < 2^20.
[[gnu::always_inline]] inline SinCosEstimate estimate(double x, Trig function) {
    // r = |x| - k pi/2: |x| - k A and k B are exact, and so is their sum as
    // sh.hi + sh.lo; each evaluation takes k C away.
    const double ax = magnitude(x);
    const Quadrant q = nearestQuadrant(ax);
    const DoubleDouble sh = twoSum(ax - q.kd * HalfPiA, -(q.kd * HalfPiB));
    const unsigned quadrant = q.k + (function == Trig::Cosine ? 1 : 0);
    const bool cosine = (quadrant & 1) != 0;
    const DoubleDouble y =
        CompactBuild ? compactSinOrCos(sh, q.kd, cosine) : speedSinOrCos(sh, q.kd, cosine);
    // The bound is relative to the result; y.hi is within 2^-52 of it.
    const double error = magnitude(y.hi) * (FastRelativeError * (1.0 + 0x1p-16)) + q.kd * 0x1p-120;
    return negativeResult(x, quadrant, function) ? SinCosEstimate{{-y.hi, -y.lo}, error}
                                                 : SinCosEstimate{y, error};
}

} // namespace

namespace detail {

SinCosEstimate fastSinCosEstimate(double x, Trig function) {
    return estimate(x, function);
}

double fastSinCos(double x, Trig function) {
    const double ax = magnitude(x);
    if (!(ax >= TinyLimit && ax < ReductionLimit)) {
        return __builtin_nan("");
    }
    const SinCosEstimate y = estimate(x, function);
    return roundsSafely(y.value, y.error) ? y.value.hi : __builtin_nan("");
}

} // namespace detail

double sin(double x) {
    return sinCos(x, Trig::Sine);
}

double cos(double x) {
    if constexpr (!CompactBuild) {
        // Within the table's reach (the resonance's angles, for one) the
        // reduction has nothing to take away: r is |x| itself.
        const double ax = magnitude(x);
        if (ax >= TinyLimit && ax <= 0.79) {
            const DoubleDouble y = tableSinOrCos<true>({ax, 0.0});
            if (roundsSafely(y, y.hi * (FastRelativeError * (1.0 + 0x1p-16)))) {
                return y.hi;
            }
        }
    }
    return sinCos(x, Trig::Cosine);
}

} // namespace kilosynth::maths
