#include "engine/maths/Maths.h"
#include "tests/maths/ArgumentFamilies.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

// Our sine and cosine against the C library's on the arguments the render
// really passes: oscillator phases, the resonance's 2 pi f / rate and the
// flanger's sweep. Each figure is the time per call.

namespace kilosynth {
namespace {

// The resonance's arguments over the audible range only (the test family
// also draws every float a patch file can hold).
std::vector<double> audibleResonance(std::size_t count) {
    return test::drawArguments(count, 7, [](std::mt19937_64& random, std::vector<double>& args) {
        const auto f = static_cast<float>(20.0 + test::unitDouble(random) * 19980.0);
        args.push_back((double{f} * test::TwoPi) / 44100.0);
    });
}

template <typename Function>
void run(benchmark::State& state, std::vector<double> (*arguments)(std::size_t),
         Function function) {
    const std::vector<double> args = arguments(4096);
    for (auto _ : state) {
        for (const double x : args) {
            benchmark::DoNotOptimize(function(x));
        }
    }
    const double calls = static_cast<double>(state.iterations()) * static_cast<double>(args.size());
    state.counters["ns/call"] =
        benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

float ownSinToFloat(double x) {
    return maths::sinToFloat(x);
}
float libmSinToFloat(double x) {
    return static_cast<float>(std::sin(x));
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

BENCHMARK_CAPTURE(run, SinToFloatPhases, test::oscillatorPhases, ownSinToFloat);
BENCHMARK_CAPTURE(run, SinToFloatPhasesLibm, test::oscillatorPhases, libmSinToFloat);
BENCHMARK_CAPTURE(run, SinPhases, test::oscillatorPhases, ownSin);
BENCHMARK_CAPTURE(run, SinPhasesLibm, test::oscillatorPhases, libmSin);
BENCHMARK_CAPTURE(run, CosResonance, audibleResonance, ownCos);
BENCHMARK_CAPTURE(run, CosResonanceLibm, audibleResonance, libmCos);
BENCHMARK_CAPTURE(run, SinFlanger, test::flangerSweep, ownSin);
BENCHMARK_CAPTURE(run, SinFlangerLibm, test::flangerSweep, libmSin);

} // namespace
} // namespace kilosynth
