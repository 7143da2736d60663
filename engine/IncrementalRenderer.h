#pragma once

#include "engine/Constants.h"
#include "engine/MasterChain.h"
#include "engine/StageCoefficients.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kilosynth {

class Patch;

// Renders a Patch again after an edit, redoing only the stages whose inputs
// changed since its last render of that Patch: a generator whose settings and
// whose sources' buffers are as they were when it last rendered already holds
// what a render would write; the mix before each stage of the master chain
// is kept, so a master setting re-runs the chain from its stage on. The result, every buffer
// included, is bit for bit that of Patch::render from the same state.
//
// It knows the buffers only through its own renders (a different Patch is
// rendered whole): after anything else writes them (a load clearing them,
// Patch::render, another renderer), call forget() so that the next render is
// a whole one. Holds seven buffers of MaxSamples floats and the resonance's
// and flanger's coefficients (about two megabytes): allocate it with its
// Patch. The player's archive carries it too, so it calls nothing
// from the C library beyond memmove.
class IncrementalRenderer {
public:
    void render(Patch& patch);

    // Forgets every recorded input: the next render redoes every stage.
    void forget();

private:
    // What a stage read at its last render, as words: settings by their
    // bits, sources by the version of their buffer and whether shifted.
    template <std::size_t Size> struct Inputs {
        std::array<std::uint32_t, Size> words{};
        bool recorded = false;

        // Records `now`; true when it differs from what was recorded.
        bool changedTo(const std::array<std::uint32_t, Size>& now) {
            bool same = recorded;
            for (std::size_t i = 0; i < Size; ++i) {
                same = same && words[i] == now[i];
            }
            words = now;
            recorded = true;
            return !same;
        }
    };

    static constexpr std::size_t EnvelopeWords = 9;
    static constexpr std::size_t OscillatorWords = 8;
    static constexpr std::size_t SequencerWords = 3 + 64;
    // A stage of the master chain: at most five settings and two sources.
    static constexpr std::size_t StageWords = 5 + 2 * 2;

    // Two words for a source: the version of its buffer, and 1 for a
    // generator (plus 2 when shifted into 0..1), 0 for none.
    void addSource(const Patch& patch, std::int8_t source, std::uint32_t* words) const;
    void renderOscillator(Patch& patch, int index);
    // The settings and sources one stage of the chain reads.
    std::array<std::uint32_t, StageWords> stageSettings(const Patch& patch,
                                                        MasterChain::Stage stage) const;
    void bump(int source) { versions[static_cast<std::size_t>(source)] = nextVersion++; }

    // Entries as sources are numbered: 0..7 envelopes, 8..15 oscillators, 16
    // the sequencer (both curves). A fresh version number whenever a buffer changes.
    std::array<std::uint32_t, SourceCount> versions{};
    std::uint32_t nextVersion = 1;
    static constexpr std::uint32_t LastVersionBeforeRestart = 0xFFFFFF00u;

    bool known = false;              // false until the first render, and after forget()
    const Patch* rendered = nullptr; // another Patch renders whole
    std::uint8_t length = 0;
    std::uint32_t rateBits = 0;
    std::array<Inputs<EnvelopeWords>, EnvelopeCount> envelopeInputs{};
    std::array<Inputs<OscillatorWords>, OscillatorCount> oscillatorInputs{};
    Inputs<SequencerWords> sequencerInputs;
    Inputs<OscillatorCount> mixInputs; // the versions of the heard oscillators
    std::array<Inputs<StageWords>, MasterChain::StageCount> stageInputs{};
    // The mix as each stage of the chain found it.
    std::array<std::array<float, MaxSamples>, MasterChain::StageCount> mixBeforeStage{};
    // An oscillator's curve before it renders again.
    std::array<float, MaxSamples> previousCurve{};
    // What the resonance and the flanger computed from their settings alone,
    // valid per stage while its recorded settings hold.
    StageCoefficients coefficients{};
    std::array<bool, MasterChain::StageCount> coefficientsKept{};
};

} // namespace kilosynth
