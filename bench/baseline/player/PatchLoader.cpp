#include "player/PatchLoader.h"

#include "engine/PatchFileLayout.h"
#include "player/kilosynth.h"

#include <bit>

namespace kilosynth::player {

using namespace patchfile;

namespace {

// Reads consecutive little-endian values; the file was checked to hold them.
class Bytes {
public:
    explicit Bytes(const std::uint8_t* data) : at_(data) {}

    std::uint8_t byte() { return *at_++; }
    std::uint16_t word() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    float single() {
        std::uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            bits |= std::uint32_t{byte()} << shift;
        }
        return std::bit_cast<float>(bits);
    }
    // A 4-bit source code: the ModSource plus one, so 0 is none.
    static ModSource source(unsigned code) { return static_cast<ModSource>(int(code) - 1); }

private:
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
    if (const int result = checkPatchFile(data, size); result != KS_OK) {
        return result;
    }
    Bytes in(data + 1); // the leading byte is skipped
    const std::uint16_t enableMask = in.word();
    for (std::size_t k = 0; k < EnvelopeCount; ++k) {
        patch.envelopes[k].setEnabled((enableMask & envelopeBit(k)) != 0 ? 1 : 0);
    }
    for (std::size_t k = 0; k < OscillatorCount; ++k) {
        patch.oscillators[k].setEnabled((enableMask & oscillatorBit(k)) != 0 ? 1 : 0);
    }
    const std::uint8_t lengthByte = in.byte();
    patch.length = static_cast<std::uint8_t>(lengthByte & LengthMask);
    patch.sequencer.setEnabled((lengthByte & SequencerOnBit) != 0 ? 1 : 0);
    patch.rate = static_cast<float>(LowestRate * (1 << in.byte()));
    patch.effects = in.byte();

    if (patch.sequencer.enabled != 0) {
        patch.sequencer.attack = in.byte();
        patch.sequencer.decay = in.byte();
        for (std::size_t i = 0; i < StoredSteps; ++i) {
            patch.sequencer.steps[i].note = in.byte();
            patch.sequencer.steps[i].flags = in.byte();
        }
    }
    for (auto& env : patch.envelopes) {
        if (env.enabled != 0) {
            for (std::uint8_t* field :
                 {&env.delay, &env.attack, &env.hold, &env.decay, &env.sustain, &env.level,
                  &env.release, &env.amp, &env.basePoint}) {
                *field = in.byte();
            }
        }
    }
    for (auto& osc : patch.oscillators) {
        if (osc.enabled != 0) {
            osc.flags = in.byte();
            osc.frequency = in.single();
            osc.amplitude = in.byte();
            const unsigned sources = in.byte();
            osc.frequencySource = Bytes::source(sources >> 4);
            osc.amplitudeSource = Bytes::source(sources & 0x0Fu);
        }
    }

    const unsigned masterSources = in.word();
    patch.volumeSource = Bytes::source((masterSources >> 12) & 0x0Fu);
    patch.limitSource = Bytes::source((masterSources >> 8) & 0x0Fu);
    patch.wrapSource = Bytes::source((masterSources >> 4) & 0x0Fu);
    patch.cutoffSource = Bytes::source(masterSources & 0x0Fu);
    patch.volume = in.byte();
    patch.limit = in.byte();
    patch.wrap = in.byte();
    patch.cutoff = in.byte();

    if ((patch.effects & Patch::ResonanceOn) != 0) {
        patch.resonanceFreq = in.single();
        patch.reso = in.byte();
        const unsigned sources = in.byte();
        patch.resonanceFreqSource = Bytes::source(sources >> 4);
        patch.resoSource = Bytes::source(sources & 0x0Fu);
    }
    if ((patch.effects & Patch::DelayOn) != 0) {
        patch.delayTime = in.byte();
        patch.delayLevel = in.byte();
    }
    if ((patch.effects & Patch::FlangerOn) != 0) {
        patch.flangerRate = in.byte();
        patch.flangerDelay = in.byte();
    }
    return KS_OK;
}

} // namespace kilosynth::player
