// Sound effects for games and demos: sweeps, noise, jingles.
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

constexpr std::array<WaveType, 2> Bright = {WaveType::Saw, WaveType::Square};

} // namespace

// A fast falling square or saw sweep from a few kHz down to a fraction of
// it, sometimes doubled by a detuned voice and echoed.
void laser(PatchBuilder& build) {
    SeededRandom& random = build.random();
    build.setLength(random.between(5, 14));

    const int startHz = random.between(1200, 4800);
    const int endPercent = random.between(4, 25);
    const int fall = random.between(60, 200);
    const ModSource sweep =
        build.addEnvelope(EnvelopeShape::fall(fall, PatchBuilder::ratioByte(endPercent, 100)));
    const int hold = random.between(20, 100);
    const int decay = random.between(100, 200);
    const ModSource level = build.addEnvelope(EnvelopeShape::hit(hold, decay));
    const WaveType wave = random.pick(Bright);
    Oscillator& main =
        build.addOscillator(wave, static_cast<float>(startHz), random.between(110, 150));
    main.frequencySource = sweep;
    main.amplitudeSource = level;
    if (random.chance(50)) {
        const int detune = random.between(1005, 1030);
        const int amplitude = random.between(40, 80);
        Oscillator& second = build.addOscillator(
            wave, PatchBuilder::scaled(static_cast<float>(startHz), detune, 1000), amplitude);
        second.frequencySource = sweep;
        second.amplitudeSource = level;
    }
    build.maybeEcho(40, {20, 80}, {60, 120});
}

// Long noise through a low-pass that darkens as the blast fades, a low sine
// rumble falling underneath, and overdrive.
void explosion(PatchBuilder& build) {
    SeededRandom& random = build.random();
    Patch& patch = build.patch();
    build.setLength(random.between(24, 38));

    const int hold = random.between(0, 30);
    const int decay = random.between(180, 250);
    const ModSource blast = build.addEnvelope(EnvelopeShape::hit(hold, decay));
    Oscillator& noise = build.addOscillator(WaveType::Noise, 0.0f, random.between(200, 250));
    noise.amplitudeSource = blast;

    const int rumbleHz = random.between(35, 60);
    const int rumbleEnd = random.between(100, 180);
    const ModSource drop = build.addEnvelope(EnvelopeShape::fall(200, rumbleEnd));
    Oscillator& rumble = build.addOscillator(WaveType::Sine, static_cast<float>(rumbleHz * 2),
                                             random.between(40, 90));
    rumble.frequencySource = drop;
    rumble.amplitudeSource = blast;

    const int darkening = random.between(30, 120);
    const int from = random.between(80, 160);
    patch.cutoff = clampToByte(random.between(170, 235));
    patch.cutoffSource = build.addEnvelope(EnvelopeShape::rise(darkening, from));
    patch.limit = clampToByte(random.between(10, 40));
    build.maybeEcho(30, {150, 255}, {40, 80});
}

// The coin jingle: a short note that jumps up by an interval and rings out.
void pickup(PatchBuilder& build) {
    SeededRandom& random = build.random();
    build.setLength(random.between(5, 12));

    constexpr std::array<int, 5> Intervals = {3, 4, 5, 7, 12};
    const int high = random.between(76, 93);
    const int interval = random.pick(Intervals);
    // The low note as a share of the high one, held until the jump.
    const float highHz = PatchBuilder::noteFrequency(high);
    const float lowHz = PatchBuilder::noteFrequency(high - interval);
    const int jumpAt = random.between(40, 90);
    const auto lowShare = static_cast<int>(lowHz * 1000.0f / highHz);
    const ModSource jump =
        build.addEnvelope({.delay = clampToByte(jumpAt),
                           .hold = 255,
                           .basePoint = PatchBuilder::ratioByte(lowShare, 1000)});
    const int hold = random.between(60, 140);
    const int decay = random.between(60, 140);
    const ModSource level = build.addEnvelope(EnvelopeShape::hit(hold, decay));
    const WaveType wave = random.chance(70) ? WaveType::Square : WaveType::Sine;
    Oscillator& tone = build.addOscillator(wave, highHz, random.between(100, 150));
    tone.frequencySource = jump;
    tone.amplitudeSource = level;
}

// A very short beep: one square or sine note, now and then bending up or
// down on the way.
void blip(PatchBuilder& build) {
    SeededRandom& random = build.random();
    build.setLength(random.between(2, 5));

    const float hz = PatchBuilder::noteFrequency(random.between(72, 96));
    const int hold = random.between(20, 120);
    const int decay = random.between(60, 130);
    const ModSource level = build.addEnvelope(EnvelopeShape::hit(hold, decay));
    const WaveType wave = random.chance(60) ? WaveType::Square : WaveType::Sine;
    Oscillator& tone = build.addOscillator(wave, hz, random.between(110, 170));
    tone.amplitudeSource = level;
    const int bend = random.between(0, 2); // none, up, down
    if (bend != 0) {
        const int share = random.between(150, 220);
        const int time = random.between(40, 160);
        // Up: rises from the share to 1.0; down: falls from 1.0 to the share.
        tone.frequencySource = build.addEnvelope(bend == 1 ? EnvelopeShape::rise(time, share)
                                                           : EnvelopeShape::fall(time, share));
    }
}

// A long rising sweep of saw and noise that swells to the end of the sample,
// through a filter that opens as it rises.
void riser(PatchBuilder& build) {
    SeededRandom& random = build.random();
    Patch& patch = build.patch();
    build.setLength(random.between(30, 38));

    const int rise = random.between(180, 245);
    const int from = random.between(10, 40);
    const ModSource sweep = build.addEnvelope(EnvelopeShape::rise(rise, from));
    // Full height just before the end, then a quick fade so the sample does
    // not stop with a click.
    const ModSource swell = build.addEnvelope(
        {.attack = clampToByte(rise), .hold = clampToByte(250 - rise), .release = 5});
    const int topHz = random.between(1500, 5000);
    Oscillator& saw =
        build.addOscillator(WaveType::Saw, static_cast<float>(topHz), random.between(90, 140));
    saw.frequencySource = sweep;
    saw.amplitudeSource = swell;
    if (random.chance(70)) {
        Oscillator& noise = build.addOscillator(WaveType::Noise, 0.0f, random.between(50, 110));
        noise.amplitudeSource = swell;
    }
    // Smoothing falls away as the sweep rises: the curve falls from 1.0.
    patch.cutoff = clampToByte(random.between(150, 230));
    patch.cutoffSource = build.addEnvelope(EnvelopeShape::fall(rise, 10));
    build.maybeFlanger(50, {30, 120}, {20, 60});
}

} // namespace kilosynth::sounds
