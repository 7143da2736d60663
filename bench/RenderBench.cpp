#include "editor/StartupPatch.h"
#include "engine/Patch.h"
#include "tests/support/PatchFixtures.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace kilosynth {
namespace {

void renderPatch(benchmark::State& state, void (*make)(Patch&)) {
    const auto patchOwner = std::make_unique<Patch>();
    Patch& patch = *patchOwner;
    make(patch);
    patch.render();
    for (auto _ : state) {
        patch.render();
        benchmark::DoNotOptimize(patch.sample.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * patch.sampleCount());
    state.counters["ns/sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * patch.sampleCount(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RenderStartupPatch(benchmark::State& state) {
    renderPatch(state, makeStartupPatch);
}
void BM_RenderHeavyPatch(benchmark::State& state) {
    renderPatch(state, test::makeHeavyPatch);
}

// This file is built three times (see CMakeLists.txt): as it is, with the C
// library's maths ("Libm" suffix) and optimised for size ("SizeBuild").
#if defined(KILOSYNTH_LIBM_MATHS)
constexpr const char* Variant = "Libm";
#elif defined(KILOSYNTH_BENCH_SIZE_BUILD)
constexpr const char* Variant = "SizeBuild";
#else
constexpr const char* Variant = "";
#endif

BENCHMARK(BM_RenderStartupPatch)
    ->Name(std::string("BM_RenderStartupPatch") + Variant)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderHeavyPatch)
    ->Name(std::string("BM_RenderHeavyPatch") + Variant)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace kilosynth
