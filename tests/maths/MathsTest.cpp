#include "engine/maths/Maths.h"

#include "engine/Constants.h"
#include "engine/maths/CompactBuild.h"
#include "engine/maths/SineEstimate.h"
#include "engine/maths/TrigonometryPaths.h"
#include "tests/maths/ArgumentFamilies.h"
#include "tests/support/CaseName.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <ios>
#include <limits>
#include <random>
#include <vector>

namespace kilosynth {
namespace {

using maths::detail::Trig;

std::uint64_t bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}
std::uint32_t bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

// Arguments whose results are known exactly: zeros keep their sign, and below
// 2^-27 the sine rounds to the argument and the cosine to 1.
struct SpecialCase {
    const char* name;
    double x;
    double sin;
    double cos;
};

const SpecialCase SpecialCases[] = {
    {"Zero", 0.0, 0.0, 1.0},
    {"NegativeZero", -0.0, -0.0, 1.0},
    {"SmallestSubnormal", 0x1p-1074, 0x1p-1074, 1.0},
    {"NegativeSubnormal", -0x1.234p-1060, -0x1.234p-1060, 1.0},
    {"SmallestNormal", DBL_MIN, DBL_MIN, 1.0},
    {"JustBelowTwoToMinus27", 0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28, 1.0},
};

class SpecialArgument : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialArgument, GivesTheExactResult) {
    const SpecialCase& c = GetParam();
    EXPECT_EQ(bits(maths::sin(c.x)), bits(c.sin));
    EXPECT_EQ(bits(maths::cos(c.x)), bits(c.cos));
    EXPECT_EQ(bits(maths::sinToFloat(c.x)), bits(static_cast<float>(c.sin)));
}

INSTANTIATE_TEST_SUITE_P(Trigonometry, SpecialArgument, ::testing::ValuesIn(SpecialCases),
                         test::CaseName());

TEST(Trigonometry, InfinityGivesNaNAndANaNStaysItself) {
    const double infinity = std::numeric_limits<double>::infinity();
    for (const double x : {infinity, -infinity}) {
        EXPECT_TRUE(std::isnan(maths::sin(x)));
        EXPECT_TRUE(std::isnan(maths::cos(x)));
        EXPECT_TRUE(std::isnan(maths::sinToFloat(x)));
    }
    // A signalling NaN with a payload comes back quiet, sign and payload kept.
    const double nan = std::bit_cast<double>(0xFFF0000000001234ull);
    const std::uint64_t quiet = 0xFFF8000000001234ull;
    EXPECT_EQ(bits(maths::sin(nan)), quiet);
    EXPECT_EQ(bits(maths::cos(nan)), quiet);
    EXPECT_TRUE(std::isnan(maths::sinToFloat(nan)));
}

TEST(Trigonometry, SineIsOddAndCosineEven) {
    for (const double x : test::reductionRange(20000)) {
        ASSERT_EQ(bits(maths::sin(-x)), bits(-maths::sin(x))) << std::hexfloat << x;
        ASSERT_EQ(bits(maths::cos(-x)), bits(maths::cos(x))) << std::hexfloat << x;
        ASSERT_EQ(bits(maths::sinToFloat(-x)), bits(-maths::sinToFloat(x))) << std::hexfloat << x;
    }
}

// The fast evaluations and the exact one are different algorithms (double-
// double with a rounding test, plain doubles deciding a float, 256-bit fixed
// point): wherever a fast one answers, the exact one must give the same bits.
std::vector<double> crossCheckArguments() {
    std::vector<double> args;
    for (auto family : {test::oscillatorPhases, test::resonanceArguments, test::flangerSweep,
                        test::anyDoubles, test::nearHalfPiMultiples, test::reductionRange}) {
        const std::vector<double> some = family(8000);
        args.insert(args.end(), some.begin(), some.end());
    }
    const std::vector<double> hard = test::hardCases();
    args.insert(args.end(), hard.begin(), hard.end());
    return args;
}

TEST(Trigonometry, FastPathsAgreeWithTheExactPath) {
    int fastAnswers = 0;
    for (const double x : crossCheckArguments()) {
        if (!(std::fabs(x) >= 0x1p-27 && std::fabs(x) <= DBL_MAX)) {
            continue; // outside the exact path's domain; the special cases cover it
        }
        const double exactSin = maths::detail::exactSinCos(x, Trig::Sine);
        const double exactCos = maths::detail::exactSinCos(x, Trig::Cosine);
        ASSERT_EQ(bits(maths::sin(x)), bits(exactSin)) << "sin " << std::hexfloat << x;
        ASSERT_EQ(bits(maths::cos(x)), bits(exactCos)) << "cos " << std::hexfloat << x;
        ASSERT_EQ(bits(maths::sinToFloat(x)), bits(static_cast<float>(exactSin)))
            << "sinToFloat " << std::hexfloat << x;
        const double fastSin = maths::detail::fastSinCos(x, Trig::Sine);
        const double fastCos = maths::detail::fastSinCos(x, Trig::Cosine);
        const float fastFloat = maths::detail::fastSinToFloat(x);
        if (!std::isnan(fastSin)) {
            ASSERT_EQ(bits(fastSin), bits(exactSin)) << "fast sin " << std::hexfloat << x;
            ++fastAnswers;
        }
        if (!std::isnan(fastCos)) {
            ASSERT_EQ(bits(fastCos), bits(exactCos)) << "fast cos " << std::hexfloat << x;
        }
        if (!std::isnan(fastFloat)) {
            ASSERT_EQ(bits(fastFloat), bits(static_cast<float>(exactSin)))
                << "fast sinToFloat " << std::hexfloat << x;
        }
    }
    // Most of these arguments are in the fast path's range; if it declined them
    // all, the comparison above would prove nothing.
    EXPECT_GT(fastAnswers, 30000);
}

// Arguments for the block, sign and enclosure functions: the families above,
// consecutive oscillator phases (pairs mostly in one quadrant, some across a
// boundary), the doubles around pi and 2 pi, and what no quick path takes.
std::vector<double> blockArguments() {
    std::vector<double> args = crossCheckArguments();
    for (const double period : {7.3, 100.25, 2205.0, -441.0}) {
        for (int k = 0; k < 3000; ++k) {
            args.push_back((k * TwoPi) / period);
        }
    }
    for (const double x : {3.141592653589793, 6.283185307179586, 9.42477796076938}) {
        double below = x;
        double above = x;
        for (int k = 0; k < 8; ++k) {
            args.push_back(below);
            args.push_back(above);
            args.push_back(-above);
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 100.0);
        }
    }
    const double infinity = std::numeric_limits<double>::infinity();
    for (const double x : {0.0, -0.0, 0x1p-1074, -0x1p-30, 0x1p20, -0x1p40, 1e300, infinity,
                           -infinity, std::numeric_limits<double>::quiet_NaN()}) {
        args.push_back(x);
    }
    return args;
}

TEST(SineBlocks, EqualSinToFloatOneByOne) {
    const std::vector<double> args = blockArguments();
    // From every offset, so that each argument is a pair's first and second lane.
    for (std::size_t offset = 0; offset < 2; ++offset) {
        const auto count = static_cast<int>(args.size() - offset);
        std::vector<float> out(args.size());
        maths::sinToFloats(args.data() + offset, out.data(), count);
        for (int k = 0; k < count; ++k) {
            const double x = args[offset + static_cast<std::size_t>(k)];
            const float want = maths::sinToFloat(x);
            ASSERT_TRUE(bits(out[static_cast<std::size_t>(k)]) == bits(want) ||
                        (std::isnan(want) && std::isnan(out[static_cast<std::size_t>(k)])))
                << std::hexfloat << x;
        }
    }
}

#if defined(__SSE2__)
TEST(SineBlocks, PairPathDecidesConsecutivePhasesAndPairsAcrossAQuadrant) {
    __m128 pair;
    // Two neighbouring phases of a 220 Hz wave, both in the first quadrant.
    const double x0 = (10.0 * TwoPi) / (44100.0 / 220.0);
    const double x1 = (11.0 * TwoPi) / (44100.0 / 220.0);
    ASSERT_TRUE(maths::detail::fastSinToFloatPair(_mm_set_pd(x1, x0), pair));
    float lanes[4];
    _mm_storeu_ps(lanes, pair);
    EXPECT_EQ(bits(lanes[0]), bits(maths::sinToFloat(x0)));
    EXPECT_EQ(bits(lanes[1]), bits(maths::sinToFloat(x1)));
    // One lane each side of pi/4: the sine polynomial for one, the cosine's
    // for the other.
    ASSERT_TRUE(maths::detail::fastSinToFloatPair(_mm_set_pd(0.8, 0.7), pair));
    _mm_storeu_ps(lanes, pair);
    EXPECT_EQ(bits(lanes[0]), bits(maths::sinToFloat(0.7)));
    EXPECT_EQ(bits(lanes[1]), bits(maths::sinToFloat(0.8)));
}
#endif

TEST(SineSign, AgreesWithTheFloatSine) {
    for (const double x : blockArguments()) {
        ASSERT_EQ(maths::sinToFloatIsNegative(x), maths::sinToFloat(x) < 0.0f)
            << std::hexfloat << x;
    }
}

TEST(SineEnclosure, HoldsTheCorrectlyRoundedSine) {
    int tight = 0;
    for (const double x : blockArguments()) {
        const maths::SineEnclosure e = maths::sinEnclosure(x);
        const double s = maths::sin(x);
        if (std::isnan(s)) {
            ASSERT_TRUE(std::isnan(e.lo) && std::isnan(e.hi)) << std::hexfloat << x;
            continue;
        }
        ASSERT_LE(e.lo, s) << std::hexfloat << x;
        ASSERT_GE(e.hi, s) << std::hexfloat << x;
        ASSERT_LE(e.hi - e.lo, 0x1p-37) << std::hexfloat << x;
        tight += e.lo != e.hi ? 1 : 0;
    }
    // Bounds that always collapse onto the sine itself would prove nothing;
    // a size-optimised build has no quick bounds and gives the sine itself.
    if constexpr (!maths::detail::CompactBuild) {
        EXPECT_GT(tight, 40000);
    } else {
        EXPECT_EQ(tight, 0);
    }
}

struct SweepCase {
    const char* name;
    int samples;
    double rate; // the flanger's 0..255
};

const SweepCase SweepCases[] = {
    {"LongSlow", 38912, 30.0},
    {"LongFastest", 38912, 255.0},
    {"ShortFastest", 1024, 255.0}, // too wide for the series: each angle on its own
    {"NoSweep", 4096, 0.0},
};

class SineSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SineSweep, BoundsHoldTheSineOfEveryAngle) {
    const SweepCase& c = GetParam();
    const auto step = static_cast<float>(c.rate * 0.05 / c.samples);
    maths::SineEnclosure bounds[64];
    for (int start = 0; start < c.samples; start += 64) {
        const int count = std::min(64, c.samples - start);
        maths::sinSweepEnclosures(start, count, step, bounds);
        for (int k = 0; k < count; ++k) {
            const double s = maths::sin((start + k) * double{step});
            ASSERT_LE(bounds[k].lo, s) << start + k;
            ASSERT_GE(bounds[k].hi, s) << start + k;
            ASSERT_LE(bounds[k].hi - bounds[k].lo, 0x1p-24) << start + k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Maths, SineSweep, ::testing::ValuesIn(SweepCases), test::CaseName());

// fmod is exact by definition, so the C library's is an independent reference.
struct RemainderCase {
    const char* name;
    double x;
    double y;
};

const RemainderCase RemainderCases[] = {
    {"NoWholeDivisor", 0.75, 2.0},
    {"OneDivisor", 3.5, 2.0},
    {"ManyDivisors", 22.25, 2.0},
    {"NegativeDividend", -5.5, 2.0},
    {"NegativeDivisor", 5.5, -2.0},
    {"ExactMultipleKeepsTheSign", -4.0, 2.0},
    {"EqualMagnitudes", -3.0, 3.0},
    {"HugeQuotient", 1e300, 3.0},
    {"HugeByTiny", 0x1.fffffffffffffp1023, 0x1p-1074},
    {"Subnormals", 5e-320, 3e-321},
    {"NormalBySubnormal", 0x1.8p-1000, 0x1.2345p-1060},
    {"FractionOfOne", 38911.75, 1.0},
    {"PhaseWrap", 168.5557861328125, 168.55578231811523},
    {"InfiniteDivisor", 3.0, std::numeric_limits<double>::infinity()},
    {"ZeroDividend", -0.0, 5.0},
    {"InfiniteDividend", std::numeric_limits<double>::infinity(), 2.0},
    {"ZeroDivisor", 1.0, 0.0},
    {"NaNDividend", std::numeric_limits<double>::quiet_NaN(), 2.0},
    {"NaNDivisor", 2.0, std::numeric_limits<double>::quiet_NaN()},
};

class Remainder : public ::testing::TestWithParam<RemainderCase> {};

TEST_P(Remainder, EqualsTheExactRemainder) {
    const RemainderCase& c = GetParam();
    const double want = std::fmod(c.x, c.y);
    const double got = maths::fmod(c.x, c.y);
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got));
    } else {
        EXPECT_EQ(bits(got), bits(want)) << std::hexfloat << got << " want " << want;
    }
}

INSTANTIATE_TEST_SUITE_P(Maths, Remainder, ::testing::ValuesIn(RemainderCases), test::CaseName());

TEST(Remainder, RandomPairsOfEveryMagnitude) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        const double x = std::bit_cast<double>(random());
        // Divisors near the dividend half the time, so that the quotient is small.
        const double y = i % 2 == 0 ? std::bit_cast<double>(random())
                                    : std::bit_cast<double>(bits(x) - (random() >> 12));
        const double want = std::fmod(x, y);
        const double got = maths::fmod(x, y);
        if (std::isnan(want)) {
            ASSERT_TRUE(std::isnan(got)) << std::hexfloat << x << " % " << y;
        } else {
            ASSERT_EQ(bits(got), bits(want)) << std::hexfloat << x << " % " << y;
        }
    }
}

} // namespace
} // namespace kilosynth
