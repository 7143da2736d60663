#include "generators/FieldLocks.h"

namespace kilosynth {

std::uint8_t FieldLocks::lockedBits(FieldAddress address) const {
    const auto found = locked.find({address.field, address.index});
    return found == locked.end() ? std::uint8_t{0} : found->second;
}

bool FieldLocks::isLocked(FieldAddress address, std::uint8_t bits) const {
    return (lockedBits(address) & bits) == bits;
}

void FieldLocks::lock(FieldAddress address, std::uint8_t bits) {
    if (bits != 0) {
        locked[{address.field, address.index}] |= bits;
    }
}

void FieldLocks::unlock(FieldAddress address, std::uint8_t bits) {
    const auto found = locked.find({address.field, address.index});
    if (found == locked.end()) {
        return;
    }
    found->second = static_cast<std::uint8_t>(found->second & ~bits);
    if (found->second == 0) {
        locked.erase(found);
    }
}

} // namespace kilosynth
