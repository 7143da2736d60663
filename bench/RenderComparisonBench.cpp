// The render as it is now against the frozen copy under bench/baseline/, in
// one run: the start-up Patch, the heavy Patch and every example, each
// rendered by both ("BM_Render/heavy/baseline", "BM_Render/heavy/current").
// Before it is timed, each pair must agree on every sample and mix value: a
// faster render is only faster.

#include "bench/RenderEngine.h"
#include "tests/support/Files.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace kilosynth::bench {
std::unique_ptr<renderbench::RenderEngine> makeRenderEngine();
} // namespace kilosynth::bench

namespace kilosynth_baseline::bench {
std::unique_ptr<renderbench::RenderEngine> makeRenderEngine();
} // namespace kilosynth_baseline::bench

namespace {

using renderbench::RenderEngine;

// A Patch to render: the start-up or heavy Patch, or a patch file's bytes.
struct PatchSource {
    enum class Kind { Startup, Heavy, File };
    std::string name;
    Kind kind = Kind::File;
    std::vector<std::uint8_t> bytes;
};

bool setUp(RenderEngine& engine, const PatchSource& source) {
    switch (source.kind) {
    case PatchSource::Kind::Startup:
        engine.makeStartupPatch();
        return true;
    case PatchSource::Kind::Heavy:
        engine.makeHeavyPatch();
        return true;
    case PatchSource::Kind::File:
        break;
    }
    return engine.loadPatchFile(source.bytes);
}

template <class Value> bool sameBits(std::span<const Value> a, std::span<const Value> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

void BM_Render(benchmark::State& state, bool baseline, const PatchSource& source) {
    const auto timed = baseline ? kilosynth_baseline::bench::makeRenderEngine()
                                : kilosynth::bench::makeRenderEngine();
    const auto other = baseline ? kilosynth::bench::makeRenderEngine()
                                : kilosynth_baseline::bench::makeRenderEngine();
    if (!setUp(*timed, source) || !setUp(*other, source)) {
        state.SkipWithError("the patch file is refused");
        return;
    }
    timed->render();
    other->render();
    if (!sameBits(timed->samples(), other->samples()) || !sameBits(timed->mix(), other->mix())) {
        state.SkipWithError("the baseline and the current render differ");
        return;
    }
    for (auto _ : state) {
        timed->render();
        benchmark::ClobberMemory();
    }
    const auto samples = static_cast<double>(timed->samples().size());
    state.counters["ns/sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * samples,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::vector<PatchSource> patchSources() {
    std::vector<PatchSource> sources = {{"start-up", PatchSource::Kind::Startup, {}},
                                        {"heavy", PatchSource::Kind::Heavy, {}}};
    std::vector<std::filesystem::path> examples;
    for (const auto& entry : std::filesystem::directory_iterator(KILOSYNTH_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".trq") {
            examples.push_back(entry.path());
        }
    }
    std::sort(examples.begin(), examples.end());
    for (const auto& path : examples) {
        sources.push_back(
            {path.stem().string(), PatchSource::Kind::File, kilosynth::test::readBytes(path)});
    }
    return sources;
}

const bool registered = [] {
    for (const PatchSource& source : patchSources()) {
        for (const bool baseline : {true, false}) {
            const std::string name =
                "BM_Render/" + source.name + (baseline ? "/baseline" : "/current");
            benchmark::RegisterBenchmark(name.c_str(), BM_Render, baseline, source)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
    return true;
}();

} // namespace
