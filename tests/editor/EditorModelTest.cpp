#include "editor/EditorModel.h"

#include "storage/PatchFile.h"
#include "tests/editor/ModelHarness.h"
#include "tests/support/CaseName.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace kilosynth {
namespace {

using Events = std::vector<std::string>;
using test::ModelTest;

constexpr FieldAddress Frequency1{FieldId::Frequency, 0};
constexpr FieldAddress Amplitude1{FieldId::Amplitude, 0};
constexpr FieldAddress Flags1{FieldId::OscillatorFlags, 0};
constexpr FieldAddress Length{FieldId::Length, 0};
constexpr FieldAddress Attack1{FieldId::EnvelopeAttack, 0};
constexpr FieldAddress NoteAttack{FieldId::SequencerAttack, 0};
constexpr FieldAddress NoteDecay{FieldId::SequencerDecay, 0};

std::uint32_t bitsOf(double value) {
    return std::bit_cast<std::uint32_t>(static_cast<float>(value));
}

// ------------------------------------------------------------- start-up

TEST_F(ModelTest, StartsWithTheStartupPatchRenderedOnceAndNothingPlayed) {
    EXPECT_EQ(model.renderCount(), 1);
    EXPECT_EQ(player.inits, 1);
    EXPECT_EQ(player.plays, 0);
    EXPECT_EQ(model.value({FieldId::OscillatorEnabled, 0}), 1.0);
    EXPECT_EQ(model.value({FieldId::EnvelopeEnabled, 0}), 1.0);
    EXPECT_EQ(model.value({FieldId::OscillatorEnabled, 1}), 0.0);
    EXPECT_EQ(model.valueText(Frequency1), "5.000");
    EXPECT_EQ(model.valueText(Amplitude1), "252");
    EXPECT_EQ(model.valueText(Length), "38");
    EXPECT_EQ(model.waveTypeEntry(), 0);
    EXPECT_EQ(model.sourceEntry({FieldId::FrequencySource, 0}), 0);
    EXPECT_EQ(model.selectedOscillator(), 0);
    EXPECT_EQ(model.selectedEnvelope(), 0);
    EXPECT_EQ(model.stepCursor(), 0);
    EXPECT_EQ(model.stepCount(), 16);
    EXPECT_FALSE(model.hasUnsavedChanges());
    EXPECT_FALSE(model.canUndo());
    EXPECT_FALSE(model.canRedo());
    EXPECT_TRUE(model.fileName().empty());
    EXPECT_EQ(model.fileSize(), 28u);
    EXPECT_TRUE(model.previewError().empty());
}

TEST(ModelStartup, KeepsThePlayersReasonWhenThereIsNoSound) {
    test::FakePlayer player("no audio device here");
    const EditorModel model(player);
    EXPECT_EQ(model.previewError(), "no audio device here");
}

// ---------------------------------------------------------------- edits

struct EditCase {
    const char* name;
    FieldAddress field;
    double value;
    double stored;
    Events events; // what the listeners are told, in order
    friend void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }
};

class EditTest : public ModelTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditTest, ClampsStoresAndRunsTheRenderStepOfItsKind) {
    const EditCase& c = GetParam();
    const int renders = model.renderCount();

    EXPECT_TRUE(model.set(c.field, c.value));

    EXPECT_EQ(model.value(c.field), c.stored);
    EXPECT_EQ(listener.take(), c.events);
    const auto rendered = std::count_if(c.events.begin(), c.events.end(), [](const auto& event) {
        return event.starts_with("rendered");
    });
    EXPECT_EQ(model.renderCount(), renders + rendered);
    EXPECT_EQ(player.plays, std::count(c.events.begin(), c.events.end(), "played"));
    EXPECT_TRUE(model.canUndo());
}

const Events MainEdit(const char* field) {
    return {std::string("changed ") + field + " 0", "history", "rendered", "played"};
}

INSTANTIATE_TEST_SUITE_P(
    Fields, EditTest,
    ::testing::Values(
        EditCase{"Frequency", Frequency1, 440.25, 440.25, MainEdit("Frequency")},
        EditCase{"FrequencyAboveItsRange", Frequency1, 30000.0, 22050.0, MainEdit("Frequency")},
        EditCase{"FrequencyBelowZero", Frequency1, -5.0, 0.0, MainEdit("Frequency")},
        EditCase{"AmplitudeTruncated", Amplitude1, 12.7, 12.0, MainEdit("Amplitude")},
        EditCase{"AmplitudeAboveAByte", Amplitude1, 300.0, 255.0, MainEdit("Amplitude")},
        EditCase{"Length", Length, 10.0, 10.0, MainEdit("Sample length")},
        EditCase{"ResonanceFreqStopsAt32767",
                 {FieldId::ResonanceFreq, 0},
                 40000.0,
                 32767.0,
                 MainEdit("Freq")},
        EditCase{"VolumeSourceStopsAtOsc8",
                 {FieldId::VolumeSource, 0},
                 20.0,
                 15.0,
                 MainEdit("Volume source")},
        EditCase{"AmplitudeSource",
                 {FieldId::AmplitudeSource, 0},
                 7.0,
                 7.0,
                 MainEdit("Amplitude source")},
        EditCase{"EnvelopeRendersAndRedrawsWithoutPlaying",
                 {FieldId::EnvelopeAttack, 3},
                 10.0,
                 10.0,
                 {"changed Attack 3", "history", "rendered both"}},
        EditCase{"EnvelopeOn",
                 {FieldId::EnvelopeEnabled, 1},
                 1.0,
                 1.0,
                 {"changed On 1", "history", "rendered both"}},
        EditCase{"NoteEnvelopeRendersNothing",
                 NoteAttack,
                 150.0,
                 100.0,
                 {"changed Attack 0", "history"}},
        EditCase{"StepRendersNothing",
                 {FieldId::StepNote, 3},
                 61.0,
                 61.0,
                 {"changed Note 3", "history"}},
        EditCase{"SequencerOnRendersAndPlays",
                 {FieldId::SequencerEnabled, 0},
                 1.0,
                 1.0,
                 MainEdit("On")}),
    test::CaseName{});

TEST_F(ModelTest, ASetThatChangesNothingStoresAndTellsNothing) {
    const Events none;
    for (const auto& [field, value] : std::vector<std::pair<FieldAddress, double>>{
             {Frequency1, 5.0},
             {Amplitude1, 252.9}, // truncated, the same byte
             {Length, 38.0},
             {Length, 99.0},                   // clamped to what it holds
             {{FieldId::WrapSource, 0}, -9.0}, // below none is none
             {Frequency1, std::numeric_limits<double>::quiet_NaN()},
             {{FieldId::StepNote, 0}, 0.0}}) {
        EXPECT_FALSE(model.set(field, value)) << int(field.field);
        EXPECT_EQ(listener.take(), none) << int(field.field);
    }
    EXPECT_EQ(model.renderCount(), 1);
    EXPECT_EQ(player.plays, 0);
    EXPECT_FALSE(model.canUndo());
    EXPECT_FALSE(model.hasUnsavedChanges());
}

TEST_F(ModelTest, EditsReachOnlyTheirOwnPart) {
    model.set({FieldId::Frequency, 2}, 300.0);
    model.set({FieldId::EnvelopeDecay, 5}, 7.0);
    model.set({FieldId::StepFlags, 15}, 8.0);
    const Patch& patch = model.patch();
    EXPECT_EQ(patch.oscillators[2].frequency, 300.0f);
    EXPECT_EQ(patch.oscillators[0].frequency, 5.0f);
    EXPECT_EQ(patch.envelopes[5].decay, 7);
    EXPECT_EQ(patch.envelopes[0].decay, 255);
    EXPECT_EQ(patch.sequencer.steps[15].flags, 8);
    EXPECT_EQ(patch.sequencer.steps[14].flags, 0);
}

// -------------------------------------------------------- scroll steps

struct ScrollCase {
    const char* name;
    FieldAddress field;
    double start;
    ScrollRequest request;
    std::uint16_t thumb;
    double expected;
    const char* text;
    int position;
    friend void PrintTo(const ScrollCase& c, std::ostream* out) { *out << c.name; }
};

class ScrollTest : public ModelTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTest, StepsClampsAndShows) {
    const ScrollCase& c = GetParam();
    model.set(c.field, c.start);

    model.scroll(c.field, c.request, c.thumb);

    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(model.value(c.field))),
              bitsOf(c.expected))
        << model.value(c.field);
    EXPECT_EQ(model.valueText(c.field), c.text);
    EXPECT_EQ(model.scrollPosition(c.field), c.position);
}

constexpr FieldAddress ResonanceFreq{FieldId::ResonanceFreq, 0};
constexpr FieldAddress Volume{FieldId::Volume, 0};

INSTANTIATE_TEST_SUITE_P(
    Requests, ScrollTest,
    ::testing::Values(
        ScrollCase{"LineRightFrom5", Frequency1, 5.0, ScrollRequest::LineRight, 0, 6.0, "6.000", 6},
        ScrollCase{"PageLeftStopsAtZero", Frequency1, 6.0, ScrollRequest::PageLeft, 0, 0.0, "0.000",
                   0},
        ScrollCase{"LineStepKeepsFraction", Frequency1, 5.5, ScrollRequest::LineRight, 0, 6.5,
                   "6.500", 6},
        ScrollCase{"LineLeftKeepsFraction", Frequency1, 5.5, ScrollRequest::LineLeft, 0, 4.5,
                   "4.500", 4},
        ScrollCase{"LineLeftBelowOneIsZero", Frequency1, 0.25, ScrollRequest::LineLeft, 0, 0.0,
                   "0.000", 0},
        ScrollCase{"PageRightOnResonanceFreq", ResonanceFreq, 255.0, ScrollRequest::PageRight, 0,
                   265.0, "265.000", 265},
        ScrollCase{"PageRightStopsAtMaximum", Frequency1, 22045.5, ScrollRequest::PageRight, 0,
                   22050.0, "22050.000", 22050},
        ScrollCase{"ThumbTrackIsWhole", Frequency1, 5.5, ScrollRequest::ThumbTrack, 300, 300.0,
                   "300.000", 300},
        ScrollCase{"ThumbTrackClamped", Frequency1, 5.0, ScrollRequest::ThumbTrack, 65535, 22050.0,
                   "22050.000", 22050},
        ScrollCase{"ThumbTrackToZero", ResonanceFreq, 123.25, ScrollRequest::ThumbTrack, 0, 0.0,
                   "0.000", 0},
        ScrollCase{"BytePageRightCapsAt255", Volume, 250, ScrollRequest::PageRight, 0, 255, "255",
                   255},
        ScrollCase{"BytePageLeftStopsAtZero", Volume, 3, ScrollRequest::PageLeft, 0, 0, "0", 0},
        ScrollCase{"ByteLineRight", Volume, 251, ScrollRequest::LineRight, 0, 252, "252", 252},
        ScrollCase{"LengthPageRightStopsAt38", Length, 35, ScrollRequest::PageRight, 0, 38, "38",
                   38},
        ScrollCase{"LengthThumbToZero", Length, 38, ScrollRequest::ThumbTrack, 0, 0, "0", 0},
        ScrollCase{"ByteThumbBeyondMaximum", Volume, 7, ScrollRequest::ThumbTrack, 400, 255, "255",
                   255},
        ScrollCase{"NoteEnvelopeThumbToItsEnd", NoteAttack, 5, ScrollRequest::ThumbTrack, 400, 100,
                   "100", 100}),
    test::CaseName{});

class IgnoredScrollTest : public ModelTest, public ::testing::WithParamInterface<int> {};

TEST_P(IgnoredScrollTest, StoresNothingButRendersAndPlaysAllTheSame) {
    model.set(Frequency1, 5.5);
    listener.take();

    model.scroll(Frequency1, static_cast<ScrollRequest>(GetParam()), 77);

    EXPECT_EQ(model.value(Frequency1), 5.5);
    EXPECT_EQ(listener.take(), (Events{"rendered", "played"}));
    EXPECT_EQ(model.undoCount(), 1u);
}

// ThumbPosition 4, Left 6, Right 7, EndScroll 8, and numbers that are no code.
INSTANTIATE_TEST_SUITE_P(Codes, IgnoredScrollTest, ::testing::Values(4, 6, 7, 8, 9, -1, 65535));

struct RenderStepCase {
    const char* name;
    FieldAddress field;
    Events events;
    friend void PrintTo(const RenderStepCase& c, std::ostream* out) { *out << c.name; }
};

class ScrollRenderStepTest : public ModelTest,
                             public ::testing::WithParamInterface<RenderStepCase> {};

TEST_P(ScrollRenderStepTest, EveryMessageRunsTheStepOfItsField) {
    const RenderStepCase& c = GetParam();
    // A message that changes nothing runs it as well.
    model.scroll(c.field, ScrollRequest::EndScroll, 0);
    EXPECT_EQ(listener.take(), c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ScrollRenderStepTest,
    ::testing::Values(RenderStepCase{"MainPanel", Frequency1, {"rendered", "played"}},
                      RenderStepCase{"Effects", Volume, {"rendered", "played"}},
                      RenderStepCase{"Envelope", Attack1, {"rendered both"}},
                      RenderStepCase{"NoteEnvelope", NoteDecay, {}}),
    test::CaseName{});

TEST_F(ModelTest, AutoRenderAndAutoPlayGateTheRenderStep) {
    model.setAutoRender(false);
    EXPECT_EQ(listener.take(), Events{"auto"});
    model.scroll(Frequency1, ScrollRequest::PageRight, 0);
    EXPECT_EQ(model.value(Frequency1), 15.0); // stored all the same
    EXPECT_EQ(listener.take(), (Events{"changed Frequency 0", "history", "played"}));
    model.scroll(Attack1, ScrollRequest::PageRight, 0);
    EXPECT_EQ(listener.take(), (Events{"changed Attack 0", "history"}));
    EXPECT_EQ(model.renderCount(), 1);

    model.setAutoRender(true);
    model.setAutoPlay(false);
    listener.take();
    model.renderAndPlay();
    EXPECT_EQ(listener.take(), Events{"rendered"});
    EXPECT_FALSE(model.autoPlay());
    EXPECT_TRUE(model.autoRender());

    // The Render button renders whatever "Auto Render" says; Play plays.
    model.setAutoRender(false);
    listener.take();
    model.renderNow();
    model.play();
    EXPECT_EQ(listener.take(), (Events{"rendered", "played"}));
}

// -------------------------------------------------------- typed values

struct TypedCase {
    const char* name;
    FieldAddress field;
    const char* text;
    bool stored;
    double value; // what the field holds afterwards
};

void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << c.name;
}

class TypedValueTest : public ModelTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedValueTest, StoresANumberAsAScrollWould) {
    const TypedCase& c = GetParam();
    const int renders = model.renderCount();

    EXPECT_EQ(model.enterValue(c.field, c.text), c.stored);

    EXPECT_EQ(model.value(c.field), c.value);
    // A number renders and plays as a scroll does, also one that changes
    // nothing; anything else runs nothing.
    EXPECT_EQ(model.renderCount(), renders + (c.stored ? 1 : 0));
    EXPECT_EQ(player.plays, c.stored ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedValueTest,
    ::testing::Values(TypedCase{"Whole", Frequency1, "150", true, 150.0},
                      TypedCase{"Fraction", Frequency1, "440.25", true, 440.25},
                      TypedCase{"Blanks", Frequency1, "  7 ", true, 7.0},
                      TypedCase{"PlusSign", Frequency1, "+8", true, 8.0},
                      TypedCase{"Exponent", Frequency1, "1e3", true, 1000.0},
                      TypedCase{"AboveTheRange", Frequency1, "30000", true, 22050.0},
                      TypedCase{"BelowTheRange", Frequency1, "-3", true, 0.0},
                      TypedCase{"ByteTruncated", Amplitude1, "12.7", true, 12.0},
                      TypedCase{"ByteAboveTheRange", Amplitude1, "256", true, 255.0},
                      TypedCase{"LengthAboveTheRange", Length, "39", true, 38.0},
                      TypedCase{"TheSameValue", Amplitude1, "252", true, 252.0},
                      TypedCase{"Junk", Frequency1, "abc", false, 5.0},
                      TypedCase{"NumberThenJunk", Frequency1, "12abc", false, 5.0},
                      TypedCase{"TwoNumbers", Frequency1, "5 6", false, 5.0},
                      TypedCase{"Empty", Frequency1, "", false, 5.0},
                      TypedCase{"OnlyASign", Frequency1, "-", false, 5.0},
                      TypedCase{"NotANumber", Frequency1, "nan", false, 5.0},
                      TypedCase{"Infinity", Frequency1, "inf", false, 5.0},
                      TypedCase{"Comma", Frequency1, "1,5", false, 5.0}),
    test::CaseName{});

TEST_F(ModelTest, ATypedValueOnTheEnvelopePageRedrawsWithoutPlaying) {
    EXPECT_TRUE(model.enterValue(Attack1, "64"));
    EXPECT_EQ(listener.take(), (Events{"changed Attack 0", "history", "rendered both"}));
    EXPECT_TRUE(model.enterValue(NoteDecay, "200"));
    EXPECT_EQ(model.value(NoteDecay), 100.0);
    EXPECT_EQ(listener.take(), (Events{"changed Decay 0", "history"}));
}

// ------------------------------------------- switches, sources, wave type

TEST_F(ModelTest, ASwitchFlipsOnlyItsBitAndRendersOnce) {
    model.set(Flags1, 0x21);
    listener.take();
    model.toggle(Flags1, Oscillator::Invert);
    EXPECT_EQ(model.value(Flags1), 0xA1);
    EXPECT_EQ(listener.take(), (Events{"changed Wave Type 0", "history", "rendered", "played"}));
    EXPECT_EQ(model.undoLabel(), "Invert");
    model.toggle(Flags1, Oscillator::Invert);
    EXPECT_EQ(model.value(Flags1), 0x21);

    model.set({FieldId::Effects, 0}, 0x05);
    model.toggle({FieldId::Effects, 0}, Patch::DelayOn);
    EXPECT_EQ(model.value({FieldId::Effects, 0}), 0x07);
    EXPECT_EQ(model.undoLabel(), "Delay");
    model.toggle({FieldId::OscillatorEnabled, 2}, 1);
    EXPECT_EQ(model.value({FieldId::OscillatorEnabled, 2}), 1.0);
    EXPECT_EQ(model.undoLabel(), "osc3 On");
}

TEST_F(ModelTest, ASourcePickStoresEntryMinusOne) {
    const FieldAddress source{FieldId::FrequencySource, 0};
    for (const auto& [entry, stored] :
         std::vector<std::pair<int, int>>{{2, 1}, {16, 15}, {9, 8}, {0, -1}}) {
        model.pickSource(source, entry);
        EXPECT_EQ(model.value(source), stored) << entry;
        EXPECT_EQ(model.sourceEntry(source), entry);
    }
    EXPECT_EQ(model.undoLabel(), "Frequency source");
    EXPECT_EQ(player.plays, 4);

    // The same entry again renders and plays, and is no edit.
    const std::size_t steps = model.undoCount();
    model.pickSource(source, 0);
    EXPECT_EQ(model.undoCount(), steps);
    EXPECT_EQ(player.plays, 5);

    // An entry outside the list names no source: nothing happens.
    listener.take();
    for (const int entry : {-1, 17, 100}) {
        model.pickSource(source, entry);
    }
    EXPECT_EQ(listener.take(), Events{});
    EXPECT_EQ(model.value(source), -1.0);
}

TEST_F(ModelTest, SourcesWithoutAnEntryShowNone) {
    const FieldAddress source{FieldId::AmplitudeSource, 1};
    model.editPatch("file", [](Patch& patch) {
        patch.oscillators[1].amplitudeSource = SequencerSource;
        patch.oscillators[1].frequencySource = -7; // any negative source is none
        patch.oscillators[1].flags = 0x40;         // no wave type
    });
    model.selectOscillator(1);
    EXPECT_EQ(model.sourceEntry(source), -1);
    EXPECT_EQ(model.sourceEntry({FieldId::FrequencySource, 1}), 0);
    EXPECT_EQ(model.waveTypeEntry(), -1);
}

TEST_F(ModelTest, AWaveTypeKeepsTheFlagBits) {
    model.selectOscillator(2);
    model.set({FieldId::OscillatorFlags, 2}, 0x81);
    listener.take();
    model.pickWaveType(3); // "Square"
    EXPECT_EQ(model.value({FieldId::OscillatorFlags, 2}), 0x84);
    EXPECT_EQ(model.waveTypeEntry(), 3);
    EXPECT_EQ(model.undoLabel(), "Wave Type");
    EXPECT_EQ(listener.take(), (Events{"changed Wave Type 2", "history", "rendered", "played"}));
    model.pickWaveType(-1);
    model.pickWaveType(5);
    EXPECT_EQ(model.value({FieldId::OscillatorFlags, 2}), 0x84);
    EXPECT_EQ(listener.take(), Events{});
}

// ------------------------------------------------------------ selections

TEST_F(ModelTest, SelectingShowsAnotherPartWithoutRendering) {
    model.selectOscillator(2);
    EXPECT_EQ(model.selected(FieldId::Frequency), (FieldAddress{FieldId::Frequency, 2}));
    model.selectEnvelope(5);
    EXPECT_EQ(model.selected(FieldId::EnvelopeHold), (FieldAddress{FieldId::EnvelopeHold, 5}));
    EXPECT_EQ(model.selected(FieldId::Volume), (FieldAddress{FieldId::Volume, 0}));
    // The same one again, or one that does not exist: nothing.
    for (const int index : {2, -1, 8}) {
        model.selectOscillator(index);
    }
    for (const int index : {5, -1, 8}) {
        model.selectEnvelope(index);
    }
    EXPECT_EQ(listener.take(), (Events{"oscillator 2", "envelope 5"}));
    EXPECT_EQ(model.renderCount(), 1);
    EXPECT_EQ(player.plays, 0);

    // The scroll bars now edit oscillator 3 and envelope 6.
    model.scroll(model.selected(FieldId::Frequency), ScrollRequest::PageRight, 0);
    EXPECT_EQ(model.patch().oscillators[2].frequency, 15.0f);
    EXPECT_EQ(model.patch().oscillators[0].frequency, 5.0f);
}

// ------------------------------------------------------------ step keys

StepKey note(int offset) {
    return {StepKey::Action::Note, offset};
}
constexpr StepKey Rest{StepKey::Action::Rest, 0};
constexpr StepKey Up{StepKey::Action::CursorUp, 0};
constexpr StepKey Down{StepKey::Action::CursorDown, 0};
StepKey flag(std::uint8_t bit) {
    return {StepKey::Action::ToggleFlag, bit};
}

TEST_F(ModelTest, TypingNotesFillsStepsFromTheCursorDown) {
    model.pressStepKey(note(0));
    model.pressStepKey(note(1));
    model.pressStepKey(note(23));

    const Sequencer& sequencer = model.patch().sequencer;
    EXPECT_EQ(sequencer.steps[0].note, 60);
    EXPECT_EQ(sequencer.steps[1].note, 61);
    EXPECT_EQ(sequencer.steps[2].note, 83);
    EXPECT_EQ(model.stepRow(0), "C_ 5     _ _ _   #1");
    EXPECT_EQ(model.stepRow(1), "C# 5     _ _ _   #2");
    EXPECT_EQ(model.stepRow(2), "B_ 6     _ _ _   #3");
    EXPECT_EQ(model.stepRow(3), "____     _ _ _   #4");
    EXPECT_EQ(model.stepCursor(), 3);
    // Steps change the Patch without rendering or playing.
    EXPECT_EQ(model.renderCount(), 1);
    EXPECT_EQ(player.plays, 0);
    EXPECT_EQ(listener.take(),
              (Events{"changed Note 0", "history", "cursor 1", "changed Note 1", "history",
                      "cursor 2", "changed Note 2", "history", "cursor 3"}));
}

struct StepKeyCase {
    const char* name;
    StepKey key;
    int note;   // step 1's note afterwards
    int flags;  // step 1's flags afterwards
    int cursor; // afterwards
};

void PrintTo(const StepKeyCase& c, std::ostream* out) {
    *out << c.name;
}

class StepKeyTest : public ModelTest, public ::testing::WithParamInterface<StepKeyCase> {};

TEST_P(StepKeyTest, EditsStepOneOrMovesTheCursor) {
    const StepKeyCase& c = GetParam();
    // Step 1 holds note 64 with the flag U.
    model.editPatch("pattern", [](Patch& patch) {
        patch.sequencer.steps[0] = {64, SequencerStep::MarkU};
    });

    model.pressStepKey(c.key);

    const Sequencer& sequencer = model.patch().sequencer;
    EXPECT_EQ(sequencer.steps[0].note, c.note);
    EXPECT_EQ(sequencer.steps[0].flags, c.flags);
    EXPECT_EQ(model.stepCursor(), c.cursor);
    for (std::size_t i = 1; i < sequencer.steps.size(); ++i) {
        EXPECT_EQ(sequencer.steps[i].note, 0);
        EXPECT_EQ(sequencer.steps[i].flags, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StepKeyTest,
    ::testing::Values(StepKeyCase{"LowestNote", note(0), 60, 4, 1},
                      StepKeyCase{"HighestNote", note(23), 83, 4, 1},
                      StepKeyCase{"RestKeepsTheFlags", Rest, 0, 4, 1},
                      StepKeyCase{"SlideKeepsTheNote", flag(SequencerStep::Slide), 64, 6, 1},
                      StepKeyCase{"FlagOff", flag(SequencerStep::MarkU), 64, 0, 1},
                      StepKeyCase{"D", flag(SequencerStep::MarkD), 64, 12, 1},
                      StepKeyCase{"Down", Down, 64, 4, 1},
                      StepKeyCase{"UpFromStepOneToTheLast", Up, 64, 4, 15},
                      StepKeyCase{"None", StepKey{}, 64, 4, 0}),
    test::CaseName{});

TEST_F(ModelTest, TheCursorWrapsBothWays) {
    model.pressStepKey(Up);
    EXPECT_EQ(model.stepCursor(), 15);
    model.pressStepKey(note(4));
    EXPECT_EQ(model.patch().sequencer.steps[15].note, 64);
    EXPECT_EQ(model.stepRow(15), "E_ 5     _ _ _   #16");
    EXPECT_EQ(model.stepCursor(), 0);
    for (int i = 0; i < 16; ++i) {
        model.pressStepKey(Down);
    }
    EXPECT_EQ(model.stepCursor(), 0);
}

TEST_F(ModelTest, AFlagTwiceGivesTheFlagsBack) {
    model.pressStepKey(flag(SequencerStep::Slide));
    EXPECT_EQ(model.stepRow(0), "____     S _ _   #1");
    model.pressStepKey(Up);
    model.pressStepKey(flag(SequencerStep::Slide));
    EXPECT_EQ(model.patch().sequencer.steps[0].flags, 0);
    EXPECT_EQ(model.stepRow(0), "____     _ _ _   #1");
    EXPECT_EQ(model.stepCursor(), 1);
}

TEST_F(ModelTest, StepsTypedWhileTheSequencerIsOffAreUnsavedChanges) {
    ASSERT_EQ(model.value({FieldId::SequencerEnabled, 0}), 0.0);
    model.pressStepKey(note(0));
    EXPECT_TRUE(model.hasUnsavedChanges());
    // The file would not hold the step as it stands.
    EXPECT_EQ(encodePatch(model.patch()).size(), 28u);
}

// ---------------------------------------------------- unsaved changes

TEST_F(ModelTest, UnsavedChangesFollowEditsUndoAndRedo) {
    model.scroll(Frequency1, ScrollRequest::LineRight, 0);
    EXPECT_TRUE(model.hasUnsavedChanges());
    clock.advance(std::chrono::seconds(5));
    // Back where the start-up Patch was: nothing to save.
    model.scroll(Frequency1, ScrollRequest::LineLeft, 0);
    EXPECT_FALSE(model.hasUnsavedChanges());
    model.undo();
    EXPECT_TRUE(model.hasUnsavedChanges());
    model.undo();
    EXPECT_FALSE(model.hasUnsavedChanges());
    model.redo();
    EXPECT_TRUE(model.hasUnsavedChanges());
}

TEST_F(ModelTest, RowsShowEveryNoteAndOctave) {
    struct Case {
        std::uint8_t note;
        std::uint8_t flags;
        const char* row;
    };
    // Steps as a file may hold them: any note 1 to 255, any flags.
    const Case cases[] = {
        {1, 0, "C# 0     _ _ _   #1"},      {11, 0x02, "B_ 0     S _ _   #2"},
        {69, 0x0E, "A_ 5     S U D   #3"},  {120, 0x01, "C_10     _ _ _   #4"},
        {255, 0xF0, "D#21     _ _ _   #5"}, {0, 0xFF, "____     S U D   #6"},
    };
    model.editPatch("pattern", [&cases](Patch& patch) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            patch.sequencer.steps[i] = {cases[i].note, cases[i].flags};
        }
    });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(model.stepRow(static_cast<int>(i)), cases[i].row);
    }
    EXPECT_EQ(model.stepRow(15), "____     _ _ _   #16");
}

} // namespace
} // namespace kilosynth
