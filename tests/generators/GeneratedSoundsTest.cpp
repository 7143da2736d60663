// Every category over many seeds: a valid, storable file that renders
// audibly, and the same file for the same seed.

#include "generators/SoundGenerator.h"
#include "storage/PatchFile.h"
#include "tests/generators/CategoryTestName.h"
#include "tests/support/PatchFixtures.h"
#include "tests/support/PatchState.h"
#include "tests/support/SampleLevels.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kilosynth {
namespace {

// The full measurement in the optimised build; the sanitizer build runs
// about ten times slower and checks a smaller share of the same seeds.
#ifdef KILOSYNTH_SANITIZED_BUILD
constexpr int SeedsPerCategory = 100;
#else
constexpr int SeedsPerCategory = 1000;
#endif

// Seeds spread over the whole 32-bit range, as seeds from the clock are.
std::uint32_t spreadSeed(int k) {
    return static_cast<std::uint32_t>(k) * 2654435761u;
}

} // namespace

namespace {

class EveryCategory : public ::testing::TestWithParam<SoundCategory> {};

// Measured over SeedsPerCategory seeds: each result is a file of at most 184
// bytes that loads back as the same Patch (so it renders the same), stays
// finite through the master chain, and is audible without much clipping: the
// loudest 0.1 s above 1 % of full scale, at most 10 % of the samples clipped.
TEST_P(EveryCategory, MakesValidAudibleStorablePatches) {
    const SoundCategory category = GetParam();
    const auto generatedOwner = std::make_unique<Patch>();
    const auto loadedOwner = std::make_unique<Patch>();
    Patch& generated = *generatedOwner;
    Patch& loaded = *loadedOwner;
    std::vector<double> rms;
    double maxClipped = 0.0;
    for (int k = 0; k < SeedsPerCategory; ++k) {
        const std::uint32_t seed = spreadSeed(k);
        const GeneratedSound sound = generatePatch(category, seed, generated);
        SCOPED_TRACE(sound.label());
        ASSERT_EQ(sound, (GeneratedSound{category, seed}));

        const std::vector<std::uint8_t> bytes = encodePatch(generated);
        ASSERT_LE(bytes.size(), 184u);
        ASSERT_TRUE(unstorableFields(generated).empty());
        loaded.restoreDefaults();
        const ReadResult read = readPatch(loaded, bytes);
        ASSERT_TRUE(read.ok) << read.error;
        ASSERT_EQ(test::patchState(loaded), test::patchState(generated));

        generated.render();
        const test::SampleLevels levels = test::measureLevels(generated);
        // Without a sample at full scale nothing can have been NaN or infinite.
        if (levels.clippedShare > 0.0) {
            ASSERT_TRUE(test::rendersFinite(generated));
        }
        EXPECT_GT(levels.loudestRms, 0.01);
        EXPECT_LE(levels.clippedShare, 0.10);
        rms.push_back(levels.loudestRms);
        maxClipped = std::max(maxClipped, levels.clippedShare);
    }
    std::sort(rms.begin(), rms.end());
    std::printf("%-10s %d seeds: loudest 0.1 s RMS min %.4f median %.4f; clipped at most %.2f %%\n",
                std::string(categoryName(category)).c_str(), SeedsPerCategory, rms.front(),
                rms[rms.size() / 2], 100.0 * maxClipped);
}

// A seed that makes the same Patch each time would hide a generator that
// ignores it: nearby seeds give different files.
TEST_P(EveryCategory, DifferentSeedsGiveDifferentPatches) {
    const auto patchOwner = std::make_unique<Patch>();
    // Kept as strings: GCC 12 at -O3 warns falsely about memcmp in the
    // ordering of byte vectors.
    std::set<std::string> files;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        generatePatch(GetParam(), seed, *patchOwner);
        const std::vector<std::uint8_t> file = encodePatch(*patchOwner);
        files.emplace(file.begin(), file.end());
    }
    EXPECT_GE(files.size(), 18u);
}

// The generator starts from the defaults: what the Patch held before leaves
// no trace, in the file or in the fields the file does not carry.
TEST_P(EveryCategory, StartsFromTheDefaults) {
    const auto freshOwner = std::make_unique<Patch>();
    const auto usedOwner = std::make_unique<Patch>();
    test::makeHeavyPatch(*usedOwner);
    usedOwner->render();
    for (const std::uint32_t seed : {7u, 123456789u}) {
        generatePatch(GetParam(), seed, *freshOwner);
        generatePatch(GetParam(), seed, *usedOwner);
        EXPECT_EQ(test::patchState(*usedOwner), test::patchState(*freshOwner));
        freshOwner->render();
        usedOwner->render();
        EXPECT_EQ(usedOwner->sample, freshOwner->sample);
    }
}

// Every source is rendered before what it modulates, so the editor's next
// render (after any edit) sounds the same as the first.
TEST_P(EveryCategory, RendersTheSameSamplesEveryTime) {
    const auto patchOwner = std::make_unique<Patch>();
    Patch& patch = *patchOwner;
    for (int k = 0; k < 20; ++k) {
        generatePatch(GetParam(), spreadSeed(k), patch);
        patch.render();
        const auto first = patch.sample;
        patch.render();
        ASSERT_EQ(patch.sample, first) << "seed " << spreadSeed(k);
    }
}

INSTANTIATE_TEST_SUITE_P(Generators, EveryCategory, ::testing::ValuesIn(allSoundCategories()),
                         test::CategoryTestName{});

} // namespace
} // namespace kilosynth
