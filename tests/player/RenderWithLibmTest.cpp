// The engine's own maths render what the C library's maths rendered: on the
// GNU C library, whose sin, cos and pow are nearly always correctly rounded,
// every example, the heavy Patch and thousands of random patch files give the
// same 16-bit samples and the same float mix, bit for bit, with either. A
// difference names the file: then find whose result was correctly rounded
// (maths_verification_tests checks ours against MPFR).

#include "engine/Patch.h"
#include "player/PatchLoader.h"
#include "player/kilosynth.h"
#include "tests/player/LibmRender.h"
#include "tests/support/Files.h"
#include "tests/support/PatchFixtures.h"
#include "tests/support/RandomPatchFile.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#ifndef KILOSYNTH_RANDOM_PATCHES
#define KILOSYNTH_RANDOM_PATCHES 3000
#endif

namespace kilosynth {
namespace {

using LibmRender = kilosynth_libm::test::Render;

::testing::AssertionResult sameRender(const Patch& own, const LibmRender& libm) {
    const auto n = static_cast<std::size_t>(own.sampleCount());
    if (libm.samples.size() != n) {
        return ::testing::AssertionFailure() << "sample counts differ";
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (own.sample[i] != libm.samples[i]) {
            return ::testing::AssertionFailure()
                   << "sample " << i << ": own maths " << own.sample[i] << ", C library "
                   << libm.samples[i];
        }
    }
    // An empty vector's data() may be null, which memcmp must not see.
    if (n > 0 && std::memcmp(own.mix.data(), libm.mix.data(), n * sizeof(float)) != 0) {
        return ::testing::AssertionFailure() << "the float mix differs";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameRender(const std::vector<std::uint8_t>& file) {
    const auto own = std::make_unique<Patch>();
    const int code = player::loadPatch(*own, file.data(), file.size());
    LibmRender libm;
    if (kilosynth_libm::test::renderFile(file.data(), file.size(), libm) != (code == KS_OK)) {
        return ::testing::AssertionFailure() << "the two readers disagree";
    }
    if (code != KS_OK) {
        return ::testing::AssertionFailure() << "the reader refuses the file: " << code;
    }
    own->render();
    return sameRender(*own, libm);
}

TEST(OwnMathsAgainstTheCLibrary, EveryExample) {
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KILOSYNTH_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".trq") {
            EXPECT_TRUE(sameRender(test::readBytes(entry.path()))) << entry.path();
            ++examples;
        }
    }
    EXPECT_GE(examples, 8);
}

TEST(OwnMathsAgainstTheCLibrary, HeavyPatch) {
    const auto own = std::make_unique<Patch>();
    test::makeHeavyPatch(*own);
    own->render();
    EXPECT_TRUE(sameRender(*own, kilosynth_libm::test::renderHeavyPatch()));
}

// The full count in the optimised build; the sanitizer build renders fewer
// (KILOSYNTH_RANDOM_PATCHES).
TEST(OwnMathsAgainstTheCLibrary, RandomValidFiles) {
    const int count = KILOSYNTH_RANDOM_PATCHES;
    ::testing::Test::RecordProperty("random_patches", count);
    std::cout << "rendering " << count << " random patch files with both maths\n";
    int differing = 0;
    for (int seed = 0; seed < count; ++seed) {
        const auto result = sameRender(test::randomPatchFile(std::uint64_t(seed)));
        EXPECT_TRUE(result) << "random patch file of seed " << seed;
        differing += result ? 0 : 1;
    }
    std::cout << differing << " of " << count << " render differently\n";
}

} // namespace
} // namespace kilosynth
