// Compiled with KILOSYNTH_LIBM_MATHS and kilosynth=kilosynth_libm (see
// CMakeLists.txt): every name below lives in kilosynth_libm.

#include "tests/player/LibmRender.h"

#include "engine/Patch.h"
#include "player/PatchLoader.h"
#include "player/kilosynth.h"
#include "tests/support/PatchFixtures.h"

#include <memory>

namespace kilosynth::test {

namespace {

Render take(const Patch& patch) {
    const auto n = static_cast<std::size_t>(patch.sampleCount());
    return {std::vector<std::int16_t>(patch.sample.begin(), patch.sample.begin() + n),
            std::vector<float>(patch.mix.begin(), patch.mix.begin() + n)};
}

} // namespace

bool renderFile(const std::uint8_t* data, std::size_t size, Render& out) {
    const auto patch = std::make_unique<Patch>();
    if (player::loadPatch(*patch, data, size) != KS_OK) {
        return false;
    }
    patch->render();
    out = take(*patch);
    return true;
}

Render renderHeavyPatch() {
    const auto patch = std::make_unique<Patch>();
    makeHeavyPatch(*patch);
    patch->render();
    return take(*patch);
}

} // namespace kilosynth::test
