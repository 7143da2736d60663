#pragma once

// The byte layout of a patch file (TRQ): a 6-byte header, then only the
// sections its header announces. Both readers, the full one in storage/ and
// the player's, and the writer build on these definitions, so they agree on
// which files exist and how long each one is.

#include "engine/Constants.h"
#include "engine/Patch.h"

#include <cstddef>
#include <cstdint>

namespace kilosynth::patchfile {

// Written as the first byte; the reader skips whatever is there.
inline constexpr std::uint8_t LeadingByte = 38;
// The rate is 5512.5 * 2^code; the writer always stores 44100 Hz.
inline constexpr std::uint8_t WrittenRateCode = 3;
inline constexpr std::uint8_t HighestRateCode = 3;
inline constexpr double LowestRate = 5512.5;

// Byte 3: the length in Blocks and the sequencer's on bit.
inline constexpr std::uint8_t LengthMask = 0x7F;
inline constexpr std::uint8_t SequencerOnBit = 0x80;
inline constexpr int StoredSteps = 16;

inline constexpr std::size_t HeaderSize = 6;
inline constexpr std::size_t SequencerSectionSize = 2 + 2 * StoredSteps;
inline constexpr std::size_t EnvelopeRecordSize = 9;
inline constexpr std::size_t OscillatorRecordSize = 7;
inline constexpr std::size_t MasterRecordSize = 6;
inline constexpr std::size_t ResonanceRecordSize = 6;
inline constexpr std::size_t DelayRecordSize = 2;
inline constexpr std::size_t FlangerRecordSize = 2;

// A 4-bit source code holds the ModSource plus one: 0 none, 1..8 env1..env8,
// 9..15 osc1..osc7. osc8 and the sequencer do not fit.
inline constexpr ModSource HighestStorableSource = 14;

// The enable mask: env1 is bit 15 down to env8 at bit 8, osc1 is bit 7 down
// to osc8 at bit 0.
constexpr std::uint16_t envelopeBit(std::size_t k) {
    return std::uint16_t(1u << (15 - k));
}
constexpr std::uint16_t oscillatorBit(std::size_t k) {
    return std::uint16_t(1u << (7 - k));
}

// Which optional sections a file holds, as its header announces them.
struct Sections {
    std::uint16_t enableMask = 0;
    bool sequencerOn = false;
    std::uint8_t effects = 0;

    // The bytes a file with these sections takes: 12 to 184.
    constexpr std::size_t fileSize() const {
        std::size_t size = HeaderSize + MasterRecordSize;
        if (sequencerOn) {
            size += SequencerSectionSize;
        }
        for (std::size_t k = 0; k < EnvelopeCount; ++k) {
            if ((enableMask & envelopeBit(k)) != 0) {
                size += EnvelopeRecordSize;
            }
        }
        for (std::size_t k = 0; k < OscillatorCount; ++k) {
            if ((enableMask & oscillatorBit(k)) != 0) {
                size += OscillatorRecordSize;
            }
        }
        if ((effects & Patch::ResonanceOn) != 0) {
            size += ResonanceRecordSize;
        }
        if ((effects & Patch::DelayOn) != 0) {
            size += DelayRecordSize;
        }
        if ((effects & Patch::FlangerOn) != 0) {
            size += FlangerRecordSize;
        }
        return size;
    }
};

} // namespace kilosynth::patchfile
