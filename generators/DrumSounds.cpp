// Drums: short, percussive, mostly unpitched or falling in pitch.
//
// Every random draw is a statement of its own: the order in which a call's
// arguments are evaluated is up to the compiler, and the draws must come in
// the same order everywhere.

#include "generators/ByteValue.h"
#include "generators/CategorySounds.h"

namespace kilosynth::sounds {

namespace {

using WaveType = Oscillator::WaveType;

// A sine that starts at `startHz` and falls to `endHz` within `fall` 256ths
// of the sample, under the contour `body`: the tone of a kick or a tom.
void fallingSine(PatchBuilder& build, int startHz, int endHz, int fall, const EnvelopeShape& body,
                 int amplitude) {
    const ModSource pitch =
        build.addEnvelope(EnvelopeShape::fall(fall, PatchBuilder::ratioByte(endHz, startHz)));
    const ModSource level = build.addEnvelope(body);
    Oscillator& sine = build.addOscillator(WaveType::Sine, static_cast<float>(startHz), amplitude);
    sine.frequencySource = pitch;
    sine.amplitudeSource = level;
}

// A burst of noise that dies within `milliseconds`: a beater's click, a skin.
void noiseBurst(PatchBuilder& build, int milliseconds, int amplitude) {
    const ModSource level = build.addEnvelope(EnvelopeShape::hit(0, build.timeFor(milliseconds)));
    Oscillator& noise = build.addOscillator(WaveType::Noise, 0.0f, amplitude);
    noise.amplitudeSource = level;
}

} // namespace

// A sine whose pitch falls fast from a few hundred Hz to the low end of the
// bass, with a short decay; sometimes a click of noise on top and a touch of
// overdrive.
void kick(PatchBuilder& build) {
    SeededRandom& random = build.random();
    Patch& patch = build.patch();
    build.setLength(random.between(8, 14));

    const int startHz = random.between(160, 420);
    const int endHz = random.between(42, 68);
    const int fallMs = random.between(25, 60);
    const int hold = random.between(0, 40);
    const int fall = random.between(150, 210);
    const int amplitude = random.between(190, 235);
    fallingSine(build, startHz, endHz, build.timeFor(fallMs), EnvelopeShape::hit(hold, fall),
                amplitude);
    if (random.chance(50)) {
        const int clickMs = random.between(2, 6);
        const int clickAmplitude = random.between(30, 80);
        noiseBurst(build, clickMs, clickAmplitude);
    }
    if (random.chance(50)) {
        patch.limit = clampToByte(random.between(1, 6));
    }
}

// A noise burst over a short sine body with a small pitch drop; the low-pass
// decides how bright the noise is.
void snare(PatchBuilder& build) {
    SeededRandom& random = build.random();
    Patch& patch = build.patch();
    build.setLength(random.between(6, 12));

    const int bodyHz = random.between(150, 250);
    const int dropMs = random.between(10, 40);
    const int dropTo = random.between(140, 210);
    const ModSource pitch = build.addEnvelope(EnvelopeShape::fall(build.timeFor(dropMs), dropTo));
    const int bodyMs = random.between(40, 110);
    const ModSource bodyLevel = build.addEnvelope(EnvelopeShape::hit(0, build.timeFor(bodyMs)));
    const int bodyAmplitude = random.between(110, 170);
    Oscillator& body =
        build.addOscillator(WaveType::Sine, static_cast<float>(bodyHz * 3 / 2), bodyAmplitude);
    body.frequencySource = pitch;
    body.amplitudeSource = bodyLevel;

    const int rattleHold = random.between(0, 15);
    const int rattleFall = random.between(110, 220);
    const ModSource rattle = build.addEnvelope(EnvelopeShape::hit(rattleHold, rattleFall));
    const int noiseAmplitude = random.between(120, 190);
    Oscillator& noise = build.addOscillator(WaveType::Noise, 0.0f, noiseAmplitude);
    noise.amplitudeSource = rattle;
    if (random.chance(40)) {
        // A second, higher body tone gives the drum its ring.
        const int ringAmplitude = random.between(30, 70);
        Oscillator& ring =
            build.addOscillator(WaveType::Sine, static_cast<float>(bodyHz * 5 / 2), ringAmplitude);
        ring.frequencySource = pitch;
        ring.amplitudeSource = bodyLevel;
    }
    patch.cutoff = clampToByte(random.between(0, 80));
}

// Short high noise with a few metallic square partials, closed (tight) or
// now and then open (longer), through a resonant peak in the highs.
void hiHat(PatchBuilder& build) {
    SeededRandom& random = build.random();
    Patch& patch = build.patch();
    const bool open = random.chance(30);
    build.setLength(open ? random.between(8, 14) : random.between(3, 6));

    const int hold = random.between(0, 10);
    const int fall = open ? random.between(150, 230) : random.between(60, 200);
    const ModSource level = build.addEnvelope(EnvelopeShape::hit(hold, fall));
    const int noiseAmplitude = random.between(130, 200);
    Oscillator& noise = build.addOscillator(WaveType::Noise, 0.0f, noiseAmplitude);
    noise.amplitudeSource = level;
    const int partials = random.between(1, 3);
    for (int k = 0; k < partials; ++k) {
        const int hz = random.between(3200, 9800);
        const int amplitude = random.between(15, 45);
        Oscillator& metal =
            build.addOscillator(WaveType::Square, static_cast<float>(hz), amplitude);
        metal.amplitudeSource = level;
    }
    // A resonant peak high up lifts the top of the noise over its lows.
    patch.effects |= Patch::ResonanceOn;
    patch.resonanceFreq = PatchBuilder::resonanceField(random.between(7000, 11000));
    patch.reso = clampToByte(random.between(10, 25));
    patch.volume = clampToByte(random.between(60, 90));
}

// Three or four quick bursts of noise and a longer tail, through a resonant
// band at one to two and a half kHz.
void clap(PatchBuilder& build) {
    SeededRandom& random = build.random();
    Patch& patch = build.patch();
    build.setLength(random.between(8, 14));

    const int bursts = random.between(3, 4);
    const int gapMs = random.between(8, 14);
    const int gap = build.timeFor(gapMs);
    const int amplitude = random.between(150, 200);
    for (int k = 0; k < bursts; ++k) {
        // Each burst dies before the next starts, so they are heard apart.
        const int burstMs = random.between(gapMs / 2, gapMs - 2);
        const ModSource burst =
            build.addEnvelope({.delay = clampToByte(k * gap), .decay = build.timeFor(burstMs)});
        Oscillator& noise = build.addOscillator(WaveType::Noise, 0.0f, amplitude);
        noise.amplitudeSource = burst;
    }
    const int tailFall = random.between(80, 170);
    const ModSource tail =
        build.addEnvelope({.delay = clampToByte(bursts * gap), .decay = clampToByte(tailFall)});
    Oscillator& noise = build.addOscillator(WaveType::Noise, 0.0f, amplitude);
    noise.amplitudeSource = tail;

    patch.effects |= Patch::ResonanceOn;
    patch.resonanceFreq = PatchBuilder::resonanceField(random.between(1000, 2500));
    patch.reso = clampToByte(random.between(10, 22));
    patch.volume = clampToByte(random.between(110, 160));
}

// Like a kick, but higher and with a slower fall: the pitch drops by about an
// octave over the first part of the note.
void tom(PatchBuilder& build) {
    SeededRandom& random = build.random();
    build.setLength(random.between(10, 18));

    const int endHz = random.between(70, 200);
    const int startHz = endHz * random.between(15, 25) / 10;
    const int fall = random.between(30, 100);
    const int hold = random.between(0, 20);
    const int decay = random.between(150, 230);
    const int amplitude = random.between(190, 245);
    fallingSine(build, startHz, endHz, fall, EnvelopeShape::hit(hold, decay), amplitude);
    if (random.chance(50)) {
        const int skinMs = random.between(15, 40);
        const int skinAmplitude = random.between(20, 50);
        noiseBurst(build, skinMs, skinAmplitude);
    }
}

} // namespace kilosynth::sounds
