#pragma once

#include "editor/StartupPatch.h"
#include "engine/Patch.h"
#include "storage/PatchFile.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kilosynth::test {

// A Patch unlike the start-up one in every part the editor shows: three
// oscillators with flags and sources, two envelopes, the sequencer, all
// three effects and master sources.
inline void makeLoadFixture(Patch& patch) {
    makeStartupPatch(patch);
    patch.length = 20;
    Oscillator& osc1 = patch.oscillators[0];
    osc1.flags = Oscillator::Invert | static_cast<std::uint8_t>(Oscillator::WaveType::Saw);
    osc1.frequency = 440.25f;
    osc1.frequencySource = 1; // env2
    Oscillator& osc2 = patch.oscillators[1];
    osc2.enabled = 1;
    osc2.flags = Oscillator::Sequenced | Oscillator::Modulator |
                 static_cast<std::uint8_t>(Oscillator::WaveType::Square);
    osc2.frequency = 12.5f;
    osc2.amplitude = 77;
    osc2.amplitudeSource = 0; // env1
    Envelope& env2 = patch.envelopes[1];
    env2.enabled = 1;
    env2.attack = 30;
    env2.level = 200;
    Sequencer& sequencer = patch.sequencer;
    sequencer.enabled = 1;
    sequencer.attack = 12;
    sequencer.steps[0] = {57, 0};
    sequencer.steps[3] = {64, SequencerStep::Slide};
    patch.effects = Patch::ResonanceOn | Patch::DelayOn | Patch::FlangerOn;
    patch.volume = 90;
    patch.volumeSource = 1; // env2
    patch.cutoffSource = 8; // osc1
    patch.resonanceFreq = 1234.5f;
    patch.flangerRate = 3;
}

// The load fixture as a patch file.
inline std::vector<std::uint8_t> loadFixtureBytes() {
    const auto patch = std::make_unique<Patch>();
    makeLoadFixture(*patch);
    return encodePatch(*patch);
}

} // namespace kilosynth::test
