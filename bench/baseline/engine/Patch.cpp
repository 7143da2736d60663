#include "engine/Patch.h"

#include "engine/Conversion.h"

#include <algorithm>
#include <utility>

namespace kilosynth {

namespace {

// An array of generators that all belong to `owner`; generators cannot be
// copied, so each element is constructed in place.
template <typename Kind, std::size_t... I>
std::array<Kind, sizeof...(I)> generatorsOf(Patch& owner, std::index_sequence<I...>) {
    return {{((void)I, Kind(owner))...}};
}

} // namespace

Patch::Patch()
    : oscillators(generatorsOf<Oscillator>(*this, std::make_index_sequence<OscillatorCount>())),
      envelopes(generatorsOf<Envelope>(*this, std::make_index_sequence<EnvelopeCount>())),
      sequencer(*this) {
    for (int k = 0; k < OscillatorCount; ++k) {
        const auto at = static_cast<std::size_t>(k);
        sources[static_cast<std::size_t>(FirstEnvelopeSource + k)] = &envelopes[at];
        sources[static_cast<std::size_t>(FirstOscillatorSource + k)] = &oscillators[at];
    }
    sources[SequencerSource] = &sequencer;
    restoreDefaults();
}

void Patch::restoreDefaults() {
    length = MaxLength;
    rate = 44100.0f;
    for (auto& envelope : envelopes) {
        envelope.restoreDefaults();
    }
    for (auto& oscillator : oscillators) {
        oscillator.restoreDefaults();
    }
    sequencer.restoreDefaults();
    noise.reset();
    std::fill(mix.begin(), mix.end(), 0.0f);
    std::fill(sample.begin(), sample.end(), std::int16_t{0});

    volume = 127;
    volumeSource = SourceNone;
    limit = 0;
    limitSource = SourceNone;
    wrap = 0;
    wrapSource = SourceNone;
    effects = 0;
    cutoff = 0;
    cutoffSource = SourceNone;
    resonanceFreq = 255.0f;
    resonanceFreqSource = SourceNone;
    reso = 4;
    resoSource = SourceNone;
    delayTime = 200;
    delayLevel = 80;
    flangerRate = 0;
    flangerDelay = 0;
}

double Patch::modulate(float base, ModSource source, std::int32_t index) const {
    // Negative is none; 17..127 name no generator and count as none too.
    if (source < 0 || source >= SourceCount) {
        return base;
    }
    return roundedProduct(base, sources[static_cast<std::size_t>(source)]->sampleAt(index));
}

void Patch::render() {
    const int n = sampleCount();

    // The order decides which curve a modulated parameter sees: envelopes are
    // current for everyone; a modulator oscillator is rendered before the
    // sequencer and again with the rest, so the others see it current.
    for (auto& envelope : envelopes) {
        envelope.render();
    }
    for (auto& oscillator : oscillators) {
        if (oscillator.isModulator()) {
            oscillator.render();
        }
    }
    sequencer.render();
    for (auto& oscillator : oscillators) {
        oscillator.render();
    }

    mixOscillators(n);
    masterChain.run(*this);
    convertToSamples(n);
}

void Patch::mixOscillators(int n) {
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        double sum = 0.0;
        for (const auto& oscillator : oscillators) {
            // Modulator oscillators only modulate; they are never heard.
            if (!oscillator.isModulator() && oscillator.enabled != 0) {
                sum += oscillator.buffer[at];
            }
        }
        mix[at] = static_cast<float>(clampUnit(sum));
    }
}

void Patch::convertToSamples(int n) {
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        sample[at] = sampleFromMix(mix[at]);
    }
}

} // namespace kilosynth
