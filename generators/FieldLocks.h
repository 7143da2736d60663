#pragma once

#include "storage/PatchFields.h"

#include <cstdint>
#include <map>
#include <utility>

namespace kilosynth {

// The settings the user locked against Mutate: whole fields of one part (the
// frequency of osc2), or some bits of a byte field (the Invert switch of
// osc1, the wave type in the same byte).
class FieldLocks {
public:
    static constexpr std::uint8_t AllBits = 0xFF;

    // The locked bits of the field; 0 when it is not locked at all.
    std::uint8_t lockedBits(FieldAddress address) const;
    // Whether every one of `bits` is locked.
    bool isLocked(FieldAddress address, std::uint8_t bits = AllBits) const;

    void lock(FieldAddress address, std::uint8_t bits = AllBits);
    void unlock(FieldAddress address, std::uint8_t bits = AllBits);

    bool empty() const { return locked.empty(); }
    void clear() { locked.clear(); }

    friend bool operator==(const FieldLocks&, const FieldLocks&) = default;

private:
    using Key = std::pair<FieldId, int>;
    std::map<Key, std::uint8_t> locked; // never holds 0
};

} // namespace kilosynth
