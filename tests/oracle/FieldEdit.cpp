#include "tests/oracle/FieldEdit.h"

#include "engine/PatchFileLayout.h"

#include <array>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <span>

namespace kilosynth::test {

namespace {

// The kinds of field an edit picks from, each with the same chance.
constexpr std::array<std::initializer_list<FieldId>, 11> Kinds = {{
    {FieldId::Length},
    {FieldId::Effects},
    {FieldId::Rate},
    {FieldId::SequencerEnabled, FieldId::SequencerAttack, FieldId::SequencerDecay},
    {FieldId::StepNote, FieldId::StepFlags},
    {FieldId::EnvelopeEnabled, FieldId::EnvelopeDelay, FieldId::EnvelopeAttack,
     FieldId::EnvelopeHold, FieldId::EnvelopeDecay, FieldId::EnvelopeSustain,
     FieldId::EnvelopeLevel, FieldId::EnvelopeRelease, FieldId::EnvelopeAmp,
     FieldId::EnvelopeBasePoint},
    {FieldId::OscillatorEnabled, FieldId::OscillatorFlags, FieldId::Frequency,
     FieldId::FrequencySource, FieldId::Amplitude, FieldId::AmplitudeSource},
    {FieldId::Volume, FieldId::VolumeSource, FieldId::Limit, FieldId::LimitSource, FieldId::Wrap,
     FieldId::WrapSource, FieldId::Cutoff, FieldId::CutoffSource},
    {FieldId::ResonanceFreq, FieldId::ResonanceFreqSource, FieldId::Reso, FieldId::ResoSource},
    {FieldId::DelayTime, FieldId::DelayLevel},
    {FieldId::FlangerRate, FieldId::FlangerDelay},
}};

class EditMaker {
public:
    EditMaker(SplitMix64& random, const Patch& patch) : random_(random), patch_(patch) {}

    FieldEdit make() {
        const auto& kind = Kinds[random_.below(Kinds.size())];
        const FieldId field = kind.begin()[random_.below(static_cast<std::uint32_t>(kind.size()))];
        FieldAddress address{field, 0};
        const int instances = instanceCount(patchField(field).group);
        if (patchField(field).group == FieldGroup::Step) {
            // Mostly the steps that play; now and then one beyond them.
            address.index =
                static_cast<int>(random_.chance(90) ? random_.below(16) : 16 + random_.below(48));
        } else if (instances > 1 && random_.chance(80)) {
            // Mostly an oscillator or envelope that is on, where an edit is heard.
            address.index = instanceThatIsOn(patchField(field).group, instances);
        } else {
            address.index = static_cast<int>(random_.below(static_cast<std::uint32_t>(instances)));
        }
        return {address, bitsFor(address)};
    }

private:
    std::uint32_t bitsFor(FieldAddress address) {
        const std::uint32_t now = fieldBits(patch_, address);
        switch (address.field) {
        case FieldId::Length:
            // Beyond 38 the render stops at 38.
            return random_.chance(85) ? random_.below(MaxLength + 1) : anyByte();
        case FieldId::Effects:
            return random_.chance(80) ? now ^ (1u << random_.below(3)) : anyByte();
        case FieldId::Rate:
            return floatBits(static_cast<float>(std::ldexp(
                patchfile::LowestRate, int(random_.below(patchfile::HighestRateCode + 1)))));
        case FieldId::SequencerEnabled:
        case FieldId::EnvelopeEnabled:
        case FieldId::OscillatorEnabled:
            return random_.chance(80) ? (now == 0 ? 1u : 0u) : anyByte();
        case FieldId::OscillatorFlags:
            return oscillatorFlags(now);
        case FieldId::Frequency:
            return floatBits(frequency());
        case FieldId::ResonanceFreq:
            // Mostly a filter that stays stable, as the effects page sets it.
            return floatBits(random_.chance(75) ? static_cast<float>(random_.below(500001)) / 100.0f
                                                : frequency());
        case FieldId::StepNote:
            return random_.chance(30) ? 0u
                                      : (random_.chance(85) ? 24 + random_.below(84) : anyByte());
        case FieldId::StepFlags:
            return random_.chance(50) ? (now ^ SequencerStep::Slide) : anyByte();
        default:
            break;
        }
        if (patchField(address.field).type == FieldType::Source) {
            // None, a generator or the sequencer; sometimes a byte that
            // names nothing.
            return random_.chance(85) ? static_cast<std::uint8_t>(int(random_.below(18)) - 1)
                                      : anyByte();
        }
        return byte();
    }

    // One of the oscillators or envelopes that are on, or any when none is.
    int instanceThatIsOn(FieldGroup group, int instances) {
        std::array<int, 8> on{};
        std::uint32_t count = 0;
        for (int k = 0; k < instances; ++k) {
            const auto at = static_cast<std::size_t>(k);
            const Generator& generator = group == FieldGroup::Oscillator
                                             ? static_cast<const Generator&>(patch_.oscillators[at])
                                             : patch_.envelopes[at];
            if (generator.enabled != 0) {
                on[count++] = k;
            }
        }
        return count == 0 ? static_cast<int>(random_.below(static_cast<std::uint32_t>(instances)))
                          : on[random_.below(count)];
    }

    std::uint32_t anyByte() { return random_.below(256); }

    // Parameters: often the extremes or small values, otherwise anything.
    std::uint32_t byte() {
        const std::uint32_t kind = random_.below(4);
        if (kind == 0) {
            static constexpr std::array<std::uint32_t, 4> Extremes = {0, 1, 254, 255};
            return Extremes[random_.below(Extremes.size())];
        }
        return kind == 1 ? random_.below(16) : anyByte();
    }

    // A modulator or not, sequenced, inverted, another wave type (one of the
    // 32 now and then), or any byte.
    std::uint32_t oscillatorFlags(std::uint32_t now) {
        switch (random_.below(5)) {
        case 0:
            return now ^ Oscillator::Modulator;
        case 1:
            return now ^ Oscillator::Sequenced;
        case 2:
            return now ^ Oscillator::Invert;
        case 3: {
            const std::uint32_t type =
                random_.chance(85) ? 1 + random_.below(5) : random_.below(32);
            return (now & ~std::uint32_t{Oscillator::WaveTypeMask}) | type;
        }
        default:
            return anyByte();
        }
    }

    // Ordinary frequencies, sequenced pitch factors, negative values and the
    // extremes.
    float frequency() {
        switch (random_.below(6)) {
        case 0:
        case 1:
            return static_cast<float>(random_.below(2000000)) / 1000.0f;
        case 2:
            return static_cast<float>(random_.below(2205001)) / 100.0f;
        case 3:
            return static_cast<float>(random_.below(401)) / 10.0f;
        case 4:
            return -static_cast<float>(random_.below(2000000)) / 1000.0f;
        default: {
            static constexpr std::array<std::uint32_t, 9> Extremes = {
                0x00000000u, // 0
                0x80000000u, // -0
                0x7FC00000u, // NaN
                0x7F800000u, // infinity
                0xFF800000u, // -infinity
                0x00000001u, // the smallest denormal
                0x7F7FFFFFu, // the largest float
                0x38D1B717u, // 0.0001
                0x3F800000u, // 1
            };
            return std::bit_cast<float>(Extremes[random_.below(Extremes.size())]);
        }
        }
    }

    static std::uint32_t floatBits(float value) { return std::bit_cast<std::uint32_t>(value); }

    SplitMix64& random_;
    const Patch& patch_;
};

} // namespace

FieldEdit randomEdit(SplitMix64& random, const Patch& patch) {
    return EditMaker(random, patch).make();
}

} // namespace kilosynth::test
