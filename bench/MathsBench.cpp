#include "engine/maths/Maths.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

// Our sine and cosine against the C library's on the arguments the render
// really passes: oscillator phases, the resonance's 2 pi f / rate and the
// flanger's sweep. Each figure is the time per call.

namespace kilosynth {
namespace {

constexpr double TwoPi = 6.283185307179586;

// A phase counter running through whole periods, as an Oscillator's does.
std::vector<double> oscillatorPhases() {
    std::vector<double> args;
    const double period = 44100.0 / 261.6255798339844;
    for (int i = 0; i < 4096; ++i) {
        args.push_back((std::fmod(i, period) * TwoPi) / period);
    }
    return args;
}

// 2 pi f / 44100 for cutoffs spread over the audible range.
std::vector<double> resonanceArguments() {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> cutoff(20.0f, 20000.0f);
    std::vector<double> args;
    for (int i = 0; i < 4096; ++i) {
        args.push_back((double{cutoff(random)} * TwoPi) / 44100.0);
    }
    return args;
}

// i * Prate over a whole sample, as the flanger sweeps.
std::vector<double> flangerSweep() {
    const double rate = static_cast<float>(128 * 0.05 / 38912);
    std::vector<double> args;
    for (int i = 0; i < 38912; i += 9) {
        args.push_back(i * rate);
    }
    return args;
}

template <typename Function>
void run(benchmark::State& state, const std::vector<double>& args, Function function) {
    for (auto _ : state) {
        for (const double x : args) {
            benchmark::DoNotOptimize(function(x));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(args.size()));
    state.counters["ns/call"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(args.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

double ownSin(double x) {
    return maths::sin(x);
}
double libmSin(double x) {
    return std::sin(x);
}
double ownCos(double x) {
    return maths::cos(x);
}
double libmCos(double x) {
    return std::cos(x);
}
float ownSinToFloat(double x) {
    return maths::sinToFloat(x);
}
float libmSinToFloat(double x) {
    return static_cast<float>(std::sin(x));
}

void BM_SinToFloatPhases(benchmark::State& state) {
    run(state, oscillatorPhases(), ownSinToFloat);
}
void BM_SinToFloatPhasesLibm(benchmark::State& state) {
    run(state, oscillatorPhases(), libmSinToFloat);
}
void BM_SinPhases(benchmark::State& state) {
    run(state, oscillatorPhases(), ownSin);
}
void BM_SinPhasesLibm(benchmark::State& state) {
    run(state, oscillatorPhases(), libmSin);
}
void BM_CosResonance(benchmark::State& state) {
    run(state, resonanceArguments(), ownCos);
}
void BM_CosResonanceLibm(benchmark::State& state) {
    run(state, resonanceArguments(), libmCos);
}
void BM_SinFlanger(benchmark::State& state) {
    run(state, flangerSweep(), ownSin);
}
void BM_SinFlangerLibm(benchmark::State& state) {
    run(state, flangerSweep(), libmSin);
}

BENCHMARK(BM_SinToFloatPhases);
BENCHMARK(BM_SinToFloatPhasesLibm);
BENCHMARK(BM_SinPhases);
BENCHMARK(BM_SinPhasesLibm);
BENCHMARK(BM_CosResonance);
BENCHMARK(BM_CosResonanceLibm);
BENCHMARK(BM_SinFlanger);
BENCHMARK(BM_SinFlangerLibm);

} // namespace
} // namespace kilosynth
