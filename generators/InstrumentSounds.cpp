// Instruments: pitched notes on the equal-tempered scale, and the sequencer's
// arpeggios.
//
// Every random draw is a statement of its own: the order in which a call's
// arguments are evaluated is up to the compiler, and the draws must come in
// the same order everywhere.

#include "generators/ByteValue.h"
#include "generators/CategorySounds.h"

#include <algorithm>
#include <array>

namespace kilosynth::sounds {

namespace {

using WaveType = Oscillator::WaveType;

// Chords as semitones above the root.
struct Chord {
    std::array<int, 4> intervals;
    int size;
};
constexpr std::array<Chord, 6> Chords = {{
    {{0, 4, 7, 0}, 3},  // major
    {{0, 3, 7, 0}, 3},  // minor
    {{0, 5, 7, 0}, 3},  // suspended fourth
    {{0, 2, 7, 0}, 3},  // suspended second
    {{0, 4, 7, 11}, 4}, // major seventh
    {{0, 3, 7, 10}, 4}, // minor seventh
}};

// Where a second chord's root lies from the first: a fourth or a minor
// third, up or down.
constexpr std::array<int, 4> ChordMoves = {-5, -3, 3, 5};

constexpr std::array<WaveType, 2> Bright = {WaveType::Saw, WaveType::Square};

// The times and sustain level of a note contour, drawn one by one.
struct NoteShape {
    int attack;
    int hold;
    int decay;
    int level;
    int release;
};

// A note contour that rises in `attack`, holds, falls to `level` and stays
// there, then fades to silence by the end of the sample: the times (in
// 256ths of the sample) always fit the sample.
EnvelopeShape note(const NoteShape& t) {
    const int sustain = std::max(0, 250 - t.attack - t.hold - t.decay - t.release);
    return {.attack = clampToByte(t.attack),
            .hold = clampToByte(t.hold),
            .decay = clampToByte(t.decay),
            .sustain = clampToByte(sustain),
            .level = clampToByte(t.level),
            .release = clampToByte(t.release)};
}

// A low-pass that starts open and closes as the note goes on: the patch's
// `cutoff` smooths more the higher the curve, which rises from `from`
// (255ths) to full within `closing` 256ths of the sample.
struct ClosingFilter {
    int cutoff;
    int from;
    int closing;

    void applyTo(PatchBuilder& build) const {
        Patch& patch = build.patch();
        patch.cutoff = clampToByte(cutoff);
        patch.cutoffSource = build.addEnvelope(EnvelopeShape::rise(closing, from));
    }
};

} // namespace

// One or two saws or squares low in the bass range, a sine an octave below
// now and then, and a low-pass that closes as the note decays.
void bass(PatchBuilder& build) {
    SeededRandom& random = build.random();
    Patch& patch = build.patch();
    build.setLength(random.between(10, 24));

    const float hz = PatchBuilder::noteFrequency(random.between(28, 43));
    const ModSource level = build.addEnvelope(note({.attack = random.between(0, 3),
                                                    .hold = random.between(20, 90),
                                                    .decay = random.between(60, 140),
                                                    .level = random.between(0, 120),
                                                    .release = random.between(10, 30)}));
    const WaveType wave = random.pick(Bright);
    Oscillator& main = build.addOscillator(wave, hz, random.between(100, 140));
    main.amplitudeSource = level;
    if (random.chance(70)) {
        const int detune = random.between(1002, 1008);
        const int amplitude = random.between(60, 90);
        Oscillator& second =
            build.addOscillator(WaveType::Saw, PatchBuilder::scaled(hz, detune, 1000), amplitude);
        second.amplitudeSource = level;
    }
    if (random.chance(40)) {
        Oscillator& sub = build.addOscillator(WaveType::Sine, hz * 0.5f, random.between(70, 110));
        sub.amplitudeSource = level;
    }
    const ClosingFilter filter = {.cutoff = random.between(215, 245),
                                  .from = random.between(100, 200),
                                  .closing = random.between(40, 150)};
    filter.applyTo(build);
    if (random.chance(40)) {
        patch.limit = clampToByte(random.between(1, 6));
    }
}

// A bright saw or square voice, often with a second detuned voice, vibrato
// from a slow modulator and an echo.
void lead(PatchBuilder& build) {
    SeededRandom& random = build.random();
    Patch& patch = build.patch();
    build.setLength(random.between(12, 30));

    float hz = PatchBuilder::noteFrequency(random.between(57, 79));
    ModSource vibrato = SourceNone;
    if (random.chance(60)) {
        // A modulator reads 0.5 +- depth / 2: the voices are tuned an octave
        // up to sound at the note.
        const int tenthsHz = random.between(40, 70);
        const int depth = random.between(2, 6);
        vibrato = build.addModulator(WaveType::Sine, static_cast<float>(tenthsHz) / 10.0f, depth);
        hz *= 2.0f;
    }
    const ModSource level = build.addEnvelope(note({.attack = random.between(2, 20),
                                                    .hold = random.between(20, 80),
                                                    .decay = random.between(40, 100),
                                                    .level = random.between(130, 210),
                                                    .release = random.between(10, 50)}));
    const WaveType wave = random.pick(Bright);
    Oscillator& main = build.addOscillator(wave, hz, random.between(90, 120));
    main.amplitudeSource = level;
    main.frequencySource = vibrato;
    if (random.chance(70)) {
        const WaveType secondWave = random.pick(Bright);
        const int detune = random.between(1002, 1010);
        const int amplitude = random.between(40, 70);
        Oscillator& second =
            build.addOscillator(secondWave, PatchBuilder::scaled(hz, detune, 1000), amplitude);
        second.amplitudeSource = level;
        second.frequencySource = vibrato;
    }
    patch.cutoff = clampToByte(random.between(60, 170));
    build.maybeEcho(50, {120, 255}, {40, 80});
}

// A chord of detuned saw pairs with a slow attack and release, softened by
// the low-pass, now and then with flanger and a long echo.
void pad(PatchBuilder& build) {
    SeededRandom& random = build.random();
    Patch& patch = build.patch();
    build.setLength(random.between(30, 38));

    const int root = random.between(45, 60);
    const Chord& chord = random.pick(Chords);
    const ModSource level = build.addEnvelope(note({.attack = random.between(60, 140),
                                                    .hold = random.between(20, 60),
                                                    .decay = random.between(20, 60),
                                                    .level = random.between(150, 220),
                                                    .release = random.between(30, 70)}));
    const int voices = 2 * chord.size;
    const int amplitude = random.between(400, 520) / voices;
    for (int k = 0; k < chord.size; ++k) {
        const int interval = chord.intervals[static_cast<std::size_t>(k)];
        const float hz = PatchBuilder::noteFrequency(root + interval);
        const int below = 1000 - random.between(1, 4);
        const int above = 1000 + random.between(2, 6);
        for (const int detune : {below, above}) {
            Oscillator& voice = build.addOscillator(
                WaveType::Saw, PatchBuilder::scaled(hz, detune, 1000), amplitude);
            voice.amplitudeSource = level;
        }
    }
    patch.cutoff = clampToByte(random.between(150, 215));
    build.maybeFlanger(50, {20, 80}, {20, 60});
    build.maybeEcho(50, {180, 255}, {40, 80});
}

// A short, bright attack that darkens and dies away quickly, sometimes with
// a quieter voice an octave up.
void pluck(PatchBuilder& build) {
    SeededRandom& random = build.random();
    build.setLength(random.between(8, 18));

    const float hz = PatchBuilder::noteFrequency(random.between(48, 76));
    const int hold = random.between(0, 10);
    const int fall = random.between(60, 170);
    const ModSource level = build.addEnvelope(EnvelopeShape::hit(hold, fall));
    const WaveType wave = random.pick(Bright);
    Oscillator& main = build.addOscillator(wave, hz, random.between(150, 200));
    main.amplitudeSource = level;
    if (random.chance(50)) {
        const ModSource shorter = build.addEnvelope(EnvelopeShape::hit(0, random.between(20, 60)));
        Oscillator& octave =
            build.addOscillator(WaveType::Square, hz * 2.0f, random.between(40, 80));
        octave.amplitudeSource = shorter;
    }
    const ClosingFilter filter = {.cutoff = random.between(120, 220),
                                  .from = random.between(20, 120),
                                  .closing = random.between(5, 40)};
    filter.applyTo(build);
}

// The sequencer plays a chord (or two) as a 16-step pattern, up, down, up
// and down or shuffled, with the odd rest; one or two sequenced voices, an
// echo now and then.
void arpeggio(PatchBuilder& build) {
    SeededRandom& random = build.random();
    Patch& patch = build.patch();
    build.setLength(random.between(24, 38));

    const int root = random.between(45, 60);
    const Chord& first = random.pick(Chords);
    const bool twoChords = random.chance(50);
    const Chord& second = twoChords ? random.pick(Chords) : first;
    const int secondRoot = twoChords ? root + random.pick(ChordMoves) : root;
    const int octaves = random.between(1, 2);
    enum Order { Up, Down, UpAndDown, Shuffled };
    const auto order = static_cast<Order>(random.between(Up, Shuffled));

    Sequencer& sequencer = patch.sequencer;
    sequencer.enabled = 1;
    sequencer.attack = clampToByte(random.between(0, 10));
    sequencer.decay = clampToByte(random.between(20, 90));
    // Eight steps per chord; a position counts chord notes up from the root.
    for (int half = 0; half < 2; ++half) {
        const Chord& chord = half == 0 ? first : second;
        const int chordRoot = half == 0 ? root : secondRoot;
        const int positions = chord.size * octaves;
        int position = 0;
        for (int k = 0; k < 8; ++k) {
            if (order == Up) {
                position = k % positions;
            } else if (order == Down) {
                position = positions - 1 - k % positions;
            } else if (order == UpAndDown) {
                const int cycle = 2 * positions - 2;
                position = k % cycle < positions ? k % cycle : cycle - k % cycle;
            } else if (k > 0) {
                // Shuffled, but never the same note twice in a row.
                position = (position + random.between(1, positions - 1)) % positions;
            }
            const int interval = chord.intervals[static_cast<std::size_t>(position % chord.size)];
            const bool rest = k != 0 && random.chance(8);
            SequencerStep& step = sequencer.steps[static_cast<std::size_t>(8 * half + k)];
            step.note = rest ? 0 : clampToByte(chordRoot + 12 * (position / chord.size) + interval);
        }
    }

    const WaveType wave = random.pick(Bright);
    Oscillator& main = build.addOscillator(wave, 10.0f, random.between(100, 150));
    main.flags |= Oscillator::Sequenced;
    if (random.chance(60)) {
        // An octave up (20 tenths of the note) or a slight detune (10.05).
        const bool octaveUp = random.chance(50);
        const int amplitude = random.between(40, 80);
        Oscillator& voice =
            build.addOscillator(WaveType::Saw, octaveUp ? 20.0f : 10.05f, amplitude);
        voice.flags |= Oscillator::Sequenced;
    }
    patch.cutoff = clampToByte(random.between(40, 160));
    build.maybeEcho(60, {100, 255}, {50, 100});
}

} // namespace kilosynth::sounds
