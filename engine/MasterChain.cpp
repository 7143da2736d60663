#include "engine/MasterChain.h"

#include "engine/Constants.h"
#include "engine/Conversion.h"
#include "engine/PackedDoubles.h"
#include "engine/Patch.h"
#include "engine/StageCoefficients.h"
#include "engine/maths/Maths.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kilosynth {

namespace {

float single(double v) {
    return static_cast<float>(v);
}

// A byte parameter scaled to 0..1, as a float.
float byteScaled(std::uint8_t value) {
    return single(value * double{ByteScale});
}

// Overdrive (pre-gain and hard clip) and a triangle wave folder of period 4.
void overdriveAndWrap(Patch& p, int n) {
    const float limit = single(p.limit * double{ByteScale} * 10.0);
    const float wrap = single(double{byteScaled(p.wrap)} * 20.0);
    const SourceCurve limitCurve = p.curveOf(p.limitSource);
    const SourceCurve wrapCurve = p.curveOf(p.wrapSource);
    float* mix = p.mix.data();
    const auto overdriveOne = [&](int i) {
        const double x = mix[i];
        const double g = limitCurve.modulate(limit, i);
        const float y = single(clampUnit(x * (g + 1.0)));
        const double h = wrapCurve.modulate(wrap, i);
        const double w = maths::fabs(roundedProduct(h + 1.0, double{y}) + 1.0);
        // w folded into 0..2: w mod 2, or 2 minus it where trunc(w / 2) is
        // odd, which is where w mod 4 (exact) is 2 or more. NaN and infinity
        // stay NaN.
        double a = maths::fmod(w, 4.0);
        if (a >= 2.0) {
            a = 4.0 - a;
        }
        mix[i] = single(clampUnit(a - 1.0));
    };
    int i = 0;
#if defined(__SSE2__)
    // With no fold (wrap 0, nothing modulating it or the drive) the stage
    // only drives and clamps: y + 1 - 1 is y again wherever y + 1 is exact,
    // |y| >= 2^-29, and +0 for a zero of either sign. Four samples at a time
    // (in floats alone without drive: x * 1 is x); a group with a smaller
    // value takes the scalar steps.
    const bool foldsNothing = wrap == 0.0f && wrapCurve.isNone() && limitCurve.isNone();
    if (!maths::detail::CompactBuild && foldsNothing) {
        const __m128d gain = _mm_set1_pd(double{limit} + 1.0);
        const __m128 smallestExact = _mm_set1_ps(0x1p-29f);
        const __m128 signMask = _mm_set1_ps(-0.0f);
        for (; i + 3 < n; i += 4) {
            __m128 y;
            if (limit == 0.0f) {
                y = packed::clampUnit(_mm_loadu_ps(mix + i));
            } else {
                const __m128d low = packed::clampUnit(_mm_mul_pd(packed::load(mix + i), gain));
                const __m128d high = packed::clampUnit(_mm_mul_pd(packed::load(mix + i + 2), gain));
                y = _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
            }
            const __m128 zero = _mm_cmpeq_ps(y, _mm_setzero_ps());
            const __m128 exact = _mm_cmpge_ps(_mm_andnot_ps(signMask, y), smallestExact);
            if (_mm_movemask_ps(_mm_or_ps(zero, exact)) == 15) {
                _mm_storeu_ps(mix + i, _mm_andnot_ps(zero, y));
            } else {
                for (int k = i; k < i + 4; ++k) {
                    overdriveOne(k);
                }
            }
        }
    }
    // Two at a time where both folds stay within w < 8 (fmod's inline cases);
    // a pair with anything else (NaN included) takes the scalar steps.
    if constexpr (!maths::detail::CompactBuild) {
        const __m128d one = _mm_set1_pd(1.0);
        const __m128d two = _mm_set1_pd(2.0);
        const __m128d four = _mm_set1_pd(4.0);
        for (; i + 1 < n; i += 2) {
            const __m128d x = packed::load(mix + i);
            const __m128d g = packed::modulate(limitCurve, limit, i);
            const __m128d y = packed::single(packed::clampUnit(_mm_mul_pd(x, _mm_add_pd(g, one))));
            const __m128d h = packed::modulate(wrapCurve, wrap, i);
            const __m128d w =
                packed::magnitude(_mm_add_pd(packed::roundedProducts(_mm_add_pd(h, one), y), one));
            if (_mm_movemask_pd(_mm_cmplt_pd(w, _mm_set1_pd(8.0))) != 3) {
                overdriveOne(i);
                overdriveOne(i + 1);
                continue;
            }
            __m128d a = packed::select(_mm_cmplt_pd(w, four), w, _mm_sub_pd(w, four));
            a = packed::select(_mm_cmpge_pd(a, two), _mm_sub_pd(four, a), a);
            packed::store(mix + i, packed::clampUnit(_mm_sub_pd(a, one)));
        }
    }
#endif
    for (; i < n; ++i) {
        overdriveOne(i);
    }
}

// One-pole low-pass; the first sample always becomes 0.
void lowPass(Patch& p, int n) {
    const float cut = single(maths::sqrt(double{byteScaled(p.cutoff)}));
    const SourceCurve cutCurve = p.curveOf(p.cutoffSource);
    float* mix = p.mix.data();
    mix[0] = 0.0f;
    // A cutoff of 0 with no source multiplies the previous output by +0: the
    // result is x itself, but for the sign of a zero, as long as both are
    // finite. Each sample then no longer waits for the one before.
    const bool passThrough =
        !maths::detail::CompactBuild && cut == 0.0f && !std::signbit(cut) && cutCurve.isNone();
    for (int i = 1; i < n; ++i) {
        const double x = mix[i];
        const double previous = mix[i - 1];
        if (passThrough && std::isfinite(x) && std::isfinite(previous)) {
            if (x == 0.0) {
                // (previous - x) * +0 is -0 only where previous < 0 (or both
                // are zeros of other signs); -0 + -0 is the one sum that
                // stays -0.
                mix[i] = std::signbit(x) && previous < 0.0 ? -0.0f : 0.0f;
            }
            continue;
        }
        const double c = cutCurve.modulate(cut, i);
        mix[i] = single(roundedProduct(previous - x, c) + x);
    }
}

// One sample of the resonance: the mix value in `sample` filtered with gain
// k and damping factor, the state in s0 (rate of change) and s1 (output).
void resonanceStep(float& sample, double k, double factor, float& s0, float& s1) {
    const double x = sample;
    const double v = roundedProduct(k, x - double{s1}) + double{s0};
    s0 = single(v);
    s1 = single(v + double{s1});
    sample = s1;
    s0 = single(double{s0} * factor);
}

// Two-state resonant low-pass. A frequency or resonance of 0 divides by zero
// and turns the rest of the signal into NaN, which the volume stage clamps.
// The cosine (with what follows from it alone) and the damping factor are
// computed anew only when the bits of the frequency or the resonance they come
// from change, which a constant or an envelope's flat stretch leaves alone.
// With Record, the gain and damping of every sample go to gainOut and
// dampingOut as well. Computed in the same loop as the filter, whose
// sample-to-sample wait leaves room for the cosines.
template <bool Record>
void resonance(Patch& p, int n, double* gainOut = nullptr, double* dampingOut = nullptr) {
    const float freq = single(double{single(double{p.resonanceFreq} * double{ByteScale})} * 100.0);
    const float reso = single(double{byteScaled(p.reso)} * 50.0);
    const SourceCurve freqCurve = p.curveOf(p.resonanceFreqSource);
    const SourceCurve resoCurve = p.curveOf(p.resoSource);
    float* mix = p.mix.data();
    const double sqrt2 = maths::sqrt(2.0);
    const double rate = p.rate;
    float s0 = 0.0f; // rate of change
    float s1 = 0.0f; // output
    bool known = false;
    std::uint32_t lastF = 0;
    std::uint64_t lastR = 0;
    double c = 0.0;
    double k = 0.0;
    double d = 0.0;    // c - 1 as a float
    double root = 0.0; // sqrt(2) sqrt(-d^3), which only c decides
    double factor = 0.0;
    for (int i = 0; i < n; ++i) {
        const float f = single(freqCurve.modulate(freq, i));
        const double r = resoCurve.modulate(reso, i);
        const auto fBits = std::bit_cast<std::uint32_t>(f);
        const auto rBits = std::bit_cast<std::uint64_t>(r);
        // A size-optimised build computes both at every sample: the same bits.
        if (maths::detail::CompactBuild || !known || fBits != lastF) {
            c = maths::cos((double{f} * TwoPi) / rate);
            k = 2.0 - roundedProduct(2.0, c);
            d = single(c - 1.0);
            root = roundedProduct(sqrt2, maths::sqrt(-(d * d * d)));
            known = false; // the factor depends on c
        }
        if (maths::detail::CompactBuild || !known || rBits != lastR) {
            factor = (root + roundedProduct(r, d)) / (r * d);
        }
        known = true;
        lastF = fBits;
        lastR = rBits;
        if constexpr (Record) {
            gainOut[i] = k;
            dampingOut[i] = factor;
        }
        resonanceStep(mix[i], k, factor, s0, s1);
    }
}

// The resonance over the mix with the gain and damping a recording run kept.
void resonanceWith(Patch& p, int n, const double* gain, const double* damping) {
    float* mix = p.mix.data();
    float s0 = 0.0f;
    float s1 = 0.0f;
    for (int i = 0; i < n; ++i) {
        resonanceStep(mix[i], gain[i], damping[i], s0, s1);
    }
}

// Feedback delay: y[i] = x[i] + level * y[i - length]. The line starts from
// silence at every render.
void feedbackDelay(Patch& p, int n, float* line) {
    const int length = 25 * p.delayTime + 1;
    const float level = byteScaled(p.delayLevel);
    float* mix = p.mix.data();
    std::fill_n(line, length, 0.0f);
    // slot is i % length, counted on rather than divided for.
    int slot = 0;
    const auto delayOne = [&](int i) {
        const double x = mix[i];
        const double d = line[slot]; // read before it is overwritten
        line[slot] = single((x + d) * double{level});
        mix[i] = single(d + x);
        slot = slot + 1 == length ? 0 : slot + 1;
    };
    int i = 0;
#if defined(__SSE2__)
    // Two at a time where both slots lie before the line's end (never, in a
    // line of one sample). Such a line was written at least two samples
    // back, so the pair's slots already hold what each sample reads.
    if (!maths::detail::CompactBuild) {
        const __m128d feedback = _mm_set1_pd(double{level});
        while (i + 1 < n) {
            if (slot + 1 == length) {
                delayOne(i);
                ++i;
                continue;
            }
            const __m128d x = packed::load(mix + i);
            const __m128d d = packed::load(line + slot);
            packed::store(line + slot, _mm_mul_pd(_mm_add_pd(x, d), feedback));
            packed::store(mix + i, _mm_add_pd(d, x));
            slot = slot + 2 == length ? 0 : slot + 2;
            i += 2;
        }
    }
#endif
    for (; i < n; ++i) {
        delayOne(i);
    }
}

// The flanger's tap for a sweep value s = sin(i * sweep): i - (s + 1) depth
// as a float, kept within 0..i. Every step rounds monotonically and depth is
// never negative, so the tap never rises as s does.
float flangerTap(int i, double s, float depth) {
    const double t = i - roundedProduct(s + 1.0, double{depth});
    // t never exceeds i; the bounds also keep the conversion defined.
    return t >= 0.0 ? std::min(single(t), static_cast<float>(i)) : 0.0f;
}

// The taps of samples start .. start + count - 1 (at most 64). The tap is a
// float near i and never rises as the sine does, so a sine known only within
// bounds gives the exact tap wherever both bounds give the same one; the rare
// rest computes the correctly rounded sine.
void flangerTaps(int start, int count, float sweep, float depth, float* taps) {
    if constexpr (maths::detail::CompactBuild) {
        // Less code: the sine itself, one sample at a time.
        for (int k = 0; k < count; ++k) {
            taps[k] = flangerTap(start + k, maths::sin((start + k) * double{sweep}), depth);
        }
        return;
    }
    maths::SineEnclosure sines[64];
    maths::sinSweepEnclosures(start, count, sweep, sines);
    for (int k = 0; k < count; ++k) {
        const int i = start + k;
        const float tap = flangerTap(i, sines[k].hi, depth);
        taps[k] = sines[k].lo == sines[k].hi || flangerTap(i, sines[k].lo, depth) == tap
                      ? tap
                      : flangerTap(i, maths::sin(i * double{sweep}), depth);
    }
}

// In-place flanger whose tap sweeps with a sine over the whole sample. The
// last sample is never processed, so a tap never reads past it. The taps of
// a block are found first, apart from the mixing, which waits on samples it
// has just written.
//
// With keptTaps, the taps go there as well (reuse false) or come from there
// (reuse true).
void flanger(Patch& p, int n, float* keptTaps = nullptr, bool reuse = false) {
    if (n - 1 <= 0) {
        return;
    }
    // The sweep in radians per sample and its depth in samples.
    const float sweep = single(p.flangerRate * 0.05 / n);
    const float depth = single(p.flangerDelay * 0.25);
    float* mix = p.mix.data();
    constexpr int TapBlock = maths::detail::CompactBuild ? 1 : 64;
    float blockTaps[TapBlock];
    for (int start = 0; start < n - 1; start += TapBlock) {
        const int count = std::min(TapBlock, n - 1 - start);
        float* taps = keptTaps != nullptr ? keptTaps + start : blockTaps;
        if (!reuse) {
            flangerTaps(start, count, sweep, depth, taps);
        }
        for (int k = 0; k < count; ++k) {
            const int i = start + k;
            const double x = mix[i];
            const float tap = taps[k];
            const int j = static_cast<int>(tap);
            const double phi = maths::fmodOne(double{tap});
            const double a = mix[j];
            const double b = mix[j + 1];
            mix[i] = single((roundedProduct(b - a, phi) + a + x) * 0.5);
        }
    }
}

void outputVolume(Patch& p, int n) {
    const float volume = single(p.volume * double{VolumeScale});
    const SourceCurve volumeCurve = p.curveOf(p.volumeSource);
    float* mix = p.mix.data();
    int i = 0;
#if defined(__SSE2__)
    if constexpr (!maths::detail::CompactBuild) {
        for (; i + 1 < n; i += 2) {
            const __m128d base =
                packed::single(_mm_mul_pd(packed::load(mix + i), _mm_set1_pd(double{volume})));
            __m128d v = base;
            if (!volumeCurve.isNone()) {
                __m128d x = packed::load(volumeCurve.values + i);
                if (volumeCurve.shifted) {
                    x = _mm_mul_pd(_mm_add_pd(x, _mm_set1_pd(1.0)), _mm_set1_pd(0.5));
                }
                v = packed::orderedProducts(base, x);
            }
            packed::store(mix + i, packed::clampUnit(v));
        }
    }
#endif
    for (; i < n; ++i) {
        const float base = single(double{mix[i]} * double{volume});
        mix[i] = single(clampUnit(volumeCurve.modulate(base, i)));
    }
}

} // namespace

void MasterChain::run(Patch& patch) {
    for (int stage = 0; stage < StageCount; ++stage) {
        runStage(patch, static_cast<Stage>(stage));
    }
}

void MasterChain::runStage(Patch& patch, Stage stage) {
    const int n = patch.sampleCount();
    switch (stage) {
    case Stage::OverdriveAndWrap:
        overdriveAndWrap(patch, n);
        break;
    case Stage::LowPass:
        lowPass(patch, n);
        break;
    case Stage::Resonance:
        if ((patch.effects & Patch::ResonanceOn) != 0) {
            resonance<false>(patch, n);
        }
        break;
    case Stage::Delay:
        if ((patch.effects & Patch::DelayOn) != 0) {
            feedbackDelay(patch, n, delayLine.data());
        }
        break;
    case Stage::Flanger:
        if ((patch.effects & Patch::FlangerOn) != 0) {
            flanger(patch, n);
        }
        break;
    case Stage::Volume:
        outputVolume(patch, n);
        break;
    }
}

void MasterChain::runStage(Patch& patch, Stage stage, StageCoefficients& kept, bool reuse) {
    const int n = patch.sampleCount();
    if (stage == Stage::Resonance && (patch.effects & Patch::ResonanceOn) != 0) {
        if (reuse) {
            resonanceWith(patch, n, kept.resonanceGain.data(), kept.resonanceDamping.data());
        } else {
            resonance<true>(patch, n, kept.resonanceGain.data(), kept.resonanceDamping.data());
        }
    } else if (stage == Stage::Flanger && (patch.effects & Patch::FlangerOn) != 0) {
        flanger(patch, n, kept.flangerTaps.data(), reuse);
    } else {
        runStage(patch, stage);
    }
}

} // namespace kilosynth
