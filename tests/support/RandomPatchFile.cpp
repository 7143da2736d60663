#include "tests/support/RandomPatchFile.h"

#include "engine/PatchFileLayout.h"

#include <bit>
#include <cstddef>
#include <initializer_list>
#include <iterator>

namespace kilosynth::test {

std::uint64_t SplitMix64::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::uint32_t SplitMix64::below(std::uint32_t bound) {
    // The high half of a 32 x 32-bit product: no modulo bias worth noticing.
    return static_cast<std::uint32_t>(((next() >> 32) * bound) >> 32);
}

namespace {

using namespace patchfile;

class FileMaker {
public:
    explicit FileMaker(std::uint64_t seed) : random_(seed) {}

    std::vector<std::uint8_t> make() {
        // How crowded this file is: a quarter, half or nearly all generators on.
        const std::uint32_t density = pick({25, 50, 90});
        for (int bit = 0; bit < 16; ++bit) {
            if (random_.chance(density)) {
                enableMask_ = static_cast<std::uint16_t>(enableMask_ | (1u << bit));
            }
        }
        const std::uint16_t enableMask = enableMask_;
        const bool sequencerOn = random_.chance(50);
        // Lengths 0 and 1 take the edge cases; the rest spread over 1..38.
        const std::uint32_t shortness = random_.below(100);
        const auto length = static_cast<std::uint8_t>(
            shortness < 4 ? 0 : (shortness < 10 ? 1 : 1 + random_.below(MaxLength)));
        const auto effects =
            static_cast<std::uint8_t>(random_.chance(50) ? random_.below(256) : random_.below(8));

        add(random_.chance(80) ? LeadingByte : anyByte());
        add(static_cast<std::uint8_t>(enableMask & 0xFFu));
        add(static_cast<std::uint8_t>(enableMask >> 8));
        add(static_cast<std::uint8_t>(length | (sequencerOn ? SequencerOnBit : 0)));
        add(static_cast<std::uint8_t>(random_.below(HighestRateCode + 1)));
        add(effects);

        if (sequencerOn) {
            add(percentByte());
            add(percentByte());
            for (int i = 0; i < StoredSteps; ++i) {
                add(note());
                add(stepFlags());
            }
        }
        for (std::size_t k = 0; k < EnvelopeCount; ++k) {
            if ((enableMask & envelopeBit(k)) != 0) {
                for (int field = 0; field < 9; ++field) {
                    add(byte());
                }
            }
        }
        for (std::size_t k = 0; k < OscillatorCount; ++k) {
            if ((enableMask & oscillatorBit(k)) != 0) {
                add(oscillatorFlags());
                addFloat(frequency(22050));
                add(byte());
                // The amplitude source mostly none: a source that is off
                // reads silence.
                add(static_cast<std::uint8_t>((sourceCode() << 4) |
                                              (random_.chance(60) ? 0u : sourceCode())));
            }
        }
        // The master record: the volume is mostly audible and unmodulated, and
        // the low-pass mostly open, or most files would render silence.
        add(sourcePair());
        add(static_cast<std::uint8_t>((random_.chance(85) ? 0 : sourceCode() << 4) | sourceCode()));
        add(random_.chance(85) ? static_cast<std::uint8_t>(64 + random_.below(192)) : byte());
        add(byte());
        add(byte());
        add(random_.chance(70) ? static_cast<std::uint8_t>(random_.below(128)) : byte());
        if ((effects & Patch::ResonanceOn) != 0) {
            // Mostly a filter that stays stable (up to about 2 kHz, no
            // sources): an unstable one turns the whole sample into -1.
            const bool stable = random_.chance(75);
            addFloat(stable ? static_cast<float>(random_.below(500001)) / 100.0f
                            : frequency(32767));
            add(byte());
            add(stable ? 0 : sourcePair());
        }
        if ((effects & Patch::DelayOn) != 0) {
            add(byte());
            add(byte());
        }
        if ((effects & Patch::FlangerOn) != 0) {
            add(byte());
            add(byte());
        }
        return bytes_;
    }

private:
    void add(std::uint8_t value) { bytes_.push_back(value); }
    void addFloat(float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            add(static_cast<std::uint8_t>(bits >> shift));
        }
    }

    std::uint32_t pick(std::initializer_list<std::uint32_t> values) {
        return values.begin()[random_.below(static_cast<std::uint32_t>(values.size()))];
    }

    std::uint8_t anyByte() { return static_cast<std::uint8_t>(random_.below(256)); }

    // Parameters: often the extremes or small values, otherwise anything.
    std::uint8_t byte() {
        const std::uint32_t kind = random_.below(4);
        if (kind == 0) {
            return static_cast<std::uint8_t>(pick({0, 1, 254, 255}));
        }
        if (kind == 1) {
            return static_cast<std::uint8_t>(random_.below(16));
        }
        return anyByte();
    }

    // The sequencer's attack and decay: the editor's 0..100, sometimes beyond.
    std::uint8_t percentByte() {
        return random_.chance(80) ? static_cast<std::uint8_t>(random_.below(101)) : anyByte();
    }

    std::uint8_t note() {
        if (random_.chance(30)) {
            return 0; // a rest
        }
        return static_cast<std::uint8_t>(random_.chance(85) ? 24 + random_.below(84)
                                                            : 1 + random_.below(255));
    }

    std::uint8_t stepFlags() {
        const std::uint32_t kind = random_.below(4);
        if (kind <= 1) {
            return 0;
        }
        return kind == 2 ? SequencerStep::Slide : anyByte();
    }

    // Mostly the four wave types that sound, sometimes the silent Triangle or
    // any of the 32; a quarter are modulators, a quarter follow the
    // sequencer, half are inverted.
    std::uint8_t oscillatorFlags() {
        const std::uint32_t type = random_.chance(85)   ? pick({1, 2, 4, 5})
                                   : random_.chance(40) ? 3
                                                        : random_.below(32);
        std::uint32_t flags = type;
        flags |= random_.chance(25) ? Oscillator::Modulator : 0u;
        flags |= random_.chance(25) ? Oscillator::Sequenced : 0u;
        flags |= random_.chance(50) ? Oscillator::Invert : 0u;
        return static_cast<std::uint8_t>(flags);
    }

    // A 4-bit source code: none half the time, mostly a generator that is on
    // otherwise (one that is off reads a silent buffer), sometimes any code.
    std::uint32_t sourceCode() {
        if (random_.chance(50)) {
            return 0;
        }
        if (random_.chance(70)) {
            // Codes 1..8 are env1..env8, 9..15 osc1..osc7.
            std::uint32_t onCodes[15];
            std::uint32_t count = 0;
            for (std::uint32_t code = 1; code <= 15; ++code) {
                const std::uint16_t bit =
                    code <= 8 ? envelopeBit(code - 1) : oscillatorBit(code - 9);
                if ((enableMask_ & bit) != 0) {
                    onCodes[count++] = code;
                }
            }
            if (count > 0) {
                return onCodes[random_.below(count)];
            }
        }
        return random_.below(16);
    }

    std::uint8_t sourcePair() {
        const std::uint32_t high = sourceCode();
        return static_cast<std::uint8_t>((high << 4) | sourceCode());
    }

    // Ordinary values up to `highest`, sequenced pitch factors, negative
    // values and the extremes a hand-made file may hold.
    float frequency(std::uint32_t highest) {
        const std::uint32_t kind = random_.below(10);
        if (kind <= 3) {
            return static_cast<float>(random_.below(2000000)) / 1000.0f;
        }
        if (kind == 4) {
            return static_cast<float>(random_.below(highest * 100 + 1)) / 100.0f;
        }
        if (kind == 5) {
            return static_cast<float>(random_.below(401)) / 10.0f;
        }
        if (kind == 6) {
            return -static_cast<float>(random_.below(2000000)) / 1000.0f;
        }
        if (kind == 7) {
            return std::bit_cast<float>(static_cast<std::uint32_t>(random_.next()));
        }
        static constexpr std::uint32_t Extremes[] = {
            0x00000000u, // 0
            0x80000000u, // -0
            0x7FC00000u, // NaN
            0xFFC00000u, // negative NaN
            0x7F800001u, // signalling NaN
            0x7FFFFFFFu, // NaN with every payload bit
            0x7F800000u, // infinity
            0xFF800000u, // -infinity
            0x00000001u, // the smallest denormal
            0x007FFFFFu, // the largest denormal
            0x80000001u, // a negative denormal
            0x7F7FFFFFu, // the largest float
            0xFF7FFFFFu, // the most negative float
            0x7149F2CAu, // 1e30
            0x0DA24260u, // 1e-30
            0x38D1B717u, // 0.0001, the phase-wrap threshold
            0x38D1B718u, // just above it
            0x3F800000u, // 1
        };
        return std::bit_cast<float>(Extremes[random_.below(std::size(Extremes))]);
    }

    SplitMix64 random_;
    std::uint16_t enableMask_ = 0;
    std::vector<std::uint8_t> bytes_;
};

} // namespace

std::vector<std::uint8_t> randomPatchFile(std::uint64_t seed) {
    return FileMaker(seed).make();
}

} // namespace kilosynth::test
