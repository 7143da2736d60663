#include "engine/Sequencer.h"
#include "engine/maths/Maths.h"
#include "engine/maths/TrigonometryPaths.h"
#include "tests/maths/ArgumentFamilies.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <mpfr.h>
#include <sstream>
#include <string>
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

    void fail(const char* what, double x, double got, double want) {
        if (misrounded + misroundedFloat + exactMisrounded <= 5) {
            char line[160];
            std::snprintf(line, sizeof line, "%s(%a) = %a, MPFR %a\n", what, x, got, want);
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

        const double gotSin = maths::sin(x);
        const double gotCos = maths::cos(x);
        if (bits(gotSin) != bits(wantSin)) {
            ++t.misrounded;
            t.fail("sin", x, gotSin, wantSin);
        }
        if (bits(gotCos) != bits(wantCos)) {
            ++t.misrounded;
            t.fail("cos", x, gotCos, wantCos);
        }
        const float gotFloat = maths::sinToFloat(x);
        if (bits(gotFloat) != bits(static_cast<float>(wantSin))) {
            ++t.misroundedFloat;
            t.fail("sinToFloat", x, gotFloat, static_cast<float>(wantSin));
        }

        const double ax = std::fabs(x);
        if (ax >= 0x1p-27 && ax < 0x1p20) {
            t.fastEvaluations += 2;
            t.fastDeclined += std::isnan(maths::detail::fastSinCos(x, Trig::Sine)) ? 1 : 0;
            t.fastDeclined += std::isnan(maths::detail::fastSinCos(x, Trig::Cosine)) ? 1 : 0;
            t.floatDeclined += std::isnan(maths::detail::fastSinToFloat(x)) ? 1 : 0;
        }
        if (i % exactEvery == 0 && ax >= 0x1p-27) {
            ++t.exactChecked;
            const double exactSin = maths::detail::exactSinCos(x, Trig::Sine);
            const double exactCos = maths::detail::exactSinCos(x, Trig::Cosine);
            if (bits(exactSin) != bits(wantSin)) {
                ++t.exactMisrounded;
                t.fail("exact sin", x, exactSin, wantSin);
            }
            if (bits(exactCos) != bits(wantCos)) {
                ++t.exactMisrounded;
                t.fail("exact cos", x, exactCos, wantCos);
            }
        }

        t.libmSin += bits(std::sin(x)) != bits(wantSin) ? 1 : 0;
        t.libmCos += bits(std::cos(x)) != bits(wantCos) ? 1 : 0;
    }
    return t;
}

void expectNoneMisrounded(const char* family, const std::vector<double>& args,
                          std::size_t exactEvery) {
    const Tally t = verify(args, exactEvery);
    std::printf("%s\n", t.summary(family).c_str());
    EXPECT_EQ(t.arguments, args.size());
    EXPECT_EQ(t.misrounded, 0u) << t.firstFailures;
    EXPECT_EQ(t.misroundedFloat, 0u) << t.firstFailures;
    EXPECT_EQ(t.exactMisrounded, 0u) << t.firstFailures;
}

// 10,000,000 arguments in all in the full run, plus the hard cases.
TEST(MpfrVerification, OscillatorPhases) {
    expectNoneMisrounded("oscillator phases", test::oscillatorPhases(scaled(3'000'000)), 97);
}

TEST(MpfrVerification, ResonanceArguments) {
    expectNoneMisrounded("resonance 2 pi f / rate", test::resonanceArguments(scaled(2'500'000)),
                         97);
}

TEST(MpfrVerification, FlangerSweep) {
    expectNoneMisrounded("flanger sweep", test::flangerSweep(scaled(2'000'000)), 97);
}

TEST(MpfrVerification, DoublesOfEveryMagnitude) {
    expectNoneMisrounded("doubles of every magnitude", test::anyDoubles(scaled(1'000'000)), 97);
}

TEST(MpfrVerification, NearMultiplesOfHalfPi) {
    expectNoneMisrounded("near multiples of pi/2", test::nearHalfPiMultiples(scaled(1'000'000)),
                         97);
}

TEST(MpfrVerification, FastReductionRange) {
    expectNoneMisrounded("fast reduction range", test::reductionRange(scaled(500'000)), 97);
}

TEST(MpfrVerification, HardestKnownCases) {
    expectNoneMisrounded("hardest known cases", test::hardCases(), 1);
}

// The sequencer's note frequencies: 440 * 1.0594630943592953^(n - 69) with the
// power correctly rounded, for every note byte.
TEST(MpfrVerification, NotePowers) {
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
