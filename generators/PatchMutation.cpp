#include "generators/PatchMutation.h"

#include "generators/PatchBuilder.h"
#include "generators/SeededRandom.h"

#include <algorithm>
#include <array>

namespace kilosynth {

namespace {

// Mutations draw from a stream of their own, apart from the generators'.
constexpr std::uint64_t MutationStream = std::uint64_t{0x4d757461} << 32;

// The wave types a mutation picks from. Triangle renders silence and noise has
// no pitch: an oscillator becomes neither, and a noise stays noise.
constexpr std::array<Oscillator::WaveType, 3> PitchedWaves{
    Oscillator::WaveType::Sine, Oscillator::WaveType::Saw, Oscillator::WaveType::Square};

// Whether a field is heard and in the file: its part is on. A mutation
// leaves the sequencer's steps as they are.
bool isPartOn(const Patch& patch, FieldAddress address) {
    const FieldGroup group = patchField(address.field).group;
    return group != FieldGroup::Step && isPartStored(patch, group, address.index);
}

// What a mutation does to a field.
enum class Change { None, Nudge, Scale, Length, OscillatorFlags };

Change changeOf(FieldId field) {
    switch (field) {
    case FieldId::Length:
        return Change::Length;
    case FieldId::Frequency:
    case FieldId::ResonanceFreq:
        return Change::Scale;
    case FieldId::OscillatorFlags:
        return Change::OscillatorFlags;
    case FieldId::SequencerAttack:
    case FieldId::SequencerDecay:
    case FieldId::EnvelopeDelay:
    case FieldId::EnvelopeAttack:
    case FieldId::EnvelopeHold:
    case FieldId::EnvelopeDecay:
    case FieldId::EnvelopeSustain:
    case FieldId::EnvelopeLevel:
    case FieldId::EnvelopeRelease:
    case FieldId::EnvelopeAmp:
    case FieldId::EnvelopeBasePoint:
    case FieldId::Amplitude:
    case FieldId::Volume:
    case FieldId::Limit:
    case FieldId::Wrap:
    case FieldId::Cutoff:
    case FieldId::Reso:
    case FieldId::DelayTime:
    case FieldId::DelayLevel:
    case FieldId::FlangerRate:
    case FieldId::FlangerDelay:
        return Change::Nudge;
    default:
        // The rate, the on switches, the effects switches, the sources and
        // the steps shape the Patch: they stay.
        return Change::None;
    }
}

class Mutation {
public:
    Mutation(Patch& mutated, std::uint32_t seed, int percent)
        : patch(mutated), random(MutationStream | seed), strength(percent) {}

    // Every field that may change draws the same numbers whatever is locked,
    // so a lock keeps its field and changes nothing else.
    void apply(FieldAddress address, std::uint8_t lockedBits) {
        const Change change = changeOf(address.field);
        if (change == Change::None || !isPartOn(patch, address)) {
            return;
        }
        const double before = fieldValue(patch, address);
        const double after = mutated(change, address, before);
        if (lockedBits == FieldLocks::AllBits || after == before) {
            return;
        }
        if (lockedBits == 0 || patchField(address.field).type != FieldType::Byte) {
            setFieldValue(patch, address, lockedBits == 0 ? after : before);
            return;
        }
        const auto kept = static_cast<int>(before) & lockedBits;
        const auto changed = static_cast<int>(after) & ~lockedBits & 0xFF;
        setFieldValue(patch, address, kept | changed);
    }

private:
    double mutated(Change change, FieldAddress address, double value) {
        const PatchField& field = patchField(address.field);
        switch (change) {
        case Change::Nudge: {
            // Up to a quarter of the range at full strength, at least one step.
            const bool changes = random.chance(25 + strength / 2);
            const int reach = std::max(1, static_cast<int>(field.maximum) * strength / 400);
            const int delta = random.between(-reach, reach);
            if (!changes) {
                return value;
            }
            return std::clamp(value + delta, 0.0, static_cast<double>(field.maximum));
        }
        case Change::Scale: {
            // Up to 60 % either way at full strength, as a ratio of whole
            // numbers in exact float arithmetic.
            const bool changes = random.chance(25 + strength / 2);
            const int reach = std::max(1, 6 * strength);
            const int permille = random.between(-reach, reach);
            if (!changes) {
                return value;
            }
            const float scaled =
                PatchBuilder::scaled(static_cast<float>(value), 1000 + permille, 1000);
            return std::clamp(static_cast<double>(scaled), 0.0, static_cast<double>(field.maximum));
        }
        case Change::Length: {
            const bool changes = random.chance(strength / 4);
            const int reach = std::max(1, strength / 20);
            const int delta = random.between(-reach, reach);
            if (!changes || value < 1.0) {
                return value;
            }
            return std::clamp(value + delta, 1.0, static_cast<double>(MaxLength));
        }
        case Change::OscillatorFlags: {
            auto flags = static_cast<std::uint8_t>(value);
            const bool newWave = random.chance(strength / 8);
            const Oscillator::WaveType wave = random.pick(PitchedWaves);
            const bool flip = random.chance(strength / 10);
            const auto type = static_cast<Oscillator::WaveType>(flags & Oscillator::WaveTypeMask);
            if (newWave && type != Oscillator::WaveType::Noise) {
                flags = static_cast<std::uint8_t>((flags & ~Oscillator::WaveTypeMask) |
                                                  static_cast<std::uint8_t>(wave));
            }
            if (flip) {
                flags ^= Oscillator::Invert;
            }
            return flags;
        }
        case Change::None:
            break;
        }
        return value;
    }

    Patch& patch;
    SeededRandom random;
    int strength;
};

} // namespace

std::uint8_t mutableBits(FieldId field) {
    switch (changeOf(field)) {
    case Change::None:
        return 0;
    case Change::OscillatorFlags:
        return Oscillator::WaveTypeMask | Oscillator::Invert;
    default:
        return FieldLocks::AllBits;
    }
}

void mutatePatch(Patch& patch, std::uint32_t seed, int strength, const FieldLocks& locks) {
    if (strength < MinMutationStrength) {
        return;
    }
    Mutation mutation(patch, seed, std::min(strength, MaxMutationStrength));
    forEachFieldAddress(
        [&](FieldAddress address) { mutation.apply(address, locks.lockedBits(address)); });
}

} // namespace kilosynth
