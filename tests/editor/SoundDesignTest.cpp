// The model's sound design: generated, randomized and mutated sounds, the
// locks Mutate keeps, built-in presets, the preview's rate and auditioning
// the sample transposed.

#include "editor/EditorModel.h"
#include "generators/SoundGenerator.h"
#include "storage/PatchFile.h"
#include "tests/editor/ModelHarness.h"
#include "tests/support/PatchState.h"

#include <memory>
#include <string>
#include <vector>

namespace kilosynth {
namespace {

using Events = std::vector<std::string>;
using test::ModelTest;

constexpr FieldAddress Frequency1{FieldId::Frequency, 0};
constexpr FieldAddress Flags1{FieldId::OscillatorFlags, 0};

std::vector<std::uint32_t> generatedState(SoundCategory category, std::uint32_t seed) {
    const auto patch = std::make_unique<Patch>();
    generatePatch(category, seed, *patch);
    return test::patchState(*patch);
}

// ------------------------------------------------------------ generators

TEST_F(ModelTest, GenerateMakesTheSoundOfTheSeedAsOneEditAndPlaysIt) {
    listener.take();
    const GeneratedSound sound = model.generate(SoundCategory::Snare, 21);

    EXPECT_EQ(sound, (GeneratedSound{SoundCategory::Snare, 21}));
    EXPECT_EQ(test::patchState(model.patch()), generatedState(SoundCategory::Snare, 21));
    EXPECT_EQ(listener.take(),
              (Events{"changed whole", "history", "rendered both", "played", "generated"}));
    EXPECT_EQ(model.undoCount(), 1u);
    EXPECT_EQ(model.undoLabel(), "Snare #21");
    EXPECT_EQ(model.lastGenerated(), "Snare #21");
    EXPECT_TRUE(model.hasUnsavedChanges());
}

TEST_F(ModelTest, RandomizeMakesTheSeedsCategory) {
    const GeneratedSound sound = model.randomize(99);
    EXPECT_EQ(sound.category, randomCategory(99));
    EXPECT_EQ(test::patchState(model.patch()), generatedState(randomCategory(99), 99));
    EXPECT_EQ(model.lastGenerated(), sound.label());
}

TEST_F(ModelTest, WithoutAutoPlayAGeneratedSoundIsRenderedButNotPlayed) {
    model.setAutoPlay(false);
    const int renders = model.renderCount();
    model.generate(SoundCategory::Pad, 1);
    model.mutate(1, 50);
    EXPECT_EQ(player.plays, 0);
    EXPECT_EQ(model.renderCount(), renders + 2);
}

TEST_F(ModelTest, TheLastGeneratedSoundNamesEachMutateSince) {
    EXPECT_EQ(model.lastGenerated(), "");
    model.mutate(3, 10);
    EXPECT_EQ(model.lastGenerated(), "Mutate #3 at 10 %");
    model.generate(SoundCategory::Kick, 1234);
    model.mutate(77, 25);
    model.mutate(78, 250); // beyond full strength: full strength
    EXPECT_EQ(model.lastGenerated(), "Kick #1234, Mutate #77 at 25 %, Mutate #78 at 100 %");
    EXPECT_EQ(model.undoLabel(), "Mutate #78 at 100 %");
    // Undo takes the sound back; what was generated last stays named.
    model.undo();
    EXPECT_EQ(model.lastGenerated(), "Kick #1234, Mutate #77 at 25 %, Mutate #78 at 100 %");
}

// ----------------------------------------------------------------- locks

TEST_F(ModelTest, LocksAreToldOnlyWhenTheyChange) {
    listener.take();
    model.setLocked(Frequency1, true);
    model.setLocked(Frequency1, true);
    model.setLocked(Flags1, true, Oscillator::Invert);
    EXPECT_EQ(listener.take(), (Events{"locks", "locks"}));
    EXPECT_TRUE(model.isLocked(Frequency1));
    EXPECT_TRUE(model.isLocked(Flags1, Oscillator::Invert));
    EXPECT_FALSE(model.isLocked(Flags1, Oscillator::WaveTypeMask));
    EXPECT_FALSE(model.isLocked({FieldId::Frequency, 1}));

    model.setLocked(Flags1, false, Oscillator::WaveTypeMask);
    EXPECT_EQ(listener.take(), Events{});
    model.setLocked(Frequency1, false);
    EXPECT_EQ(listener.take(), Events{"locks"});
    EXPECT_FALSE(model.isLocked(Frequency1));
}

TEST_F(ModelTest, MutateKeepsWhatIsLockedAndChangesTheRest) {
    model.generate(SoundCategory::Lead, 4);
    model.setLocked(Frequency1, true);
    model.setLocked(Flags1, true);
    model.setLocked({FieldId::Amplitude, 0}, true);
    const auto before = test::patchState(model.patch());
    const double frequency = model.value(Frequency1);
    const double flags = model.value(Flags1);
    const double amplitude = model.value({FieldId::Amplitude, 0});
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        model.mutate(seed, 100);
        EXPECT_EQ(model.value(Frequency1), frequency);
        EXPECT_EQ(model.value(Flags1), flags);
        EXPECT_EQ(model.value({FieldId::Amplitude, 0}), amplitude);
    }
    EXPECT_NE(test::patchState(model.patch()), before);
}

// --------------------------------------------------------------- presets

std::vector<std::uint8_t> presetBytes() {
    const auto patch = std::make_unique<Patch>();
    generatePatch(SoundCategory::Clap, 5, *patch);
    return encodePatch(*patch);
}

TEST_F(ModelTest, APresetLoadsLikeAFileButBelongsToNoFile) {
    const auto bytes = presetBytes();
    model.pressStepKey({StepKey::Action::CursorDown, 0});
    listener.take();

    ASSERT_TRUE(model.loadPreset("Clap: Dry", bytes).ok());

    EXPECT_EQ(encodePatch(model.patch()), bytes);
    EXPECT_EQ(listener.take(),
              (Events{"cursor 0 hidden", "changed whole", "history", "rendered both", "file"}));
    EXPECT_EQ(player.plays, 0);
    EXPECT_EQ(model.undoLabel(), "Load Clap: Dry");
    EXPECT_TRUE(model.fileName().empty());
    // Nothing to save until it is changed.
    EXPECT_FALSE(model.hasUnsavedChanges());
}

TEST_F(ModelTest, RefusedPresetBytesChangeNothing) {
    model.generate(SoundCategory::Bass, 2);
    const auto before = test::patchState(model.patch());
    const std::size_t steps = model.undoCount();
    listener.take();
    auto bytes = presetBytes();
    bytes.resize(bytes.size() - 1);

    const FileResult result = model.loadPreset("Broken", bytes);

    EXPECT_EQ(result.status, FileResult::Status::Refused);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(test::patchState(model.patch()), before);
    EXPECT_EQ(model.undoCount(), steps);
    EXPECT_EQ(listener.take(), Events{});
}

// ---------------------------------------------------------- preview rate

TEST_F(ModelTest, ThePreviewPlaysAtTheFixedRateUnlessAskedForThePatchsOwn) {
    model.play();
    EXPECT_EQ(player.lastPlayback.rate, 22050);
    EXPECT_EQ(model.previewRate(), 22050);

    listener.take();
    model.setPreviewAtOwnRate(true);
    model.setPreviewAtOwnRate(true);
    EXPECT_EQ(listener.take(), Events{"preview rate"});
    EXPECT_EQ(model.previewRate(), 44100);
    model.play();
    EXPECT_EQ(player.lastPlayback.rate, 44100);
    EXPECT_EQ(player.lastPlayback.semitones, 0);

    // A Patch at another rate plays at that one.
    model.editPatch("rate", [](Patch& patch) { patch.rate = 11025.0f; });
    model.generate(SoundCategory::Blip, 1); // generated sounds are at 44100
    EXPECT_EQ(player.lastPlayback.rate, 44100);
    model.undo();
    EXPECT_EQ(model.previewRate(), 11025);

    model.setPreviewAtOwnRate(false);
    EXPECT_EQ(model.previewRate(), 22050);
}

TEST_F(ModelTest, AuditionPlaysTransposedAndChangesNothing) {
    const auto before = test::patchState(model.patch());
    const int renders = model.renderCount();
    listener.take();

    model.audition(-5);
    EXPECT_EQ(player.lastPlayback.semitones, -5);
    EXPECT_EQ(player.lastPlayback.rate, 22050);
    model.audition(100);
    EXPECT_EQ(player.lastPlayback.semitones, MaxTransposition);

    EXPECT_EQ(player.plays, 2);
    EXPECT_EQ(listener.take(), (Events{"played", "played"}));
    EXPECT_EQ(model.renderCount(), renders);
    EXPECT_EQ(test::patchState(model.patch()), before);
    EXPECT_FALSE(model.canUndo());
}

} // namespace
} // namespace kilosynth
