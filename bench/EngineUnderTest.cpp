// The engine behind renderbench::RenderEngine. Built twice: against engine/
// as it is, and against the frozen copy under bench/baseline/ with the
// namespace renamed (see CMakeLists.txt), so each build names its own
// makeRenderEngine.

#include "bench/RenderEngine.h"
#include "editor/StartupPatch.h"
#include "engine/Patch.h"
#include "player/PatchLoader.h"
#include "player/kilosynth.h"
#include "tests/support/PatchFixtures.h"

namespace kilosynth::bench {

namespace {

class EngineUnderTest final : public renderbench::RenderEngine {
public:
    void makeStartupPatch() override { kilosynth::makeStartupPatch(*patch_); }
    void makeHeavyPatch() override { test::makeHeavyPatch(*patch_); }
    bool loadPatchFile(std::span<const std::uint8_t> bytes) override {
        patch_->restoreDefaults();
        return player::loadPatch(*patch_, bytes.data(), bytes.size()) == KS_OK;
    }

    void render() override { patch_->render(); }
    std::span<const std::int16_t> samples() const override {
        return std::span(patch_->sample).first(static_cast<std::size_t>(patch_->sampleCount()));
    }
    std::span<const float> mix() const override {
        return std::span(patch_->mix).first(static_cast<std::size_t>(patch_->sampleCount()));
    }

private:
    std::unique_ptr<Patch> patch_ = std::make_unique<Patch>();
};

} // namespace

std::unique_ptr<renderbench::RenderEngine> makeRenderEngine() {
    return std::make_unique<EngineUnderTest>();
}

} // namespace kilosynth::bench
