#pragma once

#include "engine/Constants.h"
#include "engine/SequencerStep.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kilosynth {

class Patch;

// Renders a Patch again after an edit, redoing only the stages whose inputs
// changed since its last render of that Patch: a generator whose settings and
// whose sources' buffers are as they were when it last rendered already holds
// what a render would write; the mix before the master chain is kept, so a
// master setting re-runs the chain alone. The result, every buffer included,
// is bit for bit that of Patch::render from the same state.
//
// It knows the buffers only through its own renders (a different Patch is
// rendered whole): after anything else writes them (a load clearing them,
// Patch::render, another renderer), call forget() so that the next render is
// a whole one. Holds two buffers of MaxSamples floats: allocate it with its
// Patch.
class IncrementalRenderer {
public:
    void render(Patch& patch);

    // Forgets every recorded input: the next render redoes every stage.
    void forget();

private:
    // A source as a reader sees it: which buffer contents (by version) and
    // whether shifted into 0..1. All zero for none.
    struct SourceInput {
        std::uint32_t version = 0;
        bool shifted = false;
        bool valid = false;
        friend bool operator==(const SourceInput&, const SourceInput&) = default;
    };

    struct EnvelopeInputs {
        std::array<std::uint8_t, 9> settings{};
        friend bool operator==(const EnvelopeInputs&, const EnvelopeInputs&) = default;
    };

    struct OscillatorInputs {
        std::uint8_t flags = 0;
        std::uint8_t amplitude = 0;
        std::uint32_t frequencyBits = 0;
        SourceInput frequencySource;
        SourceInput amplitudeSource;
        std::uint32_t sequencerVersion = 0; // when sequenced
        friend bool operator==(const OscillatorInputs&, const OscillatorInputs&) = default;
    };

    struct SequencerInputs {
        std::int32_t stepCount = 0;
        std::array<SequencerStep, 64> steps{};
        std::uint8_t attack = 0;
        std::uint8_t decay = 0;
        friend bool operator==(const SequencerInputs& a, const SequencerInputs& b) {
            for (std::size_t i = 0; i < a.steps.size(); ++i) {
                if (a.steps[i].note != b.steps[i].note || a.steps[i].flags != b.steps[i].flags) {
                    return false;
                }
            }
            return a.stepCount == b.stepCount && a.attack == b.attack && a.decay == b.decay;
        }
    };

    struct ChainInputs {
        std::array<std::uint8_t, 11> bytes{};
        std::uint32_t resonanceFreqBits = 0;
        std::array<SourceInput, 6> sources{};
        friend bool operator==(const ChainInputs&, const ChainInputs&) = default;
    };

    // Which oscillators are heard, by the version of their buffers.
    using MixInputs = std::array<std::uint32_t, OscillatorCount>;

    // Entries as sources are numbered: 0..7 envelopes, 8..15 oscillators, 16
    // the sequencer (both curves).
    std::array<std::uint32_t, SourceCount> versions{};
    std::uint32_t nextVersion = 1;

    bool known = false;              // false until the first render, and after forget()
    const Patch* rendered = nullptr; // another Patch renders whole
    std::uint8_t length = 0;
    std::uint32_t rateBits = 0;
    std::array<EnvelopeInputs, EnvelopeCount> envelopeInputs{};
    std::array<bool, EnvelopeCount> envelopeRendered{};
    std::array<OscillatorInputs, OscillatorCount> oscillatorInputs{};
    std::array<bool, OscillatorCount> oscillatorRendered{};
    SequencerInputs sequencerInputs;
    bool sequencerRendered = false;
    MixInputs mixInputs{};
    ChainInputs chainInputs;
    std::array<float, MaxSamples> mixBeforeChain{};
    // An oscillator's curve before it renders again.
    std::array<float, MaxSamples> previousCurve{};

    SourceInput sourceInput(const Patch& patch, ModSource source) const;
    void renderOscillator(Patch& patch, int index);
    void bump(int source) { versions[static_cast<std::size_t>(source)] = nextVersion++; }
};

} // namespace kilosynth
