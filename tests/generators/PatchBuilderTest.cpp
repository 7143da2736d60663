#include "generators/PatchBuilder.h"

#include "engine/Sequencer.h"
#include "tests/support/FloatBits.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace kilosynth {
namespace {

// The builder's note table and the Sequencer's power function give the same
// float for every note, so a generated pitch sounds like the sequenced one.
TEST(PatchBuilder, NoteFrequenciesMatchTheSequencersNotes) {
    for (int note = 1; note <= 127; ++note) {
        ASSERT_EQ(test::bitsOf(PatchBuilder::noteFrequency(note)),
                  test::bitsOf(Sequencer::noteFrequency(static_cast<std::uint8_t>(note))))
            << "note " << note;
    }
    EXPECT_EQ(PatchBuilder::noteFrequency(69), 440.0f);
    EXPECT_EQ(PatchBuilder::noteFrequency(33), 55.0f);
}

TEST(PatchBuilder, RatiosLevelsAndTimesInTheirUnits) {
    EXPECT_EQ(PatchBuilder::ratioByte(1, 2), 127);
    EXPECT_EQ(PatchBuilder::ratioByte(50, 300), 42);
    EXPECT_EQ(PatchBuilder::ratioByte(300, 300), 255);
    EXPECT_EQ(PatchBuilder::ratioByte(1, 1000), 1); // never 0: a frequency must not stop
    // The field counts 1/2.55 Hz: 100 Hz is 255.
    EXPECT_EQ(PatchBuilder::resonanceField(100), 255.0f);
    EXPECT_EQ(PatchBuilder::resonanceField(1000), 2550.0f);

    const auto patchOwner = std::make_unique<Patch>();
    SeededRandom random(1);
    PatchBuilder build(*patchOwner, random);
    build.setLength(10);                // 10240 samples, 232 ms
    EXPECT_EQ(build.timeFor(100), 109); // 4410 samples in 255ths of 10240
    EXPECT_EQ(build.timeFor(0), 1);
    EXPECT_EQ(build.timeFor(1000), 255);
}

TEST(PatchBuilder, HandsOutGeneratorsInOrderSwitchedOn) {
    const auto patchOwner = std::make_unique<Patch>();
    Patch& patch = *patchOwner;
    SeededRandom random(1);
    PatchBuilder build(patch, random);
    EXPECT_EQ(build.addEnvelope({.decay = 40}), 0);
    EXPECT_EQ(build.addEnvelope({.attack = 9}), 1);
    EXPECT_EQ(build.addModulator(Oscillator::WaveType::Sine, 5.0f, 4), FirstOscillatorSource);
    Oscillator& heard = build.addOscillator(Oscillator::WaveType::Saw, 110.0f, 300);
    EXPECT_EQ(&heard, &patch.oscillators[1]);
    EXPECT_EQ(heard.amplitude, 255); // limited to a byte
    EXPECT_EQ(patch.envelopes[1].enabled, 1);
    EXPECT_EQ(patch.envelopes[1].attack, 9);
    EXPECT_EQ(patch.envelopes[2].enabled, 0);
    EXPECT_EQ(patch.oscillators[0].flags, 0x21); // a sine modulator
    EXPECT_EQ(patch.oscillators[2].enabled, 0);
}

// A generator asking for more than the Patch has is a bug to hear about at
// once, and osc8 cannot be stored as a modulation source.
TEST(PatchBuilder, RefusesWhatThePatchOrTheFileCannotHold) {
    const auto patchOwner = std::make_unique<Patch>();
    SeededRandom random(1);
    PatchBuilder build(*patchOwner, random);
    for (int k = 0; k < EnvelopeCount; ++k) {
        build.addEnvelope({});
    }
    EXPECT_THROW(build.addEnvelope({}), std::logic_error);
    for (int k = 0; k < OscillatorCount - 1; ++k) {
        build.addOscillator(Oscillator::WaveType::Sine, 100.0f, 10);
    }
    EXPECT_THROW(build.addModulator(Oscillator::WaveType::Sine, 5.0f, 4), std::logic_error);
    build.addOscillator(Oscillator::WaveType::Sine, 100.0f, 10);
    EXPECT_THROW(build.addOscillator(Oscillator::WaveType::Sine, 100.0f, 10), std::logic_error);
}

} // namespace
} // namespace kilosynth
