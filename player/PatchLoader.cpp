#include "player/PatchLoader.h"

#include "engine/PatchFileLayout.h"
#include "player/kilosynth.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace kilosynth::player {

using namespace patchfile;

namespace {

// The generator of source s is on when bit 15 - s of the enable mask is set:
// env1..env8 are bits 15..8 and osc1..osc8 bits 7..0, in source order.
constexpr bool enableBitsFollowTheSources() {
    for (std::size_t k = 0; k < EnvelopeCount; ++k) {
        if (envelopeBit(k) != 1u << (15 - (FirstEnvelopeSource + k)) ||
            oscillatorBit(k) != 1u << (15 - (FirstOscillatorSource + k))) {
            return false;
        }
    }
    return true;
}
static_assert(enableBitsFollowTheSources());

// A sequencer step is stored as its note and flags bytes, as it lies in memory.
static_assert(sizeof(SequencerStep) == 2 && offsetof(SequencerStep, note) == 0 &&
              offsetof(SequencerStep, flags) == 1 && std::is_trivially_copyable_v<SequencerStep>);

// Reads consecutive little-endian values; the file was checked to hold them.
class Bytes {
public:
    explicit Bytes(const std::uint8_t* data) : at_(data) {}

    std::uint8_t byte() { return *at_++; }
    void copy(void* to, std::size_t count) {
        std::memcpy(to, at_, count);
        at_ += count;
    }
    float single() {
        std::uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            bits |= std::uint32_t{byte()} << shift;
        }
        return std::bit_cast<float>(bits);
    }
    // Two 4-bit source codes in one byte, each the ModSource plus one (0 is
    // none): the high one first.
    void sources(ModSource& high, ModSource& low) {
        const unsigned codes = byte();
        high = source(codes >> 4);
        low = source(codes & 0x0Fu);
    }

private:
    static ModSource source(unsigned code) { return static_cast<ModSource>(int(code) - 1); }

    const std::uint8_t* at_;
};

} // namespace

int checkPatchFile(const std::uint8_t* data, std::size_t size) {
    if (size < HeaderSize) {
        return KS_ERROR_NO_HEADER;
    }
    if ((data[3] & LengthMask) > MaxLength) {
        return KS_ERROR_LENGTH;
    }
    if (data[4] > HighestRateCode) {
        return KS_ERROR_RATE;
    }
    const Sections sections{static_cast<std::uint16_t>(data[1] | (data[2] << 8)),
                            (data[3] & SequencerOnBit) != 0, data[5]};
    if (size < sections.fileSize()) {
        return KS_ERROR_TRUNCATED;
    }
    return KS_OK;
}

int loadPatch(Patch& patch, const std::uint8_t* data, std::size_t size) {
    const int result = checkPatchFile(data, size);
    if (result == KS_OK) {
        applyPatchFile(patch, data);
    }
    return result;
}

void applyPatchFile(Patch& patch, const std::uint8_t* data) {
    const unsigned enableMask = data[1] | (data[2] << 8);
    for (int s = 0; s < FirstOscillatorSource + OscillatorCount; ++s) {
        patch.sources[static_cast<std::size_t>(s)]->setEnabled((enableMask >> (15 - s)) & 1u);
    }
    patch.length = static_cast<std::uint8_t>(data[3] & LengthMask);
    patch.sequencer.setEnabled((data[3] & SequencerOnBit) != 0 ? 1 : 0);
    patch.rate = static_cast<float>(LowestRate * (1 << data[4]));
    patch.effects = data[5];

    Bytes in(data + HeaderSize);
    if (patch.sequencer.enabled != 0) {
        patch.sequencer.attack = in.byte();
        patch.sequencer.decay = in.byte();
        in.copy(patch.sequencer.steps.data(), StoredSteps * sizeof(SequencerStep));
    }
    for (auto& env : patch.envelopes) {
        if (env.enabled != 0) {
            env.delay = in.byte();
            env.attack = in.byte();
            env.hold = in.byte();
            env.decay = in.byte();
            env.sustain = in.byte();
            env.level = in.byte();
            env.release = in.byte();
            env.amp = in.byte();
            env.basePoint = in.byte();
        }
    }
    for (auto& osc : patch.oscillators) {
        if (osc.enabled != 0) {
            osc.flags = in.byte();
            osc.frequency = in.single();
            osc.amplitude = in.byte();
            in.sources(osc.frequencySource, osc.amplitudeSource);
        }
    }

    in.sources(patch.wrapSource, patch.cutoffSource);
    in.sources(patch.volumeSource, patch.limitSource);
    patch.volume = in.byte();
    patch.limit = in.byte();
    patch.wrap = in.byte();
    patch.cutoff = in.byte();

    if ((patch.effects & Patch::ResonanceOn) != 0) {
        patch.resonanceFreq = in.single();
        patch.reso = in.byte();
        in.sources(patch.resonanceFreqSource, patch.resoSource);
    }
    if ((patch.effects & Patch::DelayOn) != 0) {
        patch.delayTime = in.byte();
        patch.delayLevel = in.byte();
    }
    if ((patch.effects & Patch::FlangerOn) != 0) {
        patch.flangerRate = in.byte();
        patch.flangerDelay = in.byte();
    }
}

} // namespace kilosynth::player
