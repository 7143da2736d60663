#pragma once

#include "engine/Patch.h"
#include "storage/PatchFields.h"

#include <cstring>

namespace kilosynth::test {

// Copies every setting (through the field table) and the step count.
inline void copySettings(const Patch& from, Patch& to) {
    forEachFieldAddress(
        [&](FieldAddress address) { setFieldBits(to, address, fieldBits(from, address)); });
    to.sequencer.stepCount = from.sequencer.stepCount;
}

// Everything a render reads or leaves: every setting and every buffer. The
// noise state is left out on purpose: each oscillator render starts it again.
inline void copyState(const Patch& from, Patch& to) {
    copySettings(from, to);
    for (std::size_t k = 0; k < from.oscillators.size(); ++k) {
        to.oscillators[k].buffer = from.oscillators[k].buffer;
    }
    for (std::size_t k = 0; k < from.envelopes.size(); ++k) {
        to.envelopes[k].buffer = from.envelopes[k].buffer;
    }
    to.sequencer.frequencyCurve = from.sequencer.frequencyCurve;
    to.sequencer.amplitudeCurve = from.sequencer.amplitudeCurve;
    to.mix = from.mix;
    to.sample = from.sample;
}

template <class Buffer> bool sameBits(const Buffer& a, const Buffer& b) {
    return std::memcmp(a.data(), b.data(), sizeof(a)) == 0;
}

// Whether every buffer of the two Patches holds the same bits.
inline bool sameBuffers(const Patch& a, const Patch& b) {
    bool same = sameBits(a.mix, b.mix) && sameBits(a.sample, b.sample) &&
                sameBits(a.sequencer.frequencyCurve, b.sequencer.frequencyCurve) &&
                sameBits(a.sequencer.amplitudeCurve, b.sequencer.amplitudeCurve);
    for (std::size_t k = 0; k < a.oscillators.size(); ++k) {
        same = same && sameBits(a.oscillators[k].buffer, b.oscillators[k].buffer);
    }
    for (std::size_t k = 0; k < a.envelopes.size(); ++k) {
        same = same && sameBits(a.envelopes[k].buffer, b.envelopes[k].buffer);
    }
    return same;
}

} // namespace kilosynth::test
