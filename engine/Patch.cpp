#include "engine/Patch.h"

#include "engine/Conversion.h"
#include "engine/PackedDoubles.h"
#include "engine/maths/CompactBuild.h"

#include <algorithm>

namespace kilosynth {

Patch::Patch() {
    for (int k = 0; k < OscillatorCount; ++k) {
        const auto at = static_cast<std::size_t>(k);
        sources[static_cast<std::size_t>(FirstEnvelopeSource + k)] = &envelopes[at];
        sources[static_cast<std::size_t>(FirstOscillatorSource + k)] = &oscillators[at];
    }
    sources[SequencerSource] = &sequencer;
    for (Generator* generator : sources) {
        generator->patch = this;
    }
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
    return curveOf(source).modulate(base, index);
}

SourceCurve Patch::curveOf(ModSource source) const {
    // Negative is none; 17..127 name no generator and count as none too.
    if (source < 0 || source >= SourceCount) {
        return {};
    }
    if (source < FirstOscillatorSource) {
        return {envelopes[static_cast<std::size_t>(source - FirstEnvelopeSource)].buffer.data(),
                false};
    }
    if (source < SequencerSource) {
        const Oscillator& oscillator =
            oscillators[static_cast<std::size_t>(source - FirstOscillatorSource)];
        return {oscillator.buffer.data(), oscillator.isModulator()};
    }
    return {sequencer.frequencyCurve.data(), false};
}

namespace {

// Whether a source's buffer is rewritten between a modulator's first render,
// before the sequencer, and its second: the sequencer's curve when it is on;
// the modulator itself; an oscillator on after it in the first pass (another
// modulator) or before it in the second (any).
bool changesBetweenPasses(const Patch& patch, ModSource source, std::size_t modulator) {
    if (source == SequencerSource) {
        return patch.sequencer.enabled != 0;
    }
    if (source < FirstOscillatorSource || source >= SequencerSource) {
        return false; // none, or an envelope: all rendered before either pass
    }
    const auto k = static_cast<std::size_t>(source - FirstOscillatorSource);
    const Oscillator& oscillator = patch.oscillators[k];
    return k == modulator ||
           (oscillator.enabled != 0 && (k < modulator || oscillator.isModulator()));
}

// A modulator's second render repeats its first, bit for bit, when nothing
// it reads was rewritten in between.
bool secondRenderRepeatsFirst(const Patch& patch, std::size_t modulator) {
    const Oscillator& oscillator = patch.oscillators[modulator];
    const bool followsSequencer = (oscillator.flags & Oscillator::Sequenced) != 0;
    return !(followsSequencer && patch.sequencer.enabled != 0) &&
           !changesBetweenPasses(patch, oscillator.frequencySource, modulator) &&
           !changesBetweenPasses(patch, oscillator.amplitudeSource, modulator);
}

} // namespace

void Patch::render() {
    const int n = sampleCount();

    // The order decides which curve a modulated parameter sees: envelopes are
    // current for everyone; a modulator oscillator is rendered before the
    // sequencer and again with the rest, so the others see it current.
    for (auto& envelope : envelopes) {
        envelope.render();
    }
    std::array<bool, OscillatorCount> repeated{};
    for (auto& oscillator : oscillators) {
        if (oscillator.isModulator()) {
            oscillator.render();
        }
    }
    // Decided once the first pass is done, since a later modulator's first
    // render counts as a change. A size-optimised build renders every
    // modulator twice: the same bits, in less code.
    if constexpr (!maths::detail::CompactBuild) {
        for (std::size_t k = 0; k < oscillators.size(); ++k) {
            repeated[k] = oscillators[k].isModulator() && secondRenderRepeatsFirst(*this, k);
        }
    }
    sequencer.render();
    for (std::size_t k = 0; k < oscillators.size(); ++k) {
        if (!repeated[k]) {
            oscillators[k].render();
        }
    }

    mixOscillators(n);
    masterChain.run(*this);
    convertToSamples(n);
}

void Patch::mixOscillators(int n) {
    // Modulator oscillators only modulate; they are never heard.
    std::array<const float*, OscillatorCount> heard{};
    std::size_t count = 0;
    for (const auto& oscillator : oscillators) {
        if (!oscillator.isModulator() && oscillator.enabled != 0) {
            heard[count++] = oscillator.buffer.data();
        }
    }
    int i = 0;
#if defined(__SSE2__)
    // Two samples at a time, each summed in the same order from 0.0.
    if constexpr (!maths::detail::CompactBuild) {
        for (; i + 1 < n; i += 2) {
            __m128d sum = _mm_setzero_pd();
            for (std::size_t k = 0; k < count; ++k) {
                sum = _mm_add_pd(sum, packed::load(heard[k] + i));
            }
            packed::store(mix.data() + i, packed::clampUnit(sum));
        }
    }
#endif
    for (; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        double sum = 0.0;
        for (std::size_t k = 0; k < count; ++k) {
            sum += heard[k][at];
        }
        mix[at] = static_cast<float>(clampUnit(sum));
    }
}

void Patch::convertToSamples(int n) {
    int i = 0;
#if defined(__SSE2__)
    // Truncated toward zero as the scalar conversion; every value is within
    // +-32767.5, so 32-bit integers and the saturating pack hold it exactly.
    if constexpr (!maths::detail::CompactBuild) {
        for (; i + 1 < n; i += 2) {
            const __m128d scaled =
                _mm_mul_pd(packed::clampUnit(packed::load(mix.data() + i)), _mm_set1_pd(32767.5));
            const __m128i words = _mm_packs_epi32(_mm_cvttpd_epi32(scaled), _mm_setzero_si128());
            const auto pair = static_cast<std::uint32_t>(_mm_cvtsi128_si32(words));
            sample[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(pair & 0xFFFFu);
            sample[static_cast<std::size_t>(i) + 1] = static_cast<std::int16_t>(pair >> 16);
        }
    }
#endif
    for (; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        sample[at] = sampleFromMix(mix[at]);
    }
}

} // namespace kilosynth
