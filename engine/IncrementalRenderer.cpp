#include "engine/IncrementalRenderer.h"

#include "engine/Patch.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kilosynth {

void IncrementalRenderer::forget() {
    known = false;
}

IncrementalRenderer::SourceInput IncrementalRenderer::sourceInput(const Patch& patch,
                                                                  ModSource source) const {
    const SourceCurve curve = patch.curveOf(source);
    if (curve.isNone()) {
        return {};
    }
    return {versions[static_cast<std::size_t>(source)], curve.shifted, true};
}

void IncrementalRenderer::renderOscillator(Patch& patch, int index) {
    const auto at = static_cast<std::size_t>(index);
    Oscillator& oscillator = patch.oscillators[at];
    if (oscillator.enabled == 0) {
        return; // renders nothing: the buffer keeps its last curve
    }
    const bool sequenced = (oscillator.flags & Oscillator::Sequenced) != 0;
    const OscillatorInputs inputs{oscillator.flags,
                                  oscillator.amplitude,
                                  std::bit_cast<std::uint32_t>(oscillator.frequency),
                                  sourceInput(patch, oscillator.frequencySource),
                                  sourceInput(patch, oscillator.amplitudeSource),
                                  sequenced ? versions[SequencerSource] : 0};
    if (oscillatorRendered[at] && oscillatorInputs[at] == inputs) {
        return; // the buffer holds what this render would write
    }
    // A render that rewrites the same bits leaves the version alone, so the
    // readers of a buffer that reached its final curve stay as they are (a
    // forward reference makes an oscillator read the previous render's curve
    // of a later one, which changes no more once the same settings have
    // rendered a few times).
    const auto count = static_cast<std::size_t>(patch.sampleCount());
    std::copy_n(oscillator.buffer.begin(), count, previousCurve.begin());
    oscillator.render();
    oscillatorInputs[at] = inputs;
    const bool unchanged =
        oscillatorRendered[at] &&
        std::memcmp(previousCurve.data(), oscillator.buffer.data(), count * sizeof(float)) == 0;
    oscillatorRendered[at] = true;
    if (!unchanged) {
        bump(FirstOscillatorSource + index);
    }
}

void IncrementalRenderer::render(Patch& patch) {
    const int n = patch.sampleCount();
    const auto rate = std::bit_cast<std::uint32_t>(patch.rate);
    // Every stage depends on the length and the rate.
    const bool stagesKnown =
        known && &patch == rendered && patch.length == length && rate == rateBits;
    if (!stagesKnown) {
        envelopeRendered.fill(false);
        oscillatorRendered.fill(false);
        sequencerRendered = false;
        rendered = &patch;
        length = patch.length;
        rateBits = rate;
    }

    // The same order as Patch::render: envelopes, modulators, the sequencer,
    // every oscillator (a modulator's second render is skipped by the same
    // rule as any other: nothing it reads changed).
    for (int k = 0; k < EnvelopeCount; ++k) {
        const auto at = static_cast<std::size_t>(k);
        Envelope& envelope = patch.envelopes[at];
        if (envelope.enabled == 0) {
            continue;
        }
        const EnvelopeInputs inputs{{envelope.delay, envelope.attack, envelope.hold, envelope.decay,
                                     envelope.sustain, envelope.level, envelope.release,
                                     envelope.amp, envelope.basePoint}};
        if (envelopeRendered[at] && envelopeInputs[at] == inputs) {
            continue;
        }
        envelope.render();
        envelopeInputs[at] = inputs;
        envelopeRendered[at] = true;
        bump(FirstEnvelopeSource + k);
    }
    for (int k = 0; k < OscillatorCount; ++k) {
        if (patch.oscillators[static_cast<std::size_t>(k)].isModulator()) {
            renderOscillator(patch, k);
        }
    }
    Sequencer& sequencer = patch.sequencer;
    if (sequencer.enabled != 0) {
        SequencerInputs inputs;
        inputs.stepCount = sequencer.stepCount;
        inputs.steps = sequencer.steps;
        inputs.attack = sequencer.attack;
        inputs.decay = sequencer.decay;
        if (!sequencerRendered || !(sequencerInputs == inputs)) {
            sequencer.render();
            sequencerInputs = inputs;
            sequencerRendered = true;
            bump(SequencerSource);
        }
    }
    for (int k = 0; k < OscillatorCount; ++k) {
        renderOscillator(patch, k);
    }

    MixInputs mix{};
    for (std::size_t k = 0; k < OscillatorCount; ++k) {
        const Oscillator& oscillator = patch.oscillators[k];
        const bool heard = !oscillator.isModulator() && oscillator.enabled != 0;
        mix[k] = heard ? versions[FirstOscillatorSource + k] : 0;
    }
    const auto count = static_cast<std::size_t>(n);
    const bool mixChanged = !stagesKnown || mix != mixInputs;
    if (mixChanged) {
        patch.mixOscillators(n);
        std::copy_n(patch.mix.begin(), count, mixBeforeChain.begin());
        mixInputs = mix;
    }

    ChainInputs chain;
    chain.bytes = {patch.volume,
                   patch.limit,
                   patch.wrap,
                   patch.effects,
                   patch.cutoff,
                   patch.reso,
                   patch.delayTime,
                   patch.delayLevel,
                   patch.flangerRate,
                   patch.flangerDelay,
                   0};
    chain.resonanceFreqBits = std::bit_cast<std::uint32_t>(patch.resonanceFreq);
    chain.sources = {
        sourceInput(patch, patch.volumeSource),        sourceInput(patch, patch.limitSource),
        sourceInput(patch, patch.wrapSource),          sourceInput(patch, patch.cutoffSource),
        sourceInput(patch, patch.resonanceFreqSource), sourceInput(patch, patch.resoSource)};
    if (mixChanged || !(chain == chainInputs)) {
        if (!mixChanged) {
            std::copy_n(mixBeforeChain.begin(), count, patch.mix.begin());
        }
        patch.masterChain.run(patch);
        patch.convertToSamples(n);
        chainInputs = chain;
    }
    known = true;
}

} // namespace kilosynth
