#pragma once

#include "engine/Patch.h"
#include "storage/PatchFields.h"
#include "tests/support/RandomPatchFile.h"

#include <cstdint>

namespace kilosynth::test {

// One edit between two renders: a field of the field table and the bits it
// stores there (setFieldBits).
struct FieldEdit {
    FieldAddress address;
    std::uint32_t bits = 0;

    void applyTo(Patch& patch) const { setFieldBits(patch, address, bits); }
};

// An edit of the Patch as it stands, drawn from `random`. Every kind of field
// has the same chance: the length, the effect switches, the rate, the
// sequencer, a step, an envelope, an oscillator, the master settings, the
// resonance, the delay and the flanger. Switches mostly flip (a generator or
// an effect going on or off, an oscillator becoming a modulator), values range
// from the editor's to any byte or float a hand-made file may hold (NaN,
// infinities, sources that name no generator), rates are those a file sets.
//
// The draws of a seed never change: recorded renders of edit sequences depend
// on them. The fields are named here, not taken by their place in the table,
// so a new row in the table leaves them alone.
FieldEdit randomEdit(SplitMix64& random, const Patch& patch);

} // namespace kilosynth::test
