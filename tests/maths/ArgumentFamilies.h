#pragma once

#include "tests/maths/HardCases.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// The arguments the render really passes to sin and cos, and the ones that are
// hardest to get right, generated the same way by every test program. Only
// exact operations and single roundings that no compiler may fuse (no a * b + c),
// so every build, whatever its flags, generates the very same arguments.
namespace kilosynth::test {

inline constexpr double TwoPi = 6.283185307179586;

// A uniform double in [0, 1) from 53 random bits (exact).
inline double unitDouble(std::mt19937_64& random) {
    return static_cast<double>(random() >> 11) * 0x1p-53;
}

// `count` arguments from `draw(random, args)`, which appends some each call.
template <typename Draw>
std::vector<double> drawArguments(std::size_t count, std::uint64_t seed, Draw draw) {
    std::mt19937_64 random(seed);
    std::vector<double> args;
    args.reserve(count);
    while (args.size() < count) {
        draw(random, args);
    }
    args.resize(count);
    return args;
}

// The Oscillator's phase counter: phase * 2 pi / (rate / freq), the phase
// wrapped every period, over many frequencies (negative and tiny ones too,
// which never wrap) and sample rates.
inline std::vector<double> oscillatorPhases(std::size_t count) {
    return drawArguments(count, 1, [](std::mt19937_64& random, std::vector<double>& args) {
        const float rates[] = {44100.0f, 22050.0f, 11025.0f, 5512.5f, 48000.0f, 88200.0f, 8000.0f};
        const float rate = rates[random() % std::size(rates)];
        // Log-uniform from 2^-14 to 2^15 Hz; one in eight negative; one in
        // eight a whole number of samples per period. (Each draw in its own
        // statement: the order of evaluation of function arguments differs
        // between compilers.)
        const double mantissa = 1.0 + unitDouble(random);
        const int exponent = -14 + static_cast<int>(random() % 29);
        auto freq = static_cast<float>(std::ldexp(mantissa, exponent));
        if (random() % 8 == 0) {
            freq = rate / static_cast<float>(2 + random() % 400);
        }
        if (random() % 8 == 1) {
            freq = -freq;
        }
        const double period = double{rate} / double{freq};
        float phase = 0.0f;
        for (int i = 0; i < 500; ++i) {
            args.push_back((double{phase} * TwoPi) / period);
            phase = static_cast<float>(double{phase} + 1.0);
            if (double{freq} > 0.0001) {
                phase = static_cast<float>(std::fmod(double{phase}, period));
            }
        }
    });
}

// The resonance's (f * 2 pi) / rate: f any finite float a patch file can hold
// (half of them drawn over all bit patterns, half over the audible range), the
// rates 5512.5 * 2^k.
inline std::vector<double> resonanceArguments(std::size_t count) {
    return drawArguments(count, 2, [](std::mt19937_64& random, std::vector<double>& args) {
        float f = 0.0f;
        if (random() % 2 == 0) {
            f = std::bit_cast<float>(static_cast<std::uint32_t>(random()) & 0x7FFFFFFFu);
            if (!std::isfinite(f)) {
                return;
            }
        } else {
            f = static_cast<float>(unitDouble(random) * 25500.0);
        }
        const double rate = std::ldexp(5512.5, static_cast<int>(random() % 10) - 3);
        args.push_back((double{f} * TwoPi) / rate);
    });
}

// The flanger's sweep i * Prate, Prate = float(flangerRate * 0.05 / n), for
// every flanger rate byte and sample length.
inline std::vector<double> flangerSweep(std::size_t count) {
    return drawArguments(count, 3, [](std::mt19937_64& random, std::vector<double>& args) {
        const int rateByte = 1 + static_cast<int>(random() % 255);
        const int n = 1024 * (1 + static_cast<int>(random() % 38));
        const auto rate = static_cast<float>((rateByte * 0.05) / n);
        const auto i = static_cast<int>(random() % static_cast<std::uint64_t>(n - 1));
        args.push_back(i * double{rate});
    });
}

// Doubles of every exponent, both signs: subnormals, tiny, huge.
inline std::vector<double> anyDoubles(std::size_t count) {
    return drawArguments(count, 4, [](std::mt19937_64& random, std::vector<double>& args) {
        const double x = std::bit_cast<double>(random());
        if (std::isfinite(x)) {
            args.push_back(x);
        }
    });
}

// The doubles nearest k pi/2 for k < 2^20 and their neighbours a few ulps
// away: sin or cos is then tiny and the reduction must keep every bit. k pi/2
// is formed from two 33-bit parts of pi/2, so both products are exact.
inline std::vector<double> nearHalfPiMultiples(std::size_t count) {
    constexpr double HalfPiHead = 0x1.921fb544p+0;
    constexpr double HalfPiTail = 0x1.0b4611a6p-34;
    std::uint64_t k = 0;
    return drawArguments(count, 5, [&k](std::mt19937_64& random, std::vector<double>& args) {
        ++k;
        const auto kd = static_cast<double>(k <= 100000 ? k : 1 + random() % (1u << 20));
        const double nearest = kd * HalfPiHead + kd * HalfPiTail;
        const auto bits = std::bit_cast<std::int64_t>(nearest);
        for (std::int64_t step = -4; step <= 4; ++step) {
            args.push_back(std::bit_cast<double>(bits + step));
        }
    });
}

// Uniform over the range of the fast reduction and a little beyond.
inline std::vector<double> reductionRange(std::size_t count) {
    return drawArguments(count, 6, [](std::mt19937_64& random, std::vector<double>& args) {
        args.push_back(unitDouble(random) * 0x1.2p20);
    });
}

// The published hard cases and their neighbours three ulps either way.
inline std::vector<double> hardCases() {
    std::vector<double> args;
    auto addWithNeighbours = [&args](double x) {
        const auto bits = std::bit_cast<std::int64_t>(x);
        for (std::int64_t step = -3; step <= 3; ++step) {
            args.push_back(std::bit_cast<double>(bits + step));
        }
    };
    for (const double x : HardSineArguments) {
        addWithNeighbours(x);
    }
    for (const double x : HardCosineArguments) {
        addWithNeighbours(x);
    }
    for (const double x : OtherHardArguments) {
        addWithNeighbours(x);
    }
    return args;
}

} // namespace kilosynth::test
