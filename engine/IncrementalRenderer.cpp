#include "engine/IncrementalRenderer.h"

#include "engine/Patch.h"

#include <algorithm>
#include <bit>

namespace kilosynth {

namespace {

std::uint32_t bitsOf(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

std::uint32_t effectOn(const Patch& patch, std::uint8_t bit) {
    return (patch.effects & bit) != 0 ? 1 : 0;
}

// Whether the first `count` values hold the same bits, compared here rather
// than with memcmp, which the player must not need.
bool sameBits(const float* a, const float* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bitsOf(a[i]) != bitsOf(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

void IncrementalRenderer::forget() {
    known = false;
}

void IncrementalRenderer::addSource(const Patch& patch, std::int8_t source,
                                    std::uint32_t* words) const {
    const SourceCurve curve = patch.curveOf(source);
    words[0] = curve.isNone() ? 0 : versions[static_cast<std::size_t>(source)];
    words[1] = curve.isNone() ? 0 : (curve.shifted ? 3 : 1);
}

void IncrementalRenderer::renderOscillator(Patch& patch, int index) {
    const auto at = static_cast<std::size_t>(index);
    Oscillator& oscillator = patch.oscillators[at];
    if (oscillator.enabled == 0) {
        return; // renders nothing: the buffer keeps its last curve
    }
    const bool sequenced = (oscillator.flags & Oscillator::Sequenced) != 0;
    std::array<std::uint32_t, OscillatorWords> now{oscillator.flags, oscillator.amplitude,
                                                   bitsOf(oscillator.frequency),
                                                   sequenced ? versions[SequencerSource] : 0};
    addSource(patch, oscillator.frequencySource, &now[4]);
    addSource(patch, oscillator.amplitudeSource, &now[6]);
    const bool wasRendered = oscillatorInputs[at].recorded;
    if (!oscillatorInputs[at].changedTo(now)) {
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
    if (!wasRendered || !sameBits(previousCurve.data(), oscillator.buffer.data(), count)) {
        bump(FirstOscillatorSource + index);
    }
}

void IncrementalRenderer::render(Patch& patch) {
    const int n = patch.sampleCount();
    const auto rate = bitsOf(patch.rate);
    // Every stage depends on the length and the rate. Versions must never
    // repeat: long before the counter could wrap (a render takes fewer than
    // 64), every record is dropped and the count starts again.
    const bool versionsRunOut = nextVersion > LastVersionBeforeRestart;
    if (!known || &patch != rendered || patch.length != length || rate != rateBits ||
        versionsRunOut) {
        if (versionsRunOut) {
            versions.fill(0);
            nextVersion = 1;
        }
        for (auto& inputs : envelopeInputs) {
            inputs.recorded = false;
        }
        for (auto& inputs : oscillatorInputs) {
            inputs.recorded = false;
        }
        sequencerInputs.recorded = false;
        mixInputs.recorded = false;
        for (auto& inputs : stageInputs) {
            inputs.recorded = false;
        }
        coefficientsKept.fill(false);
        rendered = &patch;
        length = patch.length;
        rateBits = rate;
        known = true;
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
        const std::array<std::uint32_t, EnvelopeWords> now{
            envelope.delay, envelope.attack,  envelope.hold, envelope.decay,    envelope.sustain,
            envelope.level, envelope.release, envelope.amp,  envelope.basePoint};
        if (envelopeInputs[at].changedTo(now)) {
            envelope.render();
            bump(FirstEnvelopeSource + k);
        }
    }
    for (int k = 0; k < OscillatorCount; ++k) {
        if (patch.oscillators[static_cast<std::size_t>(k)].isModulator()) {
            renderOscillator(patch, k);
        }
    }
    Sequencer& sequencer = patch.sequencer;
    if (sequencer.enabled != 0) {
        std::array<std::uint32_t, SequencerWords> now{
            static_cast<std::uint32_t>(sequencer.stepCount), sequencer.attack, sequencer.decay};
        for (std::size_t i = 0; i < sequencer.steps.size(); ++i) {
            now[3 + i] = sequencer.steps[i].note | std::uint32_t{sequencer.steps[i].flags} << 8;
        }
        if (sequencerInputs.changedTo(now)) {
            sequencer.render();
            bump(SequencerSource);
        }
    }
    for (int k = 0; k < OscillatorCount; ++k) {
        renderOscillator(patch, k);
    }

    // The mix reads the heard oscillators; the chain reads the mix and its
    // sources. Modulators and oscillators that are off count as 0.
    std::array<std::uint32_t, OscillatorCount> heard{};
    for (std::size_t k = 0; k < OscillatorCount; ++k) {
        const Oscillator& oscillator = patch.oscillators[k];
        const bool isHeard = !oscillator.isModulator() && oscillator.enabled != 0;
        heard[k] = isHeard ? versions[FirstOscillatorSource + k] : 0;
    }
    const auto count = static_cast<std::size_t>(n);
    const bool mixChanged = mixInputs.changedTo(heard);
    if (mixChanged) {
        patch.mixOscillators(n);
    }

    // The chain runs from the first stage whose input or settings changed;
    // the mix each later stage finds is kept for the next edit.
    int first = mixChanged ? 0 : MasterChain::StageCount;
    for (int k = 0; k < MasterChain::StageCount; ++k) {
        const auto stage = static_cast<MasterChain::Stage>(k);
        const auto at = static_cast<std::size_t>(k);
        const bool changed = stageInputs[at].changedTo(stageSettings(patch, stage));
        if (changed) {
            coefficientsKept[at] = false;
            first = std::min(first, k);
        }
    }
    if (first == MasterChain::StageCount) {
        return; // the mix and the samples are those of the last render
    }
    if (!mixChanged) {
        const auto& kept = mixBeforeStage[static_cast<std::size_t>(first)];
        std::copy_n(kept.begin(), count, patch.mix.begin());
    }
    // A stage that runs again only because its input changed reuses what it
    // computed from its settings last time.
    for (int k = first; k < MasterChain::StageCount; ++k) {
        const auto at = static_cast<std::size_t>(k);
        std::copy_n(patch.mix.begin(), count, mixBeforeStage[at].begin());
        patch.masterChain.runStage(patch, static_cast<MasterChain::Stage>(k), coefficients,
                                   coefficientsKept[at]);
        coefficientsKept[at] = true;
    }
    patch.convertToSamples(n);
}

std::array<std::uint32_t, IncrementalRenderer::StageWords>
IncrementalRenderer::stageSettings(const Patch& patch, MasterChain::Stage stage) const {
    using Stage = MasterChain::Stage;
    std::array<std::uint32_t, StageWords> words{};
    switch (stage) {
    case Stage::OverdriveAndWrap:
        words = {patch.limit, patch.wrap};
        addSource(patch, patch.limitSource, &words[5]);
        addSource(patch, patch.wrapSource, &words[7]);
        break;
    case Stage::LowPass:
        words = {patch.cutoff};
        addSource(patch, patch.cutoffSource, &words[5]);
        break;
    case Stage::Resonance:
        words = {effectOn(patch, Patch::ResonanceOn), bitsOf(patch.resonanceFreq), patch.reso};
        addSource(patch, patch.resonanceFreqSource, &words[5]);
        addSource(patch, patch.resoSource, &words[7]);
        break;
    case Stage::Delay:
        words = {effectOn(patch, Patch::DelayOn), patch.delayTime, patch.delayLevel};
        break;
    case Stage::Flanger:
        words = {effectOn(patch, Patch::FlangerOn), patch.flangerRate, patch.flangerDelay};
        break;
    case Stage::Volume:
        words = {patch.volume};
        addSource(patch, patch.volumeSource, &words[5]);
        break;
    }
    return words;
}

} // namespace kilosynth
