#pragma once

#include "engine/Patch.h"
#include "generators/EnvelopeShape.h"
#include "generators/SeededRandom.h"

#include <cfloat>
#include <cstdint>

// A seed must make the same file everywhere, and frequencies are made with
// float arithmetic: each operation must be rounded to float by itself.
#if defined(__FAST_MATH__)
#error "the sound generators need exact floating-point arithmetic: build without fast-math"
#endif
#if FLT_EVAL_METHOD != 0
#error "the sound generators need float arithmetic without excess precision (FLT_EVAL_METHOD 0)"
#endif

namespace kilosynth {

// What the sound generators build a Patch with: hands out the next free
// envelope or oscillator, switched on, and keeps to what a patch file can
// store, so a generated Patch saves and loads back exactly:
// - a modulation source is an envelope or one of osc1..osc7 (the file has no
//   code for osc8 or the sequencer);
// - modulator oscillators read envelopes only, and are read by the others;
//   every source is then rendered before its reader, and every render of
//   the Patch gives the same samples.
// Frequencies and levels are made from integers with exact or correctly
// rounded float arithmetic only (no libm), so they are the same bytes on
// every machine.
class PatchBuilder {
public:
    using WaveType = Oscillator::WaveType;

    // Starts from the Patch's defaults (restoreDefaults) with every generator off.
    PatchBuilder(Patch& patch, SeededRandom& random);

    Patch& patch() { return patch_; }
    SeededRandom& random() { return random_; }

    // The sample length in Blocks (1 to MaxLength).
    void setLength(int blocks);

    // Switches on the next free envelope with this shape; returns it as a
    // modulation source.
    ModSource addEnvelope(const EnvelopeShape& shape);

    // Switches on the next free oscillator, heard in the mix.
    Oscillator& addOscillator(WaveType type, float frequency, int amplitude);

    // Switches on the next free oscillator as a modulator (not heard; read as
    // 0..1); returns it as a modulation source. Its own sources, if any, must
    // be envelopes.
    ModSource addModulator(WaveType type, float frequency, int amplitude);

    // Free oscillators left (a modulator must also fit below osc8).
    int freeOscillators() const { return OscillatorCount - oscillatorsUsed_; }

    // The float nearest 440 * 2^((note - 69) / 12) Hz, for notes 1 to 127:
    // the same value the Sequencer plays for that note.
    static float noteFrequency(int note);

    // frequency * numerator / denominator: a detune (1003 / 1000) or an
    // interval as a ratio of whole numbers (3 / 2).
    static float scaled(float frequency, int numerator, int denominator);

    // numerator / denominator in 255ths (0 < numerator <= denominator),
    // rounded down and at least 1: an envelope level that multiplies a
    // frequency by that ratio.
    static std::uint8_t ratioByte(int numerator, int denominator);

    // The `resonanceFreq` field for a filter frequency in whole Hz (the field
    // counts 1/2.55 Hz).
    static float resonanceField(int hz);

    // An envelope time (in 255ths or 256ths of the sample) for a duration in
    // milliseconds at the Patch's current length, at least 1 and at most 255.
    std::uint8_t timeFor(int milliseconds) const;

    // Inclusive bounds of a random draw.
    struct Range {
        int lo;
        int hi;
    };

    // In `percent` of the Patches: the echo on, its time and level drawn
    // from the ranges (the fields delayTime and delayLevel).
    void maybeEcho(int percent, Range time, Range level);

    // In `percent` of the Patches: the flanger on, its rate and depth drawn
    // from the ranges (flangerRate and flangerDelay).
    void maybeFlanger(int percent, Range rate, Range depth);

private:
    Patch& patch_;
    SeededRandom& random_;
    int envelopesUsed_ = 0;
    int oscillatorsUsed_ = 0;
};

} // namespace kilosynth
