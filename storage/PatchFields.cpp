#include "storage/PatchFields.h"

#include "engine/PatchFileLayout.h"
#include "storage/Truncation.h"

#include <bit>
#include <type_traits>

namespace kilosynth {

namespace {

template <class Member> struct MemberOf;
template <class Owner, class Value> struct MemberOf<Value Owner::*> { using OwnerType = Owner; };

// The object of the Patch that holds a member of `Owner`: the Patch itself,
// the oscillator, envelope or step at `index`, or the sequencer.
template <class Owner, class AnyPatch> auto& ownerIn(AnyPatch& patch, int index) {
    const auto at = static_cast<std::size_t>(index);
    if constexpr (std::is_same_v<Owner, Patch>) {
        return patch;
    } else if constexpr (std::is_same_v<Owner, Oscillator>) {
        return patch.oscillators.at(at);
    } else if constexpr (std::is_same_v<Owner, Envelope>) {
        return patch.envelopes.at(at);
    } else if constexpr (std::is_same_v<Owner, Sequencer>) {
        return patch.sequencer;
    } else {
        static_assert(std::is_same_v<Owner, SequencerStep>);
        return patch.sequencer.steps.at(at);
    }
}

// Calls `use` with a reference to the field's storage (std::uint8_t, float
// or ModSource, const when the Patch is).
template <class AnyPatch, class Use>
decltype(auto) withField(AnyPatch& patch, FieldAddress address, Use&& use) {
    return std::visit(
        [&](auto member) -> decltype(auto) {
            using Owner = typename MemberOf<decltype(member)>::OwnerType;
            return use(ownerIn<Owner>(patch, address.index).*member);
        },
        patchField(address.field).member);
}

template <class Value> using Plain = std::remove_cvref_t<Value>;

} // namespace

double fieldValue(const Patch& patch, FieldAddress address) {
    return withField(patch, address, [](const auto& value) { return static_cast<double>(value); });
}

void setFieldValue(Patch& patch, FieldAddress address, double value) {
    withField(patch, address, [value](auto& field) {
        using Value = Plain<decltype(field)>;
        if constexpr (std::is_same_v<Value, float>) {
            field = static_cast<float>(value);
        } else {
            field = static_cast<Value>(truncateToInt(value) & 0xFF);
        }
    });
}

std::uint32_t fieldBits(const Patch& patch, FieldAddress address) {
    return withField(patch, address, [](const auto& field) -> std::uint32_t {
        using Value = Plain<decltype(field)>;
        if constexpr (std::is_same_v<Value, float>) {
            return std::bit_cast<std::uint32_t>(field);
        } else {
            return static_cast<std::uint8_t>(field);
        }
    });
}

void setFieldBits(Patch& patch, FieldAddress address, std::uint32_t bits) {
    withField(patch, address, [bits](auto& field) {
        using Value = Plain<decltype(field)>;
        if constexpr (std::is_same_v<Value, float>) {
            field = std::bit_cast<float>(bits);
        } else {
            field = static_cast<Value>(static_cast<std::uint8_t>(bits));
        }
    });
}

bool isPartStored(const Patch& patch, FieldGroup group, int index) {
    const auto at = static_cast<std::size_t>(index);
    switch (group) {
    case FieldGroup::Sequencer:
        return patch.sequencer.enabled != 0;
    case FieldGroup::Step:
        return patch.sequencer.enabled != 0 && index < patchfile::StoredSteps;
    case FieldGroup::Envelope:
        return patch.envelopes.at(at).enabled != 0;
    case FieldGroup::Oscillator:
        return patch.oscillators.at(at).enabled != 0;
    case FieldGroup::Resonance:
        return (patch.effects & Patch::ResonanceOn) != 0;
    case FieldGroup::Delay:
        return (patch.effects & Patch::DelayOn) != 0;
    case FieldGroup::Flanger:
        return (patch.effects & Patch::FlangerOn) != 0;
    case FieldGroup::Main:
    case FieldGroup::Master:
        return true;
    }
    return true;
}

} // namespace kilosynth
