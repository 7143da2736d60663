#include "player/kilosynth.h"
#include "storage/PatchFile.h"
#include "tests/support/CaseName.h"
#include "tests/support/Files.h"
#include "tests/support/PatchState.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace kilosynth {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path ExamplesDir = KILOSYNTH_EXAMPLES_DIR;

Bytes example(const char* name) {
    return test::readBytes(ExamplesDir / (std::string(name) + ".trq"));
}

// A zeroed state on the heap (3 MB is too much for a test's stack), as a
// static ks_synth starts out.
std::unique_ptr<ks_synth> newSynth() {
    return std::make_unique<ks_synth>();
}

// What the state offers after a render: the sample and the mix as copies.
struct Rendered {
    std::vector<std::int16_t> samples;
    std::vector<float> mix;
    float rate = 0.0f;

    bool operator==(const Rendered& other) const {
        // The mix compared bit for bit: NaN never reaches it, but -0 may.
        return samples == other.samples && rate == other.rate && mix.size() == other.mix.size() &&
               std::memcmp(mix.data(), other.mix.data(), mix.size() * sizeof(float)) == 0;
    }
};

Rendered renderedBy(const ks_synth& synth) {
    const int n = ks_sample_count(&synth);
    const std::int16_t* samples = ks_samples(&synth);
    const float* mix = ks_mix(&synth);
    return {{samples, samples + n}, {mix, mix + n}, ks_rate(&synth)};
}

Rendered loadAndRender(ks_synth& synth, const Bytes& file) {
    EXPECT_EQ(ks_load(&synth, file.data(), file.size()), KS_OK);
    EXPECT_EQ(ks_render(&synth), KS_OK);
    return renderedBy(synth);
}

TEST(PlayerApi, RendersAnExampleAsTheEngineDoes) {
    const Bytes file = example("bass");
    const auto synth = newSynth();
    const Rendered rendered = loadAndRender(*synth, file);

    const auto patch = std::make_unique<Patch>();
    ASSERT_TRUE(readPatch(*patch, file));
    patch->render();
    const auto n = static_cast<std::size_t>(patch->sampleCount());
    ASSERT_EQ(n, 16u * 1024u);
    EXPECT_EQ(ks_sample_count(synth.get()), patch->sampleCount());
    EXPECT_EQ(ks_rate(synth.get()), 44100.0f);
    EXPECT_EQ(rendered.samples,
              std::vector<std::int16_t>(patch->sample.begin(), patch->sample.begin() + long(n)));
    EXPECT_EQ(std::memcmp(rendered.mix.data(), patch->mix.data(), n * sizeof(float)), 0);
    EXPECT_NE(rendered.samples, std::vector<std::int16_t>(n, 0)) << "the bass is not silent";
}

TEST(PlayerApi, NothingIsThereBeforeALoad) {
    const auto synth = newSynth();
    EXPECT_EQ(ks_render(synth.get()), KS_ERROR_NO_PATCH);
    EXPECT_EQ(ks_samples(synth.get()), nullptr);
    EXPECT_EQ(ks_mix(synth.get()), nullptr);
    EXPECT_EQ(ks_sample_count(synth.get()), 0);
    EXPECT_EQ(ks_rate(synth.get()), 0.0f);
}

TEST(PlayerApi, NullStateIsAnArgumentError) {
    const Bytes file = example("kick");
    EXPECT_EQ(ks_load(nullptr, file.data(), file.size()), KS_ERROR_ARGUMENT);
    EXPECT_EQ(ks_render(nullptr), KS_ERROR_ARGUMENT);
    EXPECT_EQ(ks_samples(nullptr), nullptr);
    EXPECT_EQ(ks_mix(nullptr), nullptr);
    EXPECT_EQ(ks_sample_count(nullptr), 0);
    EXPECT_EQ(ks_rate(nullptr), 0.0f);
}

// A load replaces the whole Patch: what an earlier file switched on and set
// leaves no trace, so the samples depend on the file alone.
TEST(PlayerApi, ALoadForgetsThePreviousPatch) {
    const Bytes kick = example("kick");
    const auto fresh = newSynth();
    const Rendered expected = loadAndRender(*fresh, kick);

    const auto reused = newSynth();
    loadAndRender(*reused, example("pad"));
    EXPECT_EQ(loadAndRender(*reused, kick), expected);
}

TEST(PlayerApi, BytesAfterTheLastSectionAreIgnored) {
    const Bytes kick = example("kick");
    const auto synth = newSynth();
    const Rendered expected = loadAndRender(*synth, kick);
    Bytes longer = kick;
    longer.insert(longer.end(), {0xFF, 0x00, 0x26});
    EXPECT_EQ(loadAndRender(*synth, longer), expected);
}

struct RefusalCase {
    const char* name;
    Bytes file;
    bool nullData;
    int expected;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

Bytes withHeader(std::uint8_t lengthByte, std::uint8_t rateCode) {
    return {0x26, 0x00, 0x00, lengthByte, rateCode, 0x00, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x00};
}

Bytes cut(Bytes file, std::size_t size) {
    file.resize(size);
    return file;
}

const std::vector<RefusalCase> RefusalCases = {
    {"NullDataWithASize", {}, true, KS_ERROR_ARGUMENT},
    {"Empty", {}, false, KS_ERROR_NO_HEADER},
    {"FiveBytes", cut(withHeader(38, 3), 5), false, KS_ERROR_NO_HEADER},
    {"Length39", withHeader(39, 3), false, KS_ERROR_LENGTH},
    {"Length127WithSequencer", withHeader(0xFF, 3), false, KS_ERROR_LENGTH},
    {"RateCode4", withHeader(38, 4), false, KS_ERROR_RATE},
    {"RateCode255", withHeader(38, 255), false, KS_ERROR_RATE},
    {"MasterRecordCut", cut(withHeader(38, 3), 11), false, KS_ERROR_TRUNCATED},
    {"SequencerAnnouncedNotThere", withHeader(0xA6, 3), false, KS_ERROR_TRUNCATED},
    {"ExampleCutByOne", cut(example("zap"), 53), false, KS_ERROR_TRUNCATED},
};

class PlayerRefusal : public ::testing::TestWithParam<RefusalCase> {};

// A refused file returns its code and leaves every byte of the state as it
// was: a state holding a rendered patch, and a state that never held one.
TEST_P(PlayerRefusal, ReturnsItsCodeAndLeavesTheStateUntouched) {
    const RefusalCase& c = GetParam();
    const void* data = c.nullData ? nullptr : c.file.data();
    const std::size_t size = c.nullData ? 3 : c.file.size();

    const auto synth = newSynth();
    loadAndRender(*synth, example("snare"));
    const auto before = std::make_unique<ks_synth>(*synth);
    EXPECT_EQ(ks_load(synth.get(), data, size), c.expected);
    EXPECT_EQ(std::memcmp(synth.get(), before.get(), sizeof(ks_synth)), 0);

    const auto empty = newSynth();
    EXPECT_EQ(ks_load(empty.get(), data, size), c.expected);
    EXPECT_EQ(ks_render(empty.get()), KS_ERROR_NO_PATCH);
}

INSTANTIATE_TEST_SUITE_P(Codes, PlayerRefusal, ::testing::ValuesIn(RefusalCases), test::CaseName{});

// Each state is a Patch of its own, its noise included: two renders on two
// threads at once give what they give one after the other.
TEST(PlayerApi, TwoStatesRenderOnTwoThreadsAtOnce) {
    const Bytes first = example("snare"); // noise
    const Bytes second = example("hat");  // noise too
    Rendered expectedFirst;
    Rendered expectedSecond;
    {
        const auto synth = newSynth();
        expectedFirst = loadAndRender(*synth, first);
        expectedSecond = loadAndRender(*synth, second);
    }

    const auto a = newSynth();
    const auto b = newSynth();
    Rendered gotFirst;
    Rendered gotSecond;
    for (int round = 0; round < 20; ++round) {
        std::thread one([&] { gotFirst = loadAndRender(*a, first); });
        std::thread two([&] { gotSecond = loadAndRender(*b, second); });
        one.join();
        two.join();
        ASSERT_EQ(gotFirst, expectedFirst) << "round " << round;
        ASSERT_EQ(gotSecond, expectedSecond) << "round " << round;
    }
}

} // namespace
} // namespace kilosynth
