// The render takes many shortcuts for speed: blocks of samples, two at a time
// with SSE2, signs and flanger taps decided without the sine, a low-pass of
// cutoff 0 without its recursion. Each is checked here against the plain
// per-sample formula, on curves made to reach every shortcut's edges: sign
// changes at random, zeros of both signs, tiny and huge values, infinities
// and NaN.

#include "engine/Conversion.h"
#include "engine/ExactArithmetic.h"
#include "engine/MasterChain.h"
#include "engine/Patch.h"
#include "engine/maths/Maths.h"
#include "tests/support/CaseName.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace kilosynth {
namespace {

using WaveType = Oscillator::WaveType;

const char* waveName(WaveType type) {
    return type == WaveType::Sine ? "Sine" : type == WaveType::Saw ? "Saw" : "Square";
}

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Equal bits, with every NaN counted as one value (which NaN an operation
// returns is not fixed by IEEE 754; no sample depends on it).
bool sameValue(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

::testing::AssertionResult sameBuffers(const std::vector<float>& want, const float* got) {
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (!sameValue(want[i], got[i])) {
            return ::testing::AssertionFailure()
                   << "sample " << i << ": want " << std::hexfloat << want[i] << ", got " << got[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// A curve of `n` values (a source's buffer, or the mix).
using Curve = std::function<std::vector<float>(int n)>;

std::vector<float> constant(int n, float value) {
    return std::vector<float>(static_cast<std::size_t>(n), value);
}

std::vector<float> uniform(int n, std::uint64_t seed, double low, double high) {
    std::mt19937_64 random(seed);
    std::vector<float> values(static_cast<std::size_t>(n));
    for (float& v : values) {
        const double unit = static_cast<double>(random() >> 11) * 0x1p-53;
        v = static_cast<float>(low + (high - low) * unit);
    }
    return values;
}

// Mostly smooth, with every kind of awkward value mixed in.
std::vector<float> awkward(int n, std::uint64_t seed) {
    const double specials[] = {0.0,   -0.0,     1e-30,     -1e-30, 1e-40, 1e30,
                               -1e30, Infinity, -Infinity, NaN,    1.0,   -1.0};
    std::vector<float> values = uniform(n, seed, -1.0, 1.0);
    std::mt19937_64 random(seed + 1);
    for (float& v : values) {
        if (random() % 8 == 0) {
            v = static_cast<float>(specials[random() % std::size(specials)]);
        }
    }
    return values;
}

// Runs of negative values (the phase counts on without wrapping) between
// positive ones (it then wraps from far past the period).
std::vector<float> runsOfNegatives(int n) {
    std::vector<float> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        values[static_cast<std::size_t>(i)] =
            (i / 97) % 2 == 0 ? -0.5f : 0.02f * static_cast<float>(i % 13 + 1);
    }
    return values;
}

// The oscillator as the plain formula: the amplitude and frequency of each
// sample, the phase counter and its wrap, the wave.
std::vector<float> plainOscillator(WaveType type, float base, float frequency,
                                   const std::vector<float>& ampCurve,
                                   const std::vector<float>& freqCurve, double rate, int n) {
    std::vector<float> out(static_cast<std::size_t>(n));
    float phase = 0.0f;
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const auto amp = static_cast<float>(orderedProduct(base, ampCurve[at]));
        const auto freq = static_cast<float>(orderedProduct(frequency, freqCurve[at]));
        const double period = rate / double{freq};
        double v = 0.0;
        if (type == WaveType::Sine) {
            v = orderedProduct(maths::sinToFloat((double{phase} * TwoPi) / period), amp);
        } else if (type == WaveType::Saw) {
            const double m = maths::fmodOne((orderedProduct(phase, freq) / (rate * 0.5)) * 0.5);
            v = orderedProduct(amp, roundedProduct(2.0, m) - 1.0);
        } else {
            const bool negative = maths::sinToFloat((double{phase} * TwoPi) / period) < 0.0f;
            v = negative ? -double{amp} : double{amp};
        }
        out[at] = static_cast<float>(v);
        phase = phase + 1.0f;
        if (double{freq} > 0.0001 && !(std::fabs(double{phase}) < std::fabs(period))) {
            phase = static_cast<float>(std::fmod(double{phase}, period));
        }
    }
    return out;
}

struct OscillatorCase {
    const char* name;
    float frequency;
    Curve frequencyCurve;
    Curve amplitudeCurve; // null: no amplitude source

    friend void PrintTo(const OscillatorCase& c, std::ostream* os) { *os << c.name; }
};

const OscillatorCase OscillatorCases[] = {
    {"Steady", 440.0f, [](int n) { return constant(n, 1.0f); }, nullptr},
    {"SteadyLowWithAmplitudeCurve", 3.0f, [](int n) { return constant(n, 1.0f); },
     [](int n) { return uniform(n, 5, 0.0, 1.0); }},
    {"SmoothSweep", 880.0f, [](int n) { return uniform(n, 0, 0.999, 1.0); }, nullptr},
    {"RandomSign", 700.0f, [](int n) { return uniform(n, 1, -1.0, 1.0); },
     [](int n) { return uniform(n, 2, -1.0, 1.0); }},
    {"NegativeRunsWrapFromFarPastThePeriod", 500.0f, runsOfNegatives, nullptr},
    {"AwkwardValues", 300.0f, [](int n) { return awkward(n, 3); },
     [](int n) { return awkward(n, 4); }},
    {"HugeFrequency", 3e30f, [](int n) { return uniform(n, 6, 0.5, 1.0); }, nullptr},
};

class OscillatorAgainstPlainFormula
    : public ::testing::TestWithParam<std::tuple<WaveType, OscillatorCase>> {};

TEST_P(OscillatorAgainstPlainFormula, GivesTheSameSamples) {
    const auto [type, c] = GetParam();
    const auto patchOwner = std::make_unique<Patch>();
    Patch& patch = *patchOwner;
    patch.length = 7; // 7168 samples
    const int n = patch.sampleCount();
    // Sources are the buffers of envelopes that are off: a render leaves them.
    Oscillator& osc = patch.oscillators[0];
    osc.enabled = 1;
    osc.flags = static_cast<std::uint8_t>(type);
    osc.frequency = c.frequency;
    osc.frequencySource = FirstEnvelopeSource;
    std::vector<float> freqCurve = c.frequencyCurve(patch.sampleCount());
    std::copy(freqCurve.begin(), freqCurve.end(), patch.envelopes[0].buffer.begin());
    std::vector<float> ampCurve = constant(patch.sampleCount(), 1.0f);
    if (c.amplitudeCurve) {
        osc.amplitudeSource = FirstEnvelopeSource + 1;
        ampCurve = c.amplitudeCurve(patch.sampleCount());
        std::copy(ampCurve.begin(), ampCurve.end(), patch.envelopes[1].buffer.begin());
    }
    const auto base = static_cast<float>(double(osc.amplitude) * double{ByteScale});

    osc.render();

    std::vector<float> want =
        plainOscillator(type, base, c.frequency, ampCurve, freqCurve, patch.rate, n);
    EXPECT_TRUE(sameBuffers(want, osc.buffer.data()));
}

std::string
oscillatorCaseName(const ::testing::TestParamInfo<std::tuple<WaveType, OscillatorCase>>& info) {
    return std::string(waveName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Render, OscillatorAgainstPlainFormula,
                         ::testing::Combine(::testing::Values(WaveType::Sine, WaveType::Saw,
                                                              WaveType::Square),
                                            ::testing::ValuesIn(OscillatorCases)),
                         oscillatorCaseName);

// A master stage on a mix of `n` values from `input`.
class MasterStage : public ::testing::Test {
protected:
    MasterStage() : patchOwner(std::make_unique<Patch>()), patch(*patchOwner) {
        patch.length = 5;
        n = patch.sampleCount();
    }

    void setMix(const std::vector<float>& values) {
        std::copy(values.begin(), values.end(), patch.mix.begin());
    }
    // Fills env `k`'s buffer (the envelope stays off) and returns the source.
    ModSource curveSource(int k, const std::vector<float>& values) {
        std::copy(values.begin(), values.end(),
                  patch.envelopes[static_cast<std::size_t>(k)].buffer.begin());
        return static_cast<ModSource>(FirstEnvelopeSource + k);
    }
    std::vector<float> run(MasterChain::Stage stage) {
        chain.runStage(patch, stage);
        return {patch.mix.begin(), patch.mix.begin() + n};
    }

    std::unique_ptr<Patch> patchOwner;
    Patch& patch;
    MasterChain chain;
    int n = 0;
};

// A mix as the stages see it: within -1..1, with zeros of both signs, tiny
// values and runs of silence.
std::vector<float> mixLike(int n, std::uint64_t seed) {
    std::vector<float> values = uniform(n, seed, -1.0, 1.0);
    std::mt19937_64 random(seed + 7);
    const float specials[] = {0.0f, -0.0f, 1e-40f, -1e-40f, 1e-20f, 1.0f, -1.0f};
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (random() % 6 == 0) {
            values[i] = specials[random() % std::size(specials)];
        }
        if ((i / 300) % 5 == 4) {
            values[i] = (i % 2 == 0) ? 0.0f : -0.0f;
        }
    }
    return values;
}

TEST_F(MasterStage, CutoffZeroPassesTheMixAsTheRecursionDoes) {
    const std::vector<float> input = mixLike(n, 11);
    // The same +0 factor through a source of ones takes the recursion itself.
    patch.cutoff = 0;
    patch.cutoffSource = curveSource(0, constant(n, 1.0f));
    setMix(input);
    const std::vector<float> recursion = run(MasterChain::Stage::LowPass);

    patch.cutoffSource = SourceNone;
    setMix(input);
    EXPECT_TRUE(sameBuffers(recursion, run(MasterChain::Stage::LowPass).data()));
}

struct DriveCase {
    const char* name;
    std::uint8_t limit;
    std::uint8_t wrap;
    Curve limitCurve; // null: no source
    Curve wrapCurve;

    friend void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }
};

const DriveCase DriveCases[] = {
    {"NothingSet", 0, 0, nullptr, nullptr},
    {"DrivesWithoutFolding", 4, 0, nullptr, nullptr},
    {"DrivesHardWithoutFolding", 255, 0, nullptr, nullptr},
    {"FoldsWithoutDriving", 0, 120, nullptr, nullptr},
    {"ClipsAndFolds", 200, 180, nullptr, nullptr},
    {"Curves", 40, 10, [](int n) { return uniform(n, 21, 0.0, 1.0); },
     [](int n) { return uniform(n, 22, -1.0, 1.0); }},
    {"AwkwardCurves", 90, 255, [](int n) { return awkward(n, 23); },
     [](int n) { return awkward(n, 24); }},
};

class Overdrive : public MasterStage, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(Overdrive, AgreesWithThePlainFormula) {
    const DriveCase& c = GetParam();
    std::vector<float> input = mixLike(n, 31);
    // Beyond the mix's usual range: what the clamp meets (NaN, infinities,
    // sums past 1), and the smallest values y + 1 - 1 gives back exactly and
    // the largest it does not.
    const float beyond[] = {static_cast<float>(NaN),
                            static_cast<float>(-NaN),
                            static_cast<float>(Infinity),
                            static_cast<float>(-Infinity),
                            3.5f,
                            -2.25f,
                            0x1p-29f,
                            -0x1p-29f,
                            0x1.000002p-29f,
                            0x1.fffffep-30f,
                            -0x1.fffffep-30f};
    for (std::size_t k = 0; k < std::size(beyond); ++k) {
        input[17 * k + 5] = beyond[k];
    }
    std::vector<float> limitCurve = constant(n, 1.0f);
    std::vector<float> wrapCurve = constant(n, 1.0f);
    patch.limit = c.limit;
    patch.wrap = c.wrap;
    if (c.limitCurve) {
        limitCurve = c.limitCurve(n);
        patch.limitSource = curveSource(0, limitCurve);
    }
    if (c.wrapCurve) {
        wrapCurve = c.wrapCurve(n);
        patch.wrapSource = curveSource(1, wrapCurve);
    }
    const auto limit = static_cast<float>(c.limit * double{ByteScale} * 10.0);
    const auto wrap =
        static_cast<float>(double{static_cast<float>(c.wrap * double{ByteScale})} * 20.0);
    std::vector<float> want(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < want.size(); ++i) {
        const double g = c.limitCurve ? orderedProduct(limit, limitCurve[i]) : double{limit};
        const auto y = static_cast<float>(clampUnit(input[i] * (g + 1.0)));
        const double h = c.wrapCurve ? orderedProduct(wrap, wrapCurve[i]) : double{wrap};
        const double w = std::fabs(roundedProduct(h + 1.0, double{y}) + 1.0);
        double a = std::fmod(w, 4.0);
        if (a >= 2.0) {
            a = 4.0 - a;
        }
        want[i] = static_cast<float>(clampUnit(a - 1.0));
    }
    setMix(input);
    EXPECT_TRUE(sameBuffers(want, run(MasterChain::Stage::OverdriveAndWrap).data()));
}

INSTANTIATE_TEST_SUITE_P(Render, Overdrive, ::testing::ValuesIn(DriveCases), test::CaseName());

TEST_F(MasterStage, VolumeAgreesWithThePlainFormula) {
    const std::vector<float> input = mixLike(n, 41);
    const std::vector<float> curve = awkward(n, 42);
    patch.volume = 200;
    patch.volumeSource = curveSource(2, curve);
    const auto volume = static_cast<float>(200 * double{VolumeScale});
    std::vector<float> want(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto base = static_cast<float>(double{input[i]} * double{volume});
        want[i] = static_cast<float>(clampUnit(orderedProduct(base, curve[i])));
    }
    setMix(input);
    EXPECT_TRUE(sameBuffers(want, run(MasterChain::Stage::Volume).data()));
}

// Lines of one sample (each output feeds the next), of an even length (the
// pairs meet the line's end together) and of odd ones (a pair would straddle
// it), at full and partial feedback.
TEST_F(MasterStage, DelayAgreesWithThePlainFormula) {
    std::vector<float> input = mixLike(n, 51);
    input[3] = static_cast<float>(NaN);
    input[60] = static_cast<float>(Infinity);
    patch.effects = Patch::DelayOn;
    for (const int time : {0, 1, 2, 40}) {
        for (const int level : {255, 77}) {
            patch.delayTime = static_cast<std::uint8_t>(time);
            patch.delayLevel = static_cast<std::uint8_t>(level);
            const auto length = static_cast<std::size_t>(25 * time + 1);
            const auto feedback = static_cast<float>(level * double{ByteScale});
            std::vector<float> line(length, 0.0f);
            std::vector<float> want(static_cast<std::size_t>(n));
            for (std::size_t i = 0; i < want.size(); ++i) {
                const double d = line[i % length];
                line[i % length] = static_cast<float>((input[i] + d) * double{feedback});
                want[i] = static_cast<float>(d + input[i]);
            }
            setMix(input);
            EXPECT_TRUE(sameBuffers(want, run(MasterChain::Stage::Delay).data()))
                << "time " << time << ", level " << level;
        }
    }
}

struct FlangerCase {
    const char* name;
    std::uint8_t length; // in blocks of 1024 samples
    std::uint8_t rate;
    std::uint8_t delay;

    friend void PrintTo(const FlangerCase& c, std::ostream* os) { *os << c.name; }
};

const FlangerCase FlangerCases[] = {
    {"LongSlowSweep", 38, 30, 20},
    {"FastestSweepOverAShortSample", 1, 255, 255},
    {"NoSweep", 4, 0, 100},
    {"NoDepth", 4, 200, 0},
};

class Flanger : public MasterStage, public ::testing::WithParamInterface<FlangerCase> {};

TEST_P(Flanger, TapsAgreeWithTheCorrectlyRoundedSine) {
    const FlangerCase& c = GetParam();
    patch.length = c.length;
    n = patch.sampleCount();
    patch.effects = Patch::FlangerOn;
    patch.flangerRate = c.rate;
    patch.flangerDelay = c.delay;
    const std::vector<float> input = mixLike(n, 51);
    std::vector<float> want = input;
    const auto sweep = static_cast<float>(c.rate * 0.05 / n);
    const auto depth = static_cast<float>(c.delay * 0.25);
    for (int i = 0; i < n - 1; ++i) {
        const double t = i - roundedProduct(maths::sin(i * double{sweep}) + 1.0, double{depth});
        const float tap = t >= 0.0 ? std::min(static_cast<float>(t), static_cast<float>(i)) : 0.0f;
        const int j = static_cast<int>(tap);
        const double phi = std::fmod(double{tap}, 1.0);
        const double a = want[static_cast<std::size_t>(j)];
        const double b = want[static_cast<std::size_t>(j) + 1];
        want[static_cast<std::size_t>(i)] = static_cast<float>(
            (roundedProduct(b - a, phi) + a + want[static_cast<std::size_t>(i)]) * 0.5);
    }
    setMix(input);
    EXPECT_TRUE(sameBuffers(want, run(MasterChain::Stage::Flanger).data()));
}

INSTANTIATE_TEST_SUITE_P(Render, Flanger, ::testing::ValuesIn(FlangerCases), test::CaseName());

} // namespace
} // namespace kilosynth
