#pragma once

#include "engine/Patch.h"
#include "generators/FieldLocks.h"

#include <cstdint>

namespace kilosynth {

// How far Mutate may go, in percent: 1 nudges a few settings a little, 100
// moves many of them a long way.
inline constexpr int MinMutationStrength = 1;
inline constexpr int MaxMutationStrength = 100;

// Mutate: small changes around the Patch as it is, drawn from `seed`, scaled
// by `strength` (clamped to 1..100; 0 or less changes nothing). The same Patch,
// seed, strength and locks give the same result on every machine.
//
// It nudges the values of the parts that are on (times and levels of the
// envelopes, the oscillators' frequencies and amplitudes, now and then a
// wave type or the Invert switch, the master effects, the sample length)
// and never touches what shapes the Patch: which parts are on, the
// modulation sources, the Sequenced and Envelope switches, the steps, the
// rate. So it changes nothing a patch file cannot store, and every value
// stays in its field's range. Locked fields, and locked bits of a byte
// field, keep their values; locking a field leaves the other fields'
// changes as they would have been.
void mutatePatch(Patch& patch, std::uint32_t seed, int strength, const FieldLocks& locks);

// The bits of a field that Mutate may change: every bit of a value it nudges,
// the wave type and the Invert switch of an oscillator's flags, none of the
// fields it leaves alone. What is worth locking.
std::uint8_t mutableBits(FieldId field);

} // namespace kilosynth
