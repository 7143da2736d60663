#include "engine/Oscillator.h"

#include "engine/PackedDoubles.h"
#include "engine/Patch.h"
#include "engine/maths/Maths.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kilosynth {

void Oscillator::restoreDefaults() {
    enabled = 0;
    flags = static_cast<std::uint8_t>(WaveType::Sine);
    frequency = 5.0f;
    frequencySource = SourceNone;
    amplitude = 252;
    amplitudeSource = SourceNone;
    std::fill(buffer.begin(), buffer.end(), 0.0f);
}

double Oscillator::sampleAt(std::int32_t index) const {
    const double x = buffer[static_cast<std::size_t>(index)];
    // A modulator reports its bipolar output shifted into 0..1.
    return isModulator() ? (x + 1.0) * 0.5 : x;
}

namespace {

// Whether the Square's sine, sin((phase * 2 pi) / period) as a float, is
// negative, decided without the division wherever the phase lies clearly
// inside one half of a period. With u = phase / |period| the computed
// argument is 2 pi u (1 + e), |e| < 2^-50: u below 1/2 - 2^-17 puts it in
// [0, Pi], u in [1/2 + 2^-17, 1 - 2^-16] in (Pi, TwoPi), where the sine's
// sign is the argument's half of the period (Pi and TwoPi being the doubles
// just below pi and 2 pi). A negative period negates the argument, which turns a sine
// in (0, Pi] negative unless it is too small for a float (u below 2^-130).
// Everything else (a phase past the period, a zero, infinite, tiny or NaN
// period) divides and asks the maths.
bool squareIsNegative(float phase, double period) {
    const double p = __builtin_fabs(period);
    const double ph = phase;
    if (!maths::detail::CompactBuild && p > 0x1p-800 && p < 0x1p800 && ph < p) {
        // Decided without branches: a modulated period makes the halves
        // alternate at random.
        const bool flipped = period < 0.0;
        const double margin = roundedProduct(p, 0x1p-16);
        const bool low = ph + ph < p - margin;
        const bool high = (ph + ph > p + margin) & (ph < p - margin);
        const bool lowDecided = low & (!flipped | (ph == 0.0) | (ph > p * 0x1p-130));
        if (lowDecided | high) {
            return (low & flipped & (ph != 0.0)) | (high & !flipped);
        }
    }
    return maths::sinToFloatIsNegative((ph * TwoPi) / period);
}

// amp, negated when `negative`: the sign bit flipped, as -amp does.
double signedAmplitude(float amp, bool negative) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(double{amp}) ^
                                 (static_cast<std::uint64_t>(negative) << 63));
}

// Where two NaNs meet in a product, the one kept is the one the buffers
// have always held: the sine's over the amplitude's, the amplitude's over
// the saw's, the phase's over the frequency's.

// A Saw sample: amp times 2 m - 1, m the phase's fraction of the period.
double sawSample(float phase, float freq, float amp, double rate) {
    const double m = maths::fmodOne((orderedProduct(phase, freq) / (rate * 0.5)) * 0.5);
    return orderedProduct(amp, roundedProduct(2.0, m) - 1.0);
}

// The next noise draw as a sample of amplitude `amp`.
double noiseSample(Noise& noise, float amp) {
    const double r = noise.draw();
    return (roundedProduct(2.0 * r, double{NoiseScale}) - 1.0) * double(amp);
}

// The phase after a sample: `phase` (the count already advanced) wrapped
// into the period when the frequency is above 0.0001 Hz. Within one period
// the remainder is the phase itself, within two it is phase - |period|
// (exact by Sterbenz's lemma, as fmod gives it); those two are chosen
// without a branch, as a modulated frequency makes the wraps irregular. A
// phase further out (or a NaN period) takes fmod.
float nextPhase(float phase, float freq, double period) {
    const double ph = phase;
    const double p = __builtin_fabs(period);
    const bool wraps = (double{freq} > 0.0001) & !(ph < p);
    if (wraps && !(ph < p + p)) {
        return static_cast<float>(maths::fmod(ph, period));
    }
    const auto wrapped = static_cast<float>(ph - p);
    return wraps ? wrapped : phase;
}

// What one render of an oscillator reads, resolved before the sample loop.
struct WaveInputs {
    float base;      // the amplitude before the sequencer and the source
    float frequency; // in Hz, or the pitch factor when sequenced
    double sign;     // -1 when inverted
    double rate;
    bool sequenced;
    const float* sequencerFrequency;
    const float* sequencerAmplitude;
    SourceCurve amplitudeSource;
    SourceCurve frequencySource;
};

// What a sample's wave needs, found in order for a block of samples.
struct WaveBlock {
    static constexpr int Size = 64;
    float phase[Size];
    float amp[Size];
    float freq[Size];
    double period[Size];
    float sine[Size]; // a Sine's sin((phase * 2 pi) / period), as a float
};

// One sample of the wave from what its block found for it.
template <int Type> double waveSample(const WaveBlock& b, int k, double rate) {
    using WaveType = Oscillator::WaveType;
    const float phase = b.phase[k];
    const float amp = b.amp[k];
    if constexpr (Type == static_cast<int>(WaveType::Sine)) {
        return orderedProduct(b.sine[k], amp);
    } else if constexpr (Type == static_cast<int>(WaveType::Saw)) {
        return sawSample(phase, b.freq[k], amp, rate);
    } else {
        return signedAmplitude(amp, squareIsNegative(phase, b.period[k]));
    }
}

#if defined(__SSE2__)
// Samples k and k + 1, lane by lane the operations of
// waveSample (IEEE packed arithmetic rounds each lane as the scalar
// instruction does); lanes that need another path take waveSample.
template <int Type> __m128d wavePair(const WaveBlock& b, int k, double rate) {
    using WaveType = Oscillator::WaveType;
    const __m128d phase = packed::load(b.phase + k);
    const __m128d amp = packed::load(b.amp + k);
    if constexpr (Type == static_cast<int>(WaveType::Square)) {
        // squareIsNegative's division-free test on both lanes, as masks.
        const __m128d period = _mm_loadu_pd(b.period + k);
        const __m128d signMask = _mm_set1_pd(-0.0);
        const __m128d p = _mm_andnot_pd(signMask, period);
        const __m128d usable = _mm_and_pd(_mm_and_pd(_mm_cmpgt_pd(p, _mm_set1_pd(0x1p-800)),
                                                     _mm_cmplt_pd(p, _mm_set1_pd(0x1p800))),
                                          _mm_cmplt_pd(phase, p));
        const __m128d flipped = _mm_cmplt_pd(period, _mm_setzero_pd());
        const __m128d margin = packed::roundedProducts(p, _mm_set1_pd(0x1p-16));
        const __m128d twice = _mm_add_pd(phase, phase);
        const __m128d low = _mm_cmplt_pd(twice, _mm_sub_pd(p, margin));
        const __m128d high = _mm_and_pd(_mm_cmpgt_pd(twice, _mm_add_pd(p, margin)),
                                        _mm_cmplt_pd(phase, _mm_sub_pd(p, margin)));
        const __m128d zero = _mm_cmpeq_pd(phase, _mm_setzero_pd());
        const __m128d tinyNot = _mm_cmpgt_pd(phase, _mm_mul_pd(p, _mm_set1_pd(0x1p-130)));
        const __m128d lowDecided =
            _mm_and_pd(low, _mm_or_pd(_mm_or_pd(_mm_andnot_pd(flipped, usable), zero), tinyNot));
        const __m128d decided = _mm_and_pd(usable, _mm_or_pd(lowDecided, high));
        if (_mm_movemask_pd(decided) == 3) {
            const __m128d negative = _mm_or_pd(_mm_andnot_pd(zero, _mm_and_pd(low, flipped)),
                                               _mm_andnot_pd(flipped, high));
            return _mm_xor_pd(amp, _mm_and_pd(negative, signMask));
        }
    } else if constexpr (Type == static_cast<int>(WaveType::Sine)) {
        return packed::orderedProducts(packed::load(b.sine + k), amp);
    } else {
        const __m128d q =
            _mm_mul_pd(_mm_div_pd(packed::orderedProducts(phase, packed::load(b.freq + k)),
                                  _mm_set1_pd(rate * 0.5)),
                       _mm_set1_pd(0.5));
        // fmodOne: q minus its whole part, with q's sign, through 32-bit
        // integers where q is within their range (the scalar takes 64 bits:
        // the same whole part there).
        const __m128d signMask = _mm_set1_pd(-0.0);
        const __m128d fits = _mm_cmplt_pd(_mm_andnot_pd(signMask, q), _mm_set1_pd(0x1p31));
        if (_mm_movemask_pd(fits) == 3) {
            const __m128d whole = _mm_cvtepi32_pd(_mm_cvttpd_epi32(q));
            const __m128d m =
                _mm_or_pd(_mm_andnot_pd(signMask, _mm_sub_pd(q, whole)), _mm_and_pd(signMask, q));
            const __m128d t =
                _mm_sub_pd(packed::roundedProducts(_mm_set1_pd(2.0), m), _mm_set1_pd(1.0));
            return packed::orderedProducts(amp, t);
        }
    }
    return _mm_set_pd(waveSample<Type>(b, k + 1, rate), waveSample<Type>(b, k, rate));
}
#endif

// A Sine block's sines, all at once from the maths.
void findSines(WaveBlock& b, int count) {
    double x[WaveBlock::Size];
    int k = 0;
#if defined(__SSE2__)
    for (; k + 1 < count; k += 2) {
        _mm_storeu_pd(x + k, _mm_div_pd(_mm_mul_pd(packed::load(b.phase + k), _mm_set1_pd(TwoPi)),
                                        _mm_loadu_pd(b.period + k)));
    }
#endif
    for (; k < count; ++k) {
        x[k] = (double{b.phase[k]} * TwoPi) / b.period[k];
    }
    maths::sinToFloats(x, b.sine, count);
}

// The block's samples into out[0..count-1].
template <int Type> void writeWaves(WaveBlock& b, int count, double rate, double sign, float* out) {
    if constexpr (Type == static_cast<int>(Oscillator::WaveType::Sine)) {
        findSines(b, count);
    }
    int k = 0;
#if defined(__SSE2__)
    for (; k + 1 < count; k += 2) {
        const __m128d v = _mm_mul_pd(wavePair<Type>(b, k, rate), _mm_set1_pd(sign));
        _mm_storel_pi(reinterpret_cast<__m64*>(out + k), _mm_cvtpd_ps(v));
    }
#endif
    for (; k < count; ++k) {
        out[k] = static_cast<float>(waveSample<Type>(b, k, rate) * sign);
    }
}

// The sample loop for one wave type (0: the type chosen per sample, the
// compact build's one loop). The phase counts samples into the current
// period; the period is divided anew only when the frequency's bits change.
// Speed builds find amplitude, frequency, period and phase (the part where
// each sample depends on the one before) for a block of samples first, then
// the block's waves, two at a time where SSE2 has it.
//
// AmpVaries and FreqVaries are false where nothing modulates that value (no
// sequencer, no source): it is then the same float at every sample.
template <int Type, bool AmpVaries = true, bool FreqVaries = true>
void renderWave(const WaveInputs& inputs, Oscillator::WaveType type, Noise& noise, float* out,
                int n) {
    using WaveType = Oscillator::WaveType;
    // A copy no one else can reach: its fields stay in registers across the
    // loop instead of being read again after every store.
    const WaveInputs in = inputs;
    constexpr bool Blocks =
        !maths::detail::CompactBuild && Type != 0 && Type != static_cast<int>(WaveType::Noise);
    const double rate = in.rate;
    float phase = 0.0f;
    float lastFrequency = 0.0f;
    double period = rate / 0.0;
    bool periodKnown = false;
    WaveBlock block;
    int blockStart = 0;
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const float ampIn =
            in.sequenced ? static_cast<float>(double{in.base} * double{in.sequencerAmplitude[at]})
                         : in.base;
        const auto amp =
            AmpVaries ? static_cast<float>(in.amplitudeSource.modulate(ampIn, i)) : in.base;
        const WaveType wave = Type == 0 ? type : static_cast<WaveType>(Type);
        if (Type != 0 && wave == WaveType::Noise) {
            // Noise needs neither the frequency nor the phase.
            out[at] = static_cast<float>(noiseSample(noise, amp) * in.sign);
            continue;
        }
        const float freqIn =
            in.sequenced ? static_cast<float>(
                               (double{in.sequencerFrequency[at]} * double{in.frequency}) * 0.1)
                         : in.frequency;
        const auto freq =
            FreqVaries ? static_cast<float>(in.frequencySource.modulate(freqIn, i)) : in.frequency;
        if (maths::detail::CompactBuild || !periodKnown ||
            (FreqVaries &&
             std::bit_cast<std::uint32_t>(freq) != std::bit_cast<std::uint32_t>(lastFrequency))) {
            period = rate / double{freq};
            lastFrequency = freq;
            periodKnown = true;
        }

        if constexpr (Blocks) {
            const int k = i - blockStart;
            block.phase[k] = phase;
            block.amp[k] = amp;
            block.freq[k] = freq;
            block.period[k] = period;
            if (k + 1 == WaveBlock::Size || i + 1 == n) {
                writeWaves<Type>(block, k + 1, rate, in.sign, out + blockStart);
                blockStart = i + 1;
            }
        } else {
            double v = 0.0;
            if (wave == WaveType::Sine) {
                const float s = maths::sinToFloat((double{phase} * TwoPi) / period);
                v = orderedProduct(s, amp);
            } else if (wave == WaveType::Saw) {
                v = sawSample(phase, freq, amp, rate);
            } else if (wave == WaveType::Square) {
                v = signedAmplitude(amp, squareIsNegative(phase, period));
            } else if (wave == WaveType::Noise) {
                v = noiseSample(noise, amp);
            }
            out[at] = static_cast<float>(v * in.sign);
        }

        // The float sum is the double sum rounded to a float: the phase is
        // never negative, and from 1 up the double sum is exact, below it the
        // phase is either large enough to keep it exact or too small to move
        // the float.
        phase = phase + 1.0f;
        // The wrap uses the frequency of the sample just produced; at or below
        // 0.0001 Hz (or negative) the counter just goes on counting. Inside one
        // period the remainder is the phase itself: only a wrap converts.
        if constexpr (maths::detail::CompactBuild) {
            if (double{freq} > 0.0001) {
                phase = static_cast<float>(maths::fmod(double{phase}, period));
            }
        } else {
            phase = nextPhase(phase, freq, period);
        }
    }
}

// renderWave for a wave type, specialised for an amplitude and a frequency
// that nothing modulates.
template <int Type> void renderSteadyOrNot(const WaveInputs& in, Noise& noise, float* out, int n) {
    const auto type = static_cast<Oscillator::WaveType>(Type);
    const bool ampVaries = in.sequenced || !in.amplitudeSource.isNone();
    const bool freqVaries = in.sequenced || !in.frequencySource.isNone();
    if (ampVaries && freqVaries) {
        renderWave<Type, true, true>(in, type, noise, out, n);
    } else if (ampVaries) {
        renderWave<Type, true, false>(in, type, noise, out, n);
    } else if (freqVaries) {
        renderWave<Type, false, true>(in, type, noise, out, n);
    } else {
        renderWave<Type, false, false>(in, type, noise, out, n);
    }
}

} // namespace

void Oscillator::render() {
    if (enabled == 0) {
        return;
    }
    const Sequencer& seq = patch->sequencer;
    const WaveInputs in{static_cast<float>(double(amplitude) * double{ByteScale}),
                        frequency,
                        (flags & Invert) != 0 ? -1.0 : 1.0,
                        patch->rate,
                        (flags & Sequenced) != 0,
                        seq.frequencyCurve.data(),
                        seq.amplitudeCurve.data(),
                        patch->curveOf(amplitudeSource),
                        patch->curveOf(frequencySource)};
    Noise& noise = patch->noise;
    // Every enabled render restarts the noise, so a Noise oscillator sounds the
    // same in every render and whatever the order of rendering.
    noise.reset();

    const int n = patch->sampleCount();
    float* out = buffer.data();
    if constexpr (maths::detail::CompactBuild) {
        renderWave<0>(in, waveType(), noise, out, n);
        return;
    }
    switch (waveType()) {
    case WaveType::Sine:
        renderSteadyOrNot<static_cast<int>(WaveType::Sine)>(in, noise, out, n);
        break;
    case WaveType::Saw:
        renderSteadyOrNot<static_cast<int>(WaveType::Saw)>(in, noise, out, n);
        break;
    case WaveType::Square:
        renderSteadyOrNot<static_cast<int>(WaveType::Square)>(in, noise, out, n);
        break;
    case WaveType::Noise:
        renderWave<static_cast<int>(WaveType::Noise)>(in, WaveType::Noise, noise, out, n);
        break;
    case WaveType::Triangle:
        // Deliberately silent: stored Patches that use this type rely on
        // it rendering 0 (a constant 0.5 when used as a modulator).
    default:
        // A type outside 1..5 (only from a hand-made file) is silent too.
        std::fill_n(out, n, static_cast<float>(0.0 * in.sign));
        break;
    }
}

} // namespace kilosynth
