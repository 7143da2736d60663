#include "storage/PatchSnapshot.h"

namespace kilosynth {

namespace {

// Where each field's values start in a snapshot.
constexpr std::array<std::size_t, patchFields().size()> FieldStarts = [] {
    std::array<std::size_t, patchFields().size()> starts{};
    std::size_t next = 0;
    for (const PatchField& field : patchFields()) {
        starts[static_cast<std::size_t>(field.id)] = next;
        next += static_cast<std::size_t>(instanceCount(field.group));
    }
    return starts;
}();

} // namespace

PatchSnapshot PatchSnapshot::of(const Patch& patch) {
    PatchSnapshot snapshot;
    std::size_t next = 0;
    forEachFieldAddress(
        [&](FieldAddress address) { snapshot.values[next++] = fieldBits(patch, address); });
    return snapshot;
}

void PatchSnapshot::applyTo(Patch& patch) const {
    std::size_t next = 0;
    forEachFieldAddress(
        [&](FieldAddress address) { setFieldBits(patch, address, values[next++]); });
}

std::uint32_t PatchSnapshot::bits(FieldAddress address) const {
    return values.at(FieldStarts[static_cast<std::size_t>(address.field)] +
                     static_cast<std::size_t>(address.index));
}

} // namespace kilosynth
