// The render after one edit of the heavy Patch, as the editor runs it: an
// IncrementalRenderer redoes what the edit changed. Each iteration flips the
// field between two values and renders, so every one is a real edit. Set
// them beside BM_Render/heavy/baseline of the same run.

#include "engine/IncrementalRenderer.h"
#include "engine/Patch.h"
#include "tests/support/PatchFixtures.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace kilosynth {
namespace {

template <class Edit> void editLatency(benchmark::State& state, Edit edit) {
    const auto patch = std::make_unique<Patch>();
    const auto renderer = std::make_unique<IncrementalRenderer>();
    test::makeHeavyPatch(*patch);
    renderer->render(*patch);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        edit(*patch, flip);
        renderer->render(*patch);
        benchmark::ClobberMemory();
    }
}

void BM_EditHeavy_MasterVolume(benchmark::State& state) {
    editLatency(state, [](Patch& patch, bool flip) { patch.volume = flip ? 100 : 127; });
}
// The first stage of the chain: the whole chain runs again.
void BM_EditHeavy_MasterLimit(benchmark::State& state) {
    editLatency(state, [](Patch& patch, bool flip) { patch.limit = flip ? 60 : 40; });
}
void BM_EditHeavy_OscillatorFrequency(benchmark::State& state) {
    editLatency(state, [](Patch& patch, bool flip) {
        patch.oscillators[4].frequency = flip ? 300.0f : 275.0f;
    });
}
void BM_EditHeavy_EnvelopeAttack(benchmark::State& state) {
    editLatency(state, [](Patch& patch, bool flip) { patch.envelopes[6].attack = flip ? 30 : 8; });
}

BENCHMARK(BM_EditHeavy_MasterVolume)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EditHeavy_MasterLimit)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EditHeavy_OscillatorFrequency)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EditHeavy_EnvelopeAttack)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace kilosynth
