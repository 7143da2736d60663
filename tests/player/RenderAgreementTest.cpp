// The player renders every file exactly as the engine behind the editor and
// the command-line tool does: the same 16-bit samples and the same float mix,
// bit for bit.

#include "player/kilosynth.h"
#include "storage/PatchFile.h"
#include "tests/support/Files.h"
#include "tests/support/RandomPatchFile.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <vector>

#ifndef KILOSYNTH_RANDOM_PATCHES
#define KILOSYNTH_RANDOM_PATCHES 3000
#endif

namespace kilosynth {
namespace {

using Bytes = std::vector<std::uint8_t>;

class PlayerAndEngine {
public:
    PlayerAndEngine() : patch_(std::make_unique<Patch>()), synth_(std::make_unique<ks_synth>()) {}

    // Renders the file both ways, as `kilosynth-cli render` does: a new Patch,
    // the file applied, one render.
    ::testing::AssertionResult renderAlike(const Bytes& file) {
        patch_->restoreDefaults();
        if (const ReadResult read = readPatch(*patch_, file); !read) {
            return ::testing::AssertionFailure() << "the full reader refuses it: " << read.error;
        }
        patch_->render();
        if (const int code = ks_load(synth_.get(), file.data(), file.size()); code != KS_OK) {
            return ::testing::AssertionFailure() << "the player refuses it: " << code;
        }
        ks_render(synth_.get());

        const int n = patch_->sampleCount();
        if (ks_sample_count(synth_.get()) != n || ks_rate(synth_.get()) != patch_->rate) {
            return ::testing::AssertionFailure() << "sample count or rate differ";
        }
        const auto count = static_cast<std::size_t>(n);
        const std::int16_t* samples = ks_samples(synth_.get());
        const float* mix = ks_mix(synth_.get());
        for (std::size_t i = 0; i < count; ++i) {
            if (samples[i] != patch_->sample[i]) {
                return ::testing::AssertionFailure() << "sample " << i << ": player " << samples[i]
                                                     << ", engine " << patch_->sample[i];
            }
        }
        if (std::memcmp(mix, patch_->mix.data(), count * sizeof(float)) != 0) {
            return ::testing::AssertionFailure() << "the float mix differs";
        }
        return ::testing::AssertionSuccess();
    }

private:
    std::unique_ptr<Patch> patch_;
    std::unique_ptr<ks_synth> synth_;
};

TEST(RenderAgreement, EveryExample) {
    PlayerAndEngine both;
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KILOSYNTH_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".trq") {
            EXPECT_TRUE(both.renderAlike(test::readBytes(entry.path()))) << entry.path();
            ++examples;
        }
    }
    EXPECT_GE(examples, 8);
}

// The full count in the optimised build; the sanitizer build renders fewer
// (KILOSYNTH_RANDOM_PATCHES).
TEST(RenderAgreement, RandomValidFiles) {
    PlayerAndEngine both;
    const int count = KILOSYNTH_RANDOM_PATCHES;
    ::testing::Test::RecordProperty("random_patches", count);
    std::cout << "rendering " << count << " random patch files both ways\n";
    for (int seed = 0; seed < count; ++seed) {
        ASSERT_TRUE(both.renderAlike(test::randomPatchFile(std::uint64_t(seed))))
            << "random patch file of seed " << seed;
    }
}

} // namespace
} // namespace kilosynth
