#include "engine/Sequencer.h"
#include "engine/maths/Maths.h"
#include "engine/maths/SineCosineTable.h"
#include "engine/maths/SineEstimate.h"
#include "engine/maths/TrigonometryPaths.h"
#include "tests/maths/ArgumentFamilies.h"
#include "tests/support/CaseName.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <mpfr.h>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

// sin, cos, sinToFloat and the semitone powers checked against MPFR, whose
// functions round correctly by design: over ten million arguments from the
// ranges the render uses and the hardest known ones, not one result may be
// rounded differently. Each family also reports how often the fast paths
// declined and how many results the C library rounds differently (printed, not
// checked: that is the C library's business).

// A sanitizer build checks a tenth of the arguments, to keep its run short.
#ifndef KILOSYNTH_VERIFICATION_DIVISOR
#define KILOSYNTH_VERIFICATION_DIVISOR 1
#endif

namespace kilosynth {
namespace {

using maths::detail::Trig;

constexpr std::size_t scaled(std::size_t fullCount) {
    return fullCount / KILOSYNTH_VERIFICATION_DIVISOR;
}

std::uint64_t bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}
std::uint32_t bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

// The unsigned integer as wide as a float or a double.
template <typename Result>
using bitsOf = std::conditional_t<sizeof(Result) == 8, std::uint64_t, std::uint32_t>;

// MPFR at double precision: its sine and cosine of a double, correctly rounded
// to nearest, are the double nearest the exact values.
class Reference {
public:
    Reference() { mpfr_inits2(53, x, s, c, static_cast<mpfr_ptr>(nullptr)); }
    ~Reference() {
        mpfr_clears(x, s, c, static_cast<mpfr_ptr>(nullptr));
        mpfr_free_cache();
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    void sinCos(double arg, double& sine, double& cosine) {
        mpfr_set_d(x, arg, MPFR_RNDN);
        mpfr_sin_cos(s, c, x, MPFR_RNDN);
        sine = mpfr_get_d(s, MPFR_RNDN);
        cosine = mpfr_get_d(c, MPFR_RNDN);
    }

private:
    mpfr_t x;
    mpfr_t s;
    mpfr_t c;
};

struct Tally {
    std::size_t arguments = 0;
    std::size_t misrounded = 0;      // sin or cos not the double MPFR gives
    std::size_t misroundedFloat = 0; // sinToFloat not the float of that double
    std::size_t exactChecked = 0;    // arguments also given to the exact path alone
    std::size_t exactMisrounded = 0;
    std::size_t fastEvaluations = 0; // sin and cos in the fast path's range
    std::size_t fastDeclined = 0;    // ... that went on to the exact path
    std::size_t floatDeclined = 0;   // sinToFloat estimates that could not decide
    std::size_t libmSin = 0;         // C library results rounded differently
    std::size_t libmCos = 0;
    std::string firstFailures;

    // Counts in `counter` (and notes the first few) a result that is not the
    // one wanted, bit for bit.
    template <typename Result>
    void compare(std::size_t& counter, const char* what, double x, Result got, Result want) {
        if (std::bit_cast<bitsOf<Result>>(got) == std::bit_cast<bitsOf<Result>>(want)) {
            return;
        }
        ++counter;
        if (misrounded + misroundedFloat + exactMisrounded <= 5) {
            char line[160];
            std::snprintf(line, sizeof line, "%s(%a) = %a, MPFR %a\n", what, x, double{got},
                          double{want});
            firstFailures += line;
        }
    }

    std::string summary(const char* family) const {
        char line[400];
        std::snprintf(line, sizeof line,
                      "%s: %zu arguments; misrounded: %zu sin/cos, %zu sinToFloat, %zu of %zu on "
                      "the exact path alone; fast path declined %zu of %zu sin/cos and %zu "
                      "sinToFloat; the C library rounds %zu sin and %zu cos differently",
                      family, arguments, misrounded, misroundedFloat, exactMisrounded, exactChecked,
                      fastDeclined, fastEvaluations, floatDeclined, libmSin, libmCos);
        return line;
    }
};

// Checks every argument; every `exactEvery`-th one also on the exact path alone.
Tally verify(const std::vector<double>& args, std::size_t exactEvery) {
    Reference reference;
    Tally t;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const double x = args[i];
        double wantSin = 0.0;
        double wantCos = 0.0;
        reference.sinCos(x, wantSin, wantCos);
        ++t.arguments;

        t.compare(t.misrounded, "sin", x, maths::sin(x), wantSin);
        t.compare(t.misrounded, "cos", x, maths::cos(x), wantCos);
        t.compare(t.misroundedFloat, "sinToFloat", x, maths::sinToFloat(x),
                  static_cast<float>(wantSin));

        const double ax = std::fabs(x);
        if (ax >= 0x1p-27 && ax < 0x1p20) {
            t.fastEvaluations += 2;
            t.fastDeclined += std::isnan(maths::detail::fastSinCos(x, Trig::Sine)) ? 1 : 0;
            t.fastDeclined += std::isnan(maths::detail::fastSinCos(x, Trig::Cosine)) ? 1 : 0;
            t.floatDeclined += std::isnan(maths::detail::fastSinToFloat(x)) ? 1 : 0;
        }
        if (i % exactEvery == 0 && ax >= 0x1p-27) {
            ++t.exactChecked;
            t.compare(t.exactMisrounded, "exact sin", x, maths::detail::exactSinCos(x, Trig::Sine),
                      wantSin);
            t.compare(t.exactMisrounded, "exact cos", x,
                      maths::detail::exactSinCos(x, Trig::Cosine), wantCos);
        }

        t.libmSin += bits(std::sin(x)) != bits(wantSin) ? 1 : 0;
        t.libmCos += bits(std::cos(x)) != bits(wantCos) ? 1 : 0;
    }
    return t;
}

// A family of arguments and its size in the full run: 10,000,000 arguments
// in all, plus the hard cases. Every `exactEvery`-th one also goes to the
// exact path alone.
struct Family {
    const char* name;
    std::vector<double> (*arguments)(std::size_t count);
    std::size_t fullCount;
    std::size_t exactEvery;
    friend void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }
};

std::vector<double> hardCases(std::size_t) {
    return test::hardCases();
}

const Family Families[] = {
    {"OscillatorPhases", test::oscillatorPhases, 3'000'000, 97},
    {"ResonanceArguments", test::resonanceArguments, 2'500'000, 97},
    {"FlangerSweep", test::flangerSweep, 2'000'000, 97},
    {"DoublesOfEveryMagnitude", test::anyDoubles, 1'000'000, 97},
    {"NearMultiplesOfHalfPi", test::nearHalfPiMultiples, 1'000'000, 97},
    {"FastReductionRange", test::reductionRange, 500'000, 97},
    {"HardestKnownCases", hardCases, 0, 1},
};

class MpfrVerification : public ::testing::TestWithParam<Family> {};

TEST_P(MpfrVerification, NoResultMisrounded) {
    const Family& family = GetParam();
    const std::vector<double> args = family.arguments(scaled(family.fullCount));
    const Tally t = verify(args, family.exactEvery);
    std::printf("%s\n", t.summary(family.name).c_str());
    EXPECT_EQ(t.arguments, args.size());
    EXPECT_EQ(t.misrounded, 0u) << t.firstFailures;
    EXPECT_EQ(t.misroundedFloat, 0u) << t.firstFailures;
    EXPECT_EQ(t.exactMisrounded, 0u) << t.firstFailures;
}

INSTANTIATE_TEST_SUITE_P(Maths, MpfrVerification, ::testing::ValuesIn(Families), test::CaseName());

// Correct rounding rests on the fast evaluation's error bound: the rounding
// test trusts it. Over a tenth of every family, the double-double before the
// test lies within its bound of the exact value (MPFR at 300 bits). Most
// misroundings a wrong bound would cause land far from a tie and stay
// unseen above; here the bound itself is measured.
TEST_P(MpfrVerification, FastEstimateWithinItsBound) {
    const Family& family = GetParam();
    const std::vector<double> args = family.arguments(scaled(family.fullCount / 10));
    mpfr_t x;
    mpfr_t exact[2];
    mpfr_t estimate;
    mpfr_inits2(300, x, exact[0], exact[1], estimate, static_cast<mpfr_ptr>(nullptr));
    std::size_t outside = 0;
    double worst = 0.0; // the largest error as a fraction of its bound
    for (const double arg : args) {
        const double ax = std::fabs(arg);
        if (!(ax >= 0x1p-27 && ax < 0x1p20)) {
            continue;
        }
        mpfr_set_d(x, arg, MPFR_RNDN);
        mpfr_sin_cos(exact[0], exact[1], x, MPFR_RNDN);
        for (const Trig function : {Trig::Sine, Trig::Cosine}) {
            const auto y = maths::detail::fastSinCosEstimate(arg, function);
            mpfr_set_d(estimate, y.value.hi, MPFR_RNDN);
            mpfr_add_d(estimate, estimate, y.value.lo, MPFR_RNDN);
            mpfr_sub(estimate, estimate, exact[function == Trig::Cosine ? 1 : 0], MPFR_RNDN);
            const double ratio = std::fabs(mpfr_get_d(estimate, MPFR_RNDU)) / y.error;
            worst = std::max(worst, ratio);
            if (!(ratio <= 1.0) && ++outside <= 5) {
                ADD_FAILURE() << (function == Trig::Cosine ? "cos(" : "sin(") << std::hexfloat
                              << arg << "): error " << ratio << " times its bound";
            }
        }
    }
    mpfr_clears(x, exact[0], exact[1], estimate, static_cast<mpfr_ptr>(nullptr));
    std::printf("%s: %zu arguments; the largest error is %.3g of its bound\n", family.name,
                args.size(), worst);
    EXPECT_EQ(outside, 0u);
}

// Every entry of the table the speed builds start from: the nearest double to
// sin(j/256) and cos(j/256), and the nearest double to what remains.
TEST(MpfrTableVerification, EverySineCosineEntryIsNearest) {
    mpfr_t a;
    mpfr_t sine;
    mpfr_t cosine;
    mpfr_inits2(300, a, sine, cosine, static_cast<mpfr_ptr>(nullptr));
    const auto split = [](mpfr_t value) {
        const double hi = mpfr_get_d(value, MPFR_RNDN);
        mpfr_sub_d(value, value, hi, MPFR_RNDN);
        return maths::DoubleDouble{hi, mpfr_get_d(value, MPFR_RNDN)};
    };
    for (int j = 0; j <= maths::detail::SineCosineLastEntry; ++j) {
        mpfr_set_si(a, j, MPFR_RNDN);
        mpfr_div_d(a, a, maths::detail::SineCosineSteps, MPFR_RNDN);
        mpfr_sin_cos(sine, cosine, a, MPFR_RNDN);
        const maths::DoubleDouble s = split(sine);
        const maths::DoubleDouble c = split(cosine);
        const auto& entry = maths::detail::SineCosineTable[j];
        EXPECT_EQ(bits(entry.sinHi), bits(s.hi)) << "entry " << j;
        EXPECT_EQ(bits(entry.sinLo), bits(s.lo)) << "entry " << j;
        EXPECT_EQ(bits(entry.cosHi), bits(c.hi)) << "entry " << j;
        EXPECT_EQ(bits(entry.cosLo), bits(c.lo)) << "entry " << j;
    }
    mpfr_clears(a, sine, cosine, static_cast<mpfr_ptr>(nullptr));
}

// The sequencer's note frequencies: 440 * 1.0594630943592953^(n - 69) with the
// power correctly rounded, for every note byte.
TEST(MpfrNoteVerification, EveryNotePowerRoundsCorrectly) {
    mpfr_t ratio;
    mpfr_t power;
    mpfr_inits2(53, ratio, power, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(ratio, 1.0594630943592953, MPFR_RNDN);
    int libmDiffers = 0;
    for (int n = 0; n <= 255; ++n) {
        mpfr_pow_si(power, ratio, n - 69, MPFR_RNDN);
        const double want = mpfr_get_d(power, MPFR_RNDN);
        EXPECT_EQ(bits(maths::semitonePower(n - 69)), bits(want)) << "note " << n;
        if (n >= 1) {
            EXPECT_EQ(bits(Sequencer::noteFrequency(static_cast<std::uint8_t>(n))),
                      bits(static_cast<float>(440.0 * want)))
                << "note " << n;
        }
        libmDiffers += bits(std::pow(1.0594630943592953, n - 69)) != bits(want) ? 1 : 0;
    }
    mpfr_clears(ratio, power, static_cast<mpfr_ptr>(nullptr));
    std::printf("note powers: 256 checked; the C library's pow rounds %d differently\n",
                libmDiffers);
}

} // namespace
} // namespace kilosynth
