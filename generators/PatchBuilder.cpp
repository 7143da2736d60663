#include "generators/PatchBuilder.h"

#include "generators/ByteValue.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kilosynth {

namespace {

// The floats nearest 440 * 2^(k/12) Hz for k = 0..11 (A4 up to G#5); other
// octaves are these times a power of two, which is exact.
constexpr std::array<float, 12> OctaveFromA4 = {
    0x1.b8p+8f,     0x1.d229ecp+8f, 0x1.ede22p+8f,  0x1.05a026p+9f, 0x1.152ecp+9f,  0x1.25aa2ep+9f,
    0x1.372082p+9f, 0x1.49a0a8p+9f, 0x1.5d3a6ep+9f, 0x1.71fe92p+9f, 0x1.87fed4p+9f, 0x1.9f4ep+9f,
};

} // namespace

PatchBuilder::PatchBuilder(Patch& patch, SeededRandom& random) : patch_(patch), random_(random) {
    patch_.restoreDefaults();
}

void PatchBuilder::setLength(int blocks) {
    patch_.length = static_cast<std::uint8_t>(std::clamp(blocks, 1, MaxLength));
}

ModSource PatchBuilder::addEnvelope(const EnvelopeShape& shape) {
    if (envelopesUsed_ == EnvelopeCount) {
        throw std::logic_error("a generator asked for a ninth envelope");
    }
    Envelope& envelope = patch_.envelopes[static_cast<std::size_t>(envelopesUsed_)];
    envelope.enabled = 1;
    shape.applyTo(envelope);
    return static_cast<ModSource>(FirstEnvelopeSource + envelopesUsed_++);
}

Oscillator& PatchBuilder::addOscillator(WaveType type, float frequency, int amplitude) {
    if (oscillatorsUsed_ == OscillatorCount) {
        throw std::logic_error("a generator asked for a ninth oscillator");
    }
    Oscillator& oscillator = patch_.oscillators[static_cast<std::size_t>(oscillatorsUsed_++)];
    oscillator.enabled = 1;
    oscillator.flags = static_cast<std::uint8_t>(type);
    oscillator.frequency = frequency;
    oscillator.amplitude = static_cast<std::uint8_t>(std::clamp(amplitude, 0, 255));
    return oscillator;
}

ModSource PatchBuilder::addModulator(WaveType type, float frequency, int amplitude) {
    // osc8 has no code in the file's source fields.
    if (oscillatorsUsed_ >= OscillatorCount - 1) {
        throw std::logic_error("a modulator must be one of osc1..osc7");
    }
    const int index = oscillatorsUsed_;
    Oscillator& oscillator = addOscillator(type, frequency, amplitude);
    oscillator.flags |= Oscillator::Modulator;
    return static_cast<ModSource>(FirstOscillatorSource + index);
}

float PatchBuilder::noteFrequency(int note) {
    const int fromA4 = std::clamp(note, 1, 127) - 69;
    // Floor division, so notes below A4 take the octaves below.
    const int octave = fromA4 >= 0 ? fromA4 / 12 : -((11 - fromA4) / 12);
    float frequency = OctaveFromA4[static_cast<std::size_t>(fromA4 - 12 * octave)];
    for (int k = 0; k < octave; ++k) {
        frequency *= 2.0f;
    }
    for (int k = 0; k > octave; --k) {
        frequency *= 0.5f;
    }
    return frequency;
}

float PatchBuilder::scaled(float frequency, int numerator, int denominator) {
    return frequency * static_cast<float>(numerator) / static_cast<float>(denominator);
}

std::uint8_t PatchBuilder::ratioByte(int numerator, int denominator) {
    const int level = numerator * 255 / denominator;
    return static_cast<std::uint8_t>(std::clamp(level, 1, 255));
}

float PatchBuilder::resonanceField(int hz) {
    return static_cast<float>(hz * 255) / 100.0f;
}

std::uint8_t PatchBuilder::timeFor(int milliseconds) const {
    // 255ths of length * 1024 samples at 44100 samples per second.
    const long long samples = static_cast<long long>(milliseconds) * 44100 / 1000;
    const long long total = static_cast<long long>(patch_.length) * BlockSize;
    const long long time = total > 0 ? samples * 255 / total : 255;
    return static_cast<std::uint8_t>(std::clamp<long long>(time, 1, 255));
}

void PatchBuilder::maybeEcho(int percent, Range time, Range level) {
    if (!random_.chance(percent)) {
        return;
    }
    patch_.effects |= Patch::DelayOn;
    patch_.delayTime = clampToByte(random_.between(time.lo, time.hi));
    patch_.delayLevel = clampToByte(random_.between(level.lo, level.hi));
}

void PatchBuilder::maybeFlanger(int percent, Range rate, Range depth) {
    if (!random_.chance(percent)) {
        return;
    }
    patch_.effects |= Patch::FlangerOn;
    patch_.flangerRate = clampToByte(random_.between(rate.lo, rate.hi));
    patch_.flangerDelay = clampToByte(random_.between(depth.lo, depth.hi));
}

} // namespace kilosynth
