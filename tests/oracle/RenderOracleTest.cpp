// Every case of the render oracle rendered again: the settings, samples, mix
// and generator buffers after every render must have the recorded digests.
// The table is written by write_render_oracle, by hand only (see
// WriteRenderOracle.cpp): a failure here is a change of the render's output.

#include "tests/oracle/RenderOracle.h"

#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>
#include <string>

namespace kilosynth {
namespace {

using test::CaseRenderer;
using test::OracleLine;
using test::RenderDigests;

// All cases in the optimised build; the sanitizer build renders the first
// few hundred random files and a tenth of the edit sequences (CMakeLists.txt).
#ifdef KILOSYNTH_ORACLE_RANDOM_FILES
constexpr int RandomFilesRendered = KILOSYNTH_ORACLE_RANDOM_FILES;
constexpr int EditSequencesRendered = KILOSYNTH_ORACLE_EDIT_SEQUENCES;
#else
constexpr int RandomFilesRendered = test::RandomFileCases;
constexpr int EditSequencesRendered = test::EditSequenceCases;
#endif
static_assert(RandomFilesRendered <= test::RandomFileCases &&
              EditSequencesRendered <= test::EditSequenceCases);

// The generated cases run in shards, so that the suite spreads them over
// the cores.
constexpr int Shards = 10;

const std::map<std::string, OracleLine>& table() {
    static const std::map<std::string, OracleLine> lines =
        test::readOracleTable(KILOSYNTH_RENDER_ORACLE);
    return lines;
}

// Says what differs: the case itself (its settings: a fixture, the random
// files or the edits changed, not the render), or which of the outputs.
::testing::AssertionResult asRecorded(const std::string& name, const RenderDigests& rendered) {
    const auto line = table().find(name);
    if (line == table().end()) {
        return ::testing::AssertionFailure() << name << " is not in the render oracle";
    }
    const RenderDigests& recorded = line->second.digests;
    if (rendered == recorded) {
        return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure() << name << ":";
    if (rendered.settings != recorded.settings) {
        return failure << " the settings before a render differ from the recorded ones: the "
                          "case itself changed, not the render";
    }
    for (const auto& [part, now, then] :
         {std::tuple("samples", rendered.samples, recorded.samples),
          std::tuple("mix", rendered.mix, recorded.mix),
          std::tuple("generator buffers", rendered.generators, recorded.generators)}) {
        if (now != then) {
            failure << " the " << part << " differ (" << now << " instead of " << then << ")";
        }
    }
    return failure;
}

TEST(RenderOracle, StartupAndHeavyPatches) {
    CaseRenderer renderer;
    EXPECT_TRUE(asRecorded("start-up", renderer.startup()));
    EXPECT_TRUE(asRecorded("heavy", renderer.heavy()));
}

// From the bytes the table keeps, whatever the files are now.
TEST(RenderOracle, ExamplesAndPresets) {
    CaseRenderer renderer;
    bool example = false;
    bool preset = false;
    for (const auto& [name, line] : table()) {
        if (!line.file.empty()) {
            EXPECT_TRUE(asRecorded(name, renderer.file(line.file)));
            example = example || name.starts_with("example/");
            preset = preset || name.starts_with("preset/");
        }
    }
    EXPECT_TRUE(example && preset) << "the table has lost its examples or presets";
}

// The cases the writer makes and nothing else: a line of a case that is no
// longer rendered would pass unchecked.
TEST(RenderOracle, HoldsTheGeneratedCasesAndNoOthers) {
    std::set<std::string> generated = {"start-up", "heavy"};
    for (const auto& [kind, count] :
         {std::pair("random", test::RandomFileCases), std::pair("edits", test::EditSequenceCases),
          std::pair("heavy-edits", test::HeavyEditSequenceCases),
          std::pair("start-up-edits", test::StartupEditSequenceCases)}) {
        for (int k = 0; k < count; ++k) {
            generated.insert(std::string(kind) + '/' + std::to_string(k));
        }
    }
    for (const std::string& name : generated) {
        EXPECT_TRUE(table().contains(name)) << "no line for " << name;
    }
    for (const auto& [name, line] : table()) {
        const bool fromFile =
            !line.file.empty() && (name.starts_with("example/") || name.starts_with("preset/"));
        EXPECT_TRUE(fromFile || (line.file.empty() && generated.contains(name)))
            << "a line of no case: " << name;
    }
}

// One shard of `count` cases: [shard * count / Shards, (shard + 1) * count / Shards).
// When the render has changed, most cases differ: the first few are shown.
template <class Render>
void checkShard(const std::string& kind, int count, int shard, Render render) {
    const int first = shard * count / Shards;
    const int end = (shard + 1) * count / Shards;
    CaseRenderer renderer;
    int differing = 0;
    for (int k = first; k < end; ++k) {
        const auto result = asRecorded(kind + '/' + std::to_string(k), render(renderer, k));
        if (!result && ++differing <= 5) {
            ADD_FAILURE() << result.message();
        }
    }
    EXPECT_EQ(differing, 0) << "of the " << end - first << " cases from " << kind << '/' << first
                            << " on differ from the recorded render";
}

class RandomFiles : public ::testing::TestWithParam<int> {};

TEST_P(RandomFiles, RenderAsRecorded) {
    if (GetParam() == 0) {
        ::testing::Test::RecordProperty("random_files", RandomFilesRendered);
        std::cout << "random patch files in this build: " << RandomFilesRendered << "\n";
    }
    checkShard("random", RandomFilesRendered, GetParam(),
               [](CaseRenderer& renderer, int k) { return renderer.randomFile(k); });
}

class EditSequences : public ::testing::TestWithParam<int> {};

TEST_P(EditSequences, RenderAsRecorded) {
    if (GetParam() == 0) {
        ::testing::Test::RecordProperty("edit_sequences", EditSequencesRendered);
        std::cout << "edit sequences from random files in this build: " << EditSequencesRendered
                  << "\n";
    }
    checkShard("edits", EditSequencesRendered, GetParam(),
               [](CaseRenderer& renderer, int k) { return renderer.editSequence(k); });
}

INSTANTIATE_TEST_SUITE_P(Shard, RandomFiles, ::testing::Range(0, Shards));
INSTANTIATE_TEST_SUITE_P(Shard, EditSequences, ::testing::Range(0, Shards));

TEST(RenderOracle, EditSequencesFromTheHeavyAndStartupPatches) {
    CaseRenderer renderer;
    for (int k = 0; k < test::HeavyEditSequenceCases; ++k) {
        EXPECT_TRUE(asRecorded("heavy-edits/" + std::to_string(k), renderer.heavyEditSequence(k)));
    }
    for (int k = 0; k < test::StartupEditSequenceCases; ++k) {
        EXPECT_TRUE(
            asRecorded("start-up-edits/" + std::to_string(k), renderer.startupEditSequence(k)));
    }
}

} // namespace
} // namespace kilosynth
