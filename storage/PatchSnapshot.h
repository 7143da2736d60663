#pragma once

#include "storage/PatchFields.h"

#include <array>
#include <cstdint>

namespace kilosynth {

// Every field of the table, of every part, as it stood when taken: the
// settings of a Patch without its buffers, about a kilobyte. Restoring one
// puts the settings back; what they sound like comes from the next render.
class PatchSnapshot {
public:
    PatchSnapshot() = default;

    static PatchSnapshot of(const Patch& patch);

    // Writes every field back into `patch`.
    void applyTo(Patch& patch) const;

    // The stored bits of one field (see fieldBits).
    std::uint32_t bits(FieldAddress address) const;

    friend bool operator==(const PatchSnapshot&, const PatchSnapshot&) = default;

private:
    std::array<std::uint32_t, fieldAddressCount()> values{}; // in forEachFieldAddress order
};

} // namespace kilosynth
