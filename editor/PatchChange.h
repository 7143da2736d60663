#pragma once

#include "storage/PatchFields.h"

namespace kilosynth {

// What one edit changed: one field of one part, or the whole Patch (a load,
// "New", an undo or a redo, an edit of many fields at once).
struct PatchChange {
    bool wholePatch = false;
    FieldAddress field; // when not the whole Patch

    static PatchChange of(FieldAddress address) { return {false, address}; }
    static PatchChange whole() { return {true, {}}; }

    // Whether the change reaches this field of this part.
    bool touches(FieldAddress address) const { return wholePatch || field == address; }
};

} // namespace kilosynth
