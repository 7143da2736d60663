#include "editor/EditorModel.h"
#include "editor/StartupPatch.h"
#include "generators/SoundGenerator.h"
#include "storage/PatchFile.h"
#include "tests/editor/ModelHarness.h"
#include "tests/support/CaseName.h"
#include "tests/support/Files.h"
#include "tests/support/PatchState.h"
#include "tests/support/TempDir.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kilosynth {
namespace {

using Events = std::vector<std::string>;
using namespace std::chrono_literals;

constexpr FieldAddress Frequency1{FieldId::Frequency, 0};
constexpr FieldAddress NoteDecay{FieldId::SequencerDecay, 0};

// A Patch in which every generator reads only curves this render has made
// already: envelopes, oscillators rendered earlier, the sequencer. Its
// render depends on its settings alone, not on what an earlier render left
// in a buffer.
void makePatchWithoutReadAhead(Patch& patch) {
    makeStartupPatch(patch);
    Oscillator& osc1 = patch.oscillators[0];
    osc1.flags = static_cast<std::uint8_t>(Oscillator::WaveType::Saw);
    osc1.frequency = 110.5f;
    osc1.amplitudeSource = 0; // env1
    Oscillator& osc2 = patch.oscillators[1];
    osc2.enabled = 1;
    osc2.flags = static_cast<std::uint8_t>(Oscillator::WaveType::Square);
    osc2.frequency = 220.0f;
    osc2.amplitude = 100;
    osc2.frequencySource = 8; // osc1, rendered before it
    Oscillator& osc3 = patch.oscillators[2];
    osc3.enabled = 1;
    osc3.flags = Oscillator::Sequenced | static_cast<std::uint8_t>(Oscillator::WaveType::Noise);
    osc3.frequency = 10.0f;
    osc3.amplitude = 60;
    Envelope& env2 = patch.envelopes[1];
    env2.enabled = 1;
    env2.attack = 20;
    env2.decay = 100;
    Sequencer& sequencer = patch.sequencer;
    sequencer.enabled = 1;
    sequencer.steps[0] = {57, 0};
    sequencer.steps[4] = {64, SequencerStep::Slide};
    sequencer.steps[8] = {69, 0};
    patch.effects = Patch::ResonanceOn | Patch::DelayOn | Patch::FlangerOn;
    patch.volumeSource = 1; // env2
    patch.cutoffSource = 8; // osc1: the master chain runs after every oscillator
    patch.cutoff = 40;
    patch.delayTime = 30;
    patch.flangerRate = 20;
    patch.flangerDelay = 10;
}

// The Patch's settings and what it last rendered.
struct Rendered {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> fields;
    std::array<std::int16_t, MaxSamples> sample;
    std::array<float, MaxSamples> mix;

    static std::unique_ptr<Rendered> of(const Patch& patch) {
        auto state = std::make_unique<Rendered>();
        state->bytes = encodePatch(patch);
        state->fields = test::patchState(patch);
        state->sample = patch.sample;
        state->mix = patch.mix;
        return state;
    }
};

bool sameMix(const std::array<float, MaxSamples>& a, const std::array<float, MaxSamples>& b) {
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

class UndoTest : public test::ModelTest {
protected:
    UndoTest() { model.editPatch("fixture", makePatchWithoutReadAhead); }
};

// --------------------------------------------- one row per kind of edit

struct UndoCase {
    const char* name;
    const char* label; // what Undo names
    std::function<void(EditorModel&, const std::filesystem::path& folder)> edit;
    friend void PrintTo(const UndoCase& c, std::ostream* out) { *out << c.name; }
};

class UndoEveryEditTest : public UndoTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoEveryEditTest, UndoGivesTheStateBeforeAndRedoTheStateAfter) {
    const UndoCase& c = GetParam();
    const test::TempDir folder;
    const auto before = Rendered::of(model.patch());
    const std::size_t steps = model.undoCount();

    c.edit(model, folder.path());

    ASSERT_EQ(model.undoCount(), steps + 1);
    EXPECT_EQ(model.undoLabel(), c.label);
    // What the edit sounds like (step edits do not render by themselves).
    model.renderNow();
    const auto after = Rendered::of(model.patch());
    ASSERT_NE(after->fields, before->fields);

    model.undo();
    const auto undone = Rendered::of(model.patch());
    EXPECT_EQ(undone->bytes, before->bytes);
    EXPECT_EQ(undone->fields, before->fields);
    EXPECT_EQ(undone->sample, before->sample);
    EXPECT_TRUE(sameMix(undone->mix, before->mix));
    EXPECT_EQ(model.redoLabel(), c.label);

    model.redo();
    const auto redone = Rendered::of(model.patch());
    EXPECT_EQ(redone->bytes, after->bytes);
    EXPECT_EQ(redone->fields, after->fields);
    EXPECT_EQ(redone->sample, after->sample);
    EXPECT_TRUE(sameMix(redone->mix, after->mix));
    EXPECT_FALSE(model.canRedo());
}

StepKey noteKey(int offset) {
    return {StepKey::Action::Note, offset};
}

INSTANTIATE_TEST_SUITE_P(
    Edits, UndoEveryEditTest,
    ::testing::Values(
        UndoCase{"ScrollStep", "Frequency",
                 [](EditorModel& m, auto&) { m.scroll(Frequency1, ScrollRequest::LineRight, 0); }},
        UndoCase{"ThumbDrag", "Frequency",
                 [](EditorModel& m, auto&) {
                     for (const std::uint16_t thumb :
                          std::initializer_list<std::uint16_t>{300, 420, 1200}) {
                         m.scroll(Frequency1, ScrollRequest::ThumbTrack, thumb);
                     }
                     m.scroll(Frequency1, ScrollRequest::EndScroll, 0);
                 }},
        UndoCase{"TypedValue", "Amplitude",
                 [](EditorModel& m, auto&) {
                     m.enterValue({FieldId::Amplitude, 1}, "40");
                 }},
        UndoCase{"FlagSwitch", "Invert",
                 [](EditorModel& m, auto&) {
                     m.toggle({FieldId::OscillatorFlags, 0}, Oscillator::Invert);
                 }},
        UndoCase{"OscillatorOn", "osc4 On",
                 [](EditorModel& m, auto&) {
                     m.toggle({FieldId::OscillatorEnabled, 3}, 1);
                 }},
        UndoCase{"EffectSwitch", "Flanger",
                 [](EditorModel& m, auto&) {
                     m.toggle({FieldId::Effects, 0}, Patch::FlangerOn);
                 }},
        UndoCase{"SourcePick", "Volume source",
                 [](EditorModel& m, auto&) {
                     m.pickSource({FieldId::VolumeSource, 0}, 3);
                 }},
        UndoCase{"WaveType", "Wave Type", [](EditorModel& m, auto&) { m.pickWaveType(3); }},
        UndoCase{"Envelope", "Attack",
                 [](EditorModel& m, auto&) {
                     m.scroll({FieldId::EnvelopeAttack, 1}, ScrollRequest::PageRight, 0);
                 }},
        UndoCase{"StepKey", "Note", [](EditorModel& m, auto&) { m.pressStepKey(noteKey(5)); }},
        UndoCase{"NoteEnvelope", "Decay",
                 [](EditorModel& m, auto&) { m.scroll(NoteDecay, ScrollRequest::PageRight, 0); }},
        UndoCase{"SequencerOff", "sequencer On",
                 [](EditorModel& m, auto&) {
                     m.toggle({FieldId::SequencerEnabled, 0}, 1);
                 }},
        UndoCase{"SampleLength", "Sample length",
                 [](EditorModel& m, auto&) {
                     m.scroll({FieldId::Length, 0}, ScrollRequest::PageLeft, 0);
                 }},
        UndoCase{"Load", "Load",
                 [](EditorModel& m, const std::filesystem::path& folder) {
                     const auto other = std::make_unique<Patch>();
                     makeStartupPatch(*other);
                     other->oscillators[0].frequency = 880.0f;
                     other->envelopes[2].enabled = 1;
                     other->length = 12;
                     test::writeBytes(folder / "other.trq", encodePatch(*other));
                     ASSERT_TRUE(m.load(folder / "other.trq").ok());
                 }},
        UndoCase{"New", "New", [](EditorModel& m, auto&) { m.newPatch(); }},
        UndoCase{"Generate", "Kick #7",
                 [](EditorModel& m, auto&) { m.generate(SoundCategory::Kick, 7); }},
        UndoCase{"Randomize", "Blip #2840427113",
                 [](EditorModel& m, auto&) { m.randomize(2840427113u); }},
        UndoCase{"Mutate", "Mutate #5 at 60 %", [](EditorModel& m, auto&) { m.mutate(5, 60); }},
        UndoCase{"Preset", "Load Kick: Deep boom",
                 [](EditorModel& m, auto&) {
                     const auto other = std::make_unique<Patch>();
                     generatePatch(SoundCategory::Kick, 1, *other);
                     ASSERT_TRUE(m.loadPreset("Kick: Deep boom", encodePatch(*other)).ok());
                 }},
        UndoCase{"WholePatchEdit", "Mutate",
                 [](EditorModel& m, auto&) {
                     m.editPatch("Mutate", [](Patch& patch) {
                         patch.oscillators[1].frequency *= 2.0f;
                         patch.envelopes[1].decay = 33;
                         patch.sequencer.steps[2].note = 72;
                     });
                 }}),
    test::CaseName{});

// ------------------------------------------------------------- gestures

TEST_F(UndoTest, ALongDragIsOneStep) {
    const std::size_t steps = model.undoCount();
    for (std::uint16_t thumb = 100; thumb < 150; ++thumb) {
        model.scroll(Frequency1, ScrollRequest::ThumbTrack, thumb);
        clock.advance(100ms); // five seconds in all
    }
    model.scroll(Frequency1, ScrollRequest::EndScroll, 0);

    EXPECT_EQ(model.value(Frequency1), 149.0);
    EXPECT_EQ(model.undoCount(), steps + 1);
    model.undo();
    EXPECT_EQ(model.value(Frequency1), 110.5);

    // After the release, the next drag is a step of its own.
    model.scroll(Frequency1, ScrollRequest::ThumbTrack, 200);
    model.scroll(Frequency1, ScrollRequest::EndScroll, 0);
    model.scroll(Frequency1, ScrollRequest::ThumbTrack, 300);
    EXPECT_EQ(model.undoCount(), steps + 2);
}

TEST_F(UndoTest, ADragBackToWhereItBeganLeavesNothingToUndo) {
    const std::size_t steps = model.undoCount();
    model.scroll({FieldId::Volume, 0}, ScrollRequest::ThumbTrack, 30);
    model.scroll({FieldId::Volume, 0}, ScrollRequest::ThumbTrack, 127);
    model.scroll({FieldId::Volume, 0}, ScrollRequest::EndScroll, 0);
    EXPECT_EQ(model.undoCount(), steps);
    EXPECT_EQ(model.undoLabel(), "fixture");
}

TEST_F(UndoTest, StepsOneWayInQuickSuccessionAreOneStep) {
    const std::size_t steps = model.undoCount();
    for (int i = 0; i < 5; ++i) {
        model.scroll(Frequency1, ScrollRequest::LineRight, 0);
        clock.advance(900ms);
    }
    // A page step the same way goes on with the run.
    model.scroll(Frequency1, ScrollRequest::PageRight, 0);
    EXPECT_EQ(model.value(Frequency1), 125.5);
    EXPECT_EQ(model.undoCount(), steps + 1);

    // Back the other way, after a pause, or on another bar: new steps.
    model.scroll(Frequency1, ScrollRequest::LineLeft, 0);
    EXPECT_EQ(model.undoCount(), steps + 2);
    clock.advance(1500ms);
    model.scroll(Frequency1, ScrollRequest::LineLeft, 0);
    EXPECT_EQ(model.undoCount(), steps + 3);
    model.scroll({FieldId::Frequency, 1}, ScrollRequest::LineLeft, 0);
    EXPECT_EQ(model.undoCount(), steps + 4);

    model.undo();
    model.undo();
    model.undo();
    EXPECT_EQ(model.value(Frequency1), 125.5);
    model.undo();
    EXPECT_EQ(model.value(Frequency1), 110.5);
}

TEST_F(UndoTest, TypingInTheStepListIsOneStepPerKey) {
    const std::size_t steps = model.undoCount();
    for (int i = 0; i < 3; ++i) {
        model.pressStepKey(noteKey(i));
    }
    EXPECT_EQ(model.undoCount(), steps + 3);
}

TEST_F(UndoTest, ANewEditAfterUndoDropsWhatRedoWouldDo) {
    model.scroll(Frequency1, ScrollRequest::PageRight, 0);
    model.undo();
    EXPECT_TRUE(model.canRedo());
    EXPECT_EQ(model.redoLabel(), "Frequency");
    model.toggle({FieldId::OscillatorFlags, 0}, Oscillator::Invert);
    EXPECT_FALSE(model.canRedo());
    EXPECT_EQ(model.redoLabel(), "");
    EXPECT_EQ(model.undoLabel(), "Invert");
}

TEST_F(UndoTest, UndoRendersAndRedrawsEverythingAndPlaysNothing) {
    model.selectOscillator(2);
    model.selectEnvelope(1);
    model.pressStepKey(noteKey(0));
    model.pressStepKey(noteKey(1));
    const int plays = player.plays;
    const int renders = model.renderCount();
    listener.take();

    model.undo();

    EXPECT_EQ(listener.take(), (Events{"changed whole", "history", "rendered both"}));
    EXPECT_EQ(model.renderCount(), renders + 1);
    EXPECT_EQ(player.plays, plays);
    // The selections and the cursor stay where they were.
    EXPECT_EQ(model.selectedOscillator(), 2);
    EXPECT_EQ(model.selectedEnvelope(), 1);
    EXPECT_EQ(model.stepCursor(), 2);
}

TEST_F(UndoTest, NothingToUndoOrRedoDoesNothing) {
    model.undo();
    EXPECT_FALSE(model.canUndo());
    listener.take();
    const int renders = model.renderCount();
    model.undo();
    model.redo();
    model.redo();
    EXPECT_FALSE(model.canRedo());
    EXPECT_EQ(listener.take(), (Events{"changed whole", "history", "rendered both"}));
    EXPECT_EQ(model.renderCount(), renders + 1);
}

TEST_F(UndoTest, TheHistoryKeepsTheLatestThousandSteps) {
    // A sample of no length renders at once: a thousand undos stay quick.
    model.editPatch("short", [](Patch& patch) { patch.length = 0; });
    const std::size_t limit = EditorModel::HistoryLimit;
    for (std::size_t i = 1; i <= limit + 5; ++i) {
        model.set(NoteDecay, static_cast<double>(i % 100));
    }
    EXPECT_EQ(model.undoCount(), limit);

    while (model.canUndo()) {
        model.undo();
    }
    // The oldest step kept is the fifth decay: the fixture, "short" and the
    // first four decays are gone.
    EXPECT_EQ(model.value(NoteDecay), 5.0);
    EXPECT_EQ(model.value({FieldId::Length, 0}), 0.0);
}

TEST_F(UndoTest, UndoBackToTheSavedStateLeavesNothingUnsaved) {
    const test::TempDir folder;
    ASSERT_TRUE(model.save(folder.path() / "saved.trq").ok());
    model.scroll(Frequency1, ScrollRequest::LineRight, 0);
    model.pressStepKey(noteKey(3));
    EXPECT_TRUE(model.hasUnsavedChanges());
    model.undo();
    model.undo();
    EXPECT_FALSE(model.hasUnsavedChanges());
    // Further back than the save is a change again.
    model.undo();
    EXPECT_TRUE(model.hasUnsavedChanges());
    model.redo();
    EXPECT_FALSE(model.hasUnsavedChanges());
}

} // namespace
} // namespace kilosynth
