#pragma once

#include "engine/maths/QuadrantReduction.h"
#include "engine/maths/TaylorCoefficients.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The plain-double sine estimate behind sinToFloat and sinEnclosure, and the
// float it decides on its own.
namespace kilosynth::maths::detail {

// The plain-double estimate of sin |x| up to the sign of its quadrant, for
// 2^-27 <= |x| < 2^20: r within 2^-66.9 (k < 2^20; the small parts of k pi/2
// added apart, off the critical path) plus 2 roundings, the Taylor series to
// r^13 (truncation 2^-44.9) or r^14 (2^-49.3). For |sin x| >= 2^-26 its
// relative error stays below 2^-40.8; below, r is tiny and the estimate is
// within 2^-66 of it absolutely.
inline double estimateMagnitude(double ax, const Quadrant& q) {
    const double r = (ax - q.kd * HalfPiA) - (q.kd * HalfPiB + q.kd * HalfPiC);
    const double z = r * r;
    const double z2 = z * z;
    if ((q.k & 1) != 0) {
        const double low = (-0.5 + Cos[0] * z) + z2 * (Cos[1] + Cos[2] * z);
        const double high = (Cos[3] + Cos[4] * z) + z2 * Cos[5];
        return 1.0 + z * (low + (z2 * z2) * high);
    }
    const double low = (Sin[0] + Sin[1] * z) + z2 * (Sin[2] + Sin[3] * z);
    const double high = Sin[4] + Sin[5] * z;
    return r + r * (z * (low + (z2 * z2) * high));
}

inline bool hasEstimate(double ax) {
    return ax >= TinyLimit && ax < ReductionLimit;
}

// static_cast<float>(sin(x)) from the estimate, or NaN when the estimate
// cannot decide it (or |x| is below 2^-27 or not below 2^20). Inline, so
// that a sample loop keeps its values in registers across it.
inline float fastSinToFloat(double x) {
    const double ax = __builtin_fabs(x);
    if (hasEstimate(ax)) {
        const Quadrant q = nearestQuadrant(ax);
        const double y = estimateMagnitude(ax, q);
        // A float keeps the top 24 bits of a double; the 29 bits it drops
        // decide its rounding, which turns at 2^28. The estimate is within
        // 2^12.2 units of those bits of sin x (a unit being 2^-52 of y's
        // binade), and the double nearest sin x within half a unit more. When
        // the estimate is more than 2^14 units from the turning point, both
        // round to the same float. Below 2^-26 the reduction's absolute error
        // could exceed the bound: those few take the long way.
        const auto dropped =
            static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(y)) & 0x1FFFFFFFu;
        if (dropped - 0x0FFFC000u > 0x8000u && __builtin_fabs(y) >= 0x1p-26) {
            const auto f = static_cast<float>(y);
            return negativeResult(x, q.k, Trig::Sine) ? -f : f;
        }
    }
    return __builtin_nanf("");
}

#if defined(__SSE2__)
// The pair evaluation's constants, each in both lanes, in the order of
// PairConstant.
enum PairConstant {
    PairTinyLimit,
    PairReductionLimit,
    PairRoundingShift,
    PairTwoOverPi,
    PairHalfPiA,
    PairHalfPiB,
    PairHalfPiC,
    PairMinusHalf,
    PairCos0,
    PairOne = PairCos0 + 6,
    PairSin0,
    PairSmallest = PairSin0 + 6,
    PairConstantCount
};
struct alignas(16) PairConstants {
    double lanes[PairConstantCount][2];
};
inline constexpr PairConstants SinePairConstants = {{
    {TinyLimit, TinyLimit},
    {ReductionLimit, ReductionLimit},
    {RoundingShift, RoundingShift},
    {TwoOverPi, TwoOverPi},
    {HalfPiA, HalfPiA},
    {HalfPiB, HalfPiB},
    {HalfPiC, HalfPiC},
    {-0.5, -0.5},
    {Cos[0], Cos[0]},
    {Cos[1], Cos[1]},
    {Cos[2], Cos[2]},
    {Cos[3], Cos[3]},
    {Cos[4], Cos[4]},
    {Cos[5], Cos[5]},
    {1.0, 1.0},
    {Sin[0], Sin[0]},
    {Sin[1], Sin[1]},
    {Sin[2], Sin[2]},
    {Sin[3], Sin[3]},
    {Sin[4], Sin[4]},
    {Sin[5], Sin[5]},
    {0x1p-26, 0x1p-26},
}};

// fastSinToFloat of both lanes of x at once, as the low two lanes of `out`:
// the same operations lane by lane (packed IEEE arithmetic rounds each lane
// as the scalar instruction does), so the same floats. False, with out
// untouched, when either lane needs the long way.
inline bool fastSinToFloatPair(__m128d x, __m128& out) {
    // Read through a pointer the optimiser cannot see into, so that each
    // constant is one load (mostly an operand of its instruction) rather
    // than a scalar rebuilt into both lanes inside the sample loop.
    const double(*table)[2] = SinePairConstants.lanes;
    __asm__("" : "+r"(table));
    const auto c = [table](PairConstant which) { return _mm_load_pd(table[which]); };
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m128d ax = _mm_and_pd(x, absMask);
    const __m128d inRange =
        _mm_and_pd(_mm_cmpge_pd(ax, c(PairTinyLimit)), _mm_cmplt_pd(ax, c(PairReductionLimit)));
    if (_mm_movemask_pd(inRange) != 3) {
        return false;
    }
    const __m128d shifted = _mm_add_pd(_mm_mul_pd(ax, c(PairTwoOverPi)), c(PairRoundingShift));
    const __m128d kd = _mm_sub_pd(shifted, c(PairRoundingShift));
    const __m128i kLanes = _mm_shuffle_epi32(_mm_castpd_si128(shifted), _MM_SHUFFLE(2, 0, 2, 0));
    const auto k0 = static_cast<unsigned>(_mm_cvtsi128_si32(kLanes));
    const auto k1 = static_cast<unsigned>(_mm_cvtsi128_si32(_mm_shuffle_epi32(kLanes, 1)));
    const __m128d r =
        _mm_sub_pd(_mm_sub_pd(ax, _mm_mul_pd(kd, c(PairHalfPiA))),
                   _mm_add_pd(_mm_mul_pd(kd, c(PairHalfPiB)), _mm_mul_pd(kd, c(PairHalfPiC))));
    const __m128d z = _mm_mul_pd(r, r);
    const __m128d z2 = _mm_mul_pd(z, z);
    const auto term = [&](PairConstant a, PairConstant b) { // a + b z
        return _mm_add_pd(c(a), _mm_mul_pd(c(b), z));
    };
    const auto coefficient = [](PairConstant first, int i) {
        return static_cast<PairConstant>(first + i);
    };
    const auto cosine = [&] {
        const __m128d low =
            _mm_add_pd(term(PairMinusHalf, PairCos0),
                       _mm_mul_pd(z2, term(coefficient(PairCos0, 1), coefficient(PairCos0, 2))));
        const __m128d high = _mm_add_pd(term(coefficient(PairCos0, 3), coefficient(PairCos0, 4)),
                                        _mm_mul_pd(z2, c(coefficient(PairCos0, 5))));
        return _mm_add_pd(c(PairOne),
                          _mm_mul_pd(z, _mm_add_pd(low, _mm_mul_pd(_mm_mul_pd(z2, z2), high))));
    };
    const auto sine = [&] {
        const __m128d low =
            _mm_add_pd(term(PairSin0, coefficient(PairSin0, 1)),
                       _mm_mul_pd(z2, term(coefficient(PairSin0, 2), coefficient(PairSin0, 3))));
        const __m128d high = term(coefficient(PairSin0, 4), coefficient(PairSin0, 5));
        return _mm_add_pd(
            r, _mm_mul_pd(r, _mm_mul_pd(z, _mm_add_pd(low, _mm_mul_pd(_mm_mul_pd(z2, z2), high)))));
    };
    __m128d y;
    if (((k0 ^ k1) & 1) == 0) {
        y = (k0 & 1) != 0 ? cosine() : sine();
    } else {
        // A quadrant boundary between the lanes: both polynomials, each lane
        // taking its own (an odd k the cosine's).
        const __m128i oddK =
            _mm_cmpeq_epi32(_mm_and_si128(kLanes, _mm_set1_epi32(1)), _mm_set1_epi32(1));
        const __m128d takeCosine =
            _mm_castsi128_pd(_mm_shuffle_epi32(oddK, _MM_SHUFFLE(1, 1, 0, 0)));
        y = _mm_or_pd(_mm_and_pd(takeCosine, cosine()), _mm_andnot_pd(takeCosine, sine()));
    }
    // fastSinToFloat's test on each lane: the dropped bits not within 2^14
    // of 2^28 (unsigned, compared as signed after flipping the top bit), and
    // |y| >= 2^-26.
    const __m128i dropped =
        _mm_and_si128(_mm_shuffle_epi32(_mm_castpd_si128(y), _MM_SHUFFLE(2, 0, 2, 0)),
                      _mm_set1_epi32(0x1FFFFFFF));
    const __m128i flipped = _mm_xor_si128(_mm_sub_epi32(dropped, _mm_set1_epi32(0x0FFFC000)),
                                          _mm_set1_epi32(static_cast<int>(0x80000000u)));
    const __m128i clear = _mm_cmpgt_epi32(flipped, _mm_set1_epi32(static_cast<int>(0x80008000u)));
    const __m128d large = _mm_cmpge_pd(_mm_and_pd(y, absMask), c(PairSmallest));
    if ((_mm_movemask_ps(_mm_castsi128_ps(clear)) & 3) != 3 || _mm_movemask_pd(large) != 3) {
        return false;
    }
    // The sign: quadrants 2 and 3 negate, and so does a negative x; bit 1
    // of k moved to a float's sign bit, x's sign bit taken from its high half.
    const __m128i quadrantSign = _mm_slli_epi32(_mm_and_si128(kLanes, _mm_set1_epi32(2)), 30);
    const __m128i argumentSign =
        _mm_and_si128(_mm_shuffle_epi32(_mm_castpd_si128(x), _MM_SHUFFLE(3, 1, 3, 1)),
                      _mm_set1_epi32(static_cast<int>(0x80000000u)));
    out = _mm_xor_ps(_mm_cvtpd_ps(y), _mm_castsi128_ps(_mm_xor_si128(quadrantSign, argumentSign)));
    return true;
}
#endif

} // namespace kilosynth::maths::detail
