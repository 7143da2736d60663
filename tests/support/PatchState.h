#pragma once

#include "engine/Patch.h"
#include "storage/PatchFields.h"

#include <cstdint>
#include <vector>

namespace kilosynth::test {

// Every field of the field table, of every part (the settings of parts that
// are off included), and the sequencer's step count, as one comparable
// list. Two Patches with equal states load, save and render alike.
inline std::vector<std::uint32_t> patchState(const Patch& patch) {
    std::vector<std::uint32_t> state;
    forEachFieldAddress([&](FieldAddress address) { state.push_back(fieldBits(patch, address)); });
    state.push_back(static_cast<std::uint32_t>(patch.sequencer.stepCount));
    return state;
}

// Sets every field the file stores to a value unlike its default and unlike
// its neighbours, and switches everything on: the file holds all 184 bytes.
// The generators' on/off flags, the length, the rate and the effects byte get
// values of their own; sources cycle through none, env1..env8, osc1..osc7.
inline void fillEveryField(Patch& patch) {
    std::uint8_t next = 11;
    int sourceIndex = 0;
    forEachFieldAddress([&](FieldAddress address) {
        const PatchField& field = patchField(address.field);
        const bool stored = field.group != FieldGroup::Step || address.index < 16;
        if (field.file.encoding == FileSlot::Encoding::Header || !stored) {
            return;
        }
        switch (field.type) {
        case FieldType::Byte:
            next = static_cast<std::uint8_t>(next + 7);
            setFieldValue(patch, address, next);
            break;
        case FieldType::Float:
            setFieldValue(patch, address, 100.25 * (address.index + 1) + next);
            break;
        case FieldType::Source:
            setFieldValue(patch, address, sourceIndex++ % 16 - 1);
            break;
        }
    });
    patch.length = 21;
    patch.sequencer.enabled = 1;
    for (Envelope& envelope : patch.envelopes) {
        envelope.enabled = 1;
    }
    for (Oscillator& oscillator : patch.oscillators) {
        oscillator.enabled = 1;
    }
    patch.effects = 0xF7; // the three effect bits and four more kept as they are
}

} // namespace kilosynth::test
