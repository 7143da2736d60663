// libFuzzer target: a patch file followed by edits, each followed by a
// render. Before every render the edited Patch is copied into a new one
// (every field through the field table, every buffer) and both render; all
// buffers must then agree bit for bit, or it traps. So a render depends on
// nothing but the settings and the buffers it starts from: not on what the
// edited Patch rendered before (a delay line, a noise state, a value kept
// from the previous render), which is what lets a render redo only what an
// edit changed. Such a render takes the edited Patch's place here; the full
// render of the new copy stays.
//
// The input: a patch file as long as its header announces (the Patch keeps
// its defaults when the reader refuses it, or when the input is shorter than
// a header), then up to MaxEdits edits of six bytes: which field, of which
// oscillator, envelope or step, and four bytes, little-endian, stored as the
// field's bits (a byte field keeps the low eight). So every patch file is an
// input without edits.

#include "engine/PatchFileLayout.h"
#include "storage/PatchFields.h"
#include "storage/PatchFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace {

using namespace kilosynth;

// Enough edits to change a generator, switch it off and read it elsewhere;
// each one costs two renders.
constexpr std::size_t MaxEdits = 6;
constexpr std::size_t EditSize = 6;

void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// The length of the patch file at the start of the input, as its header
// announces it; 0 when the input is shorter than a header.
std::size_t fileLength(std::span<const std::uint8_t> input) {
    if (input.size() < patchfile::HeaderSize) {
        return 0;
    }
    patchfile::Sections sections;
    sections.enableMask = static_cast<std::uint16_t>(input[1] | input[2] << 8);
    sections.sequencerOn = (input[3] & patchfile::SequencerOnBit) != 0;
    sections.effects = input[5];
    return std::min(sections.fileSize(), input.size());
}

// Everything a render reads or leaves: every field, the step count and every
// buffer. The noise state is left out on purpose: each oscillator render
// starts it again.
void copyState(const Patch& from, Patch& to) {
    forEachFieldAddress(
        [&](FieldAddress address) { setFieldBits(to, address, fieldBits(from, address)); });
    to.sequencer.stepCount = from.sequencer.stepCount;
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

bool sameBuffers(const Patch& a, const Patch& b) {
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

FieldAddress addressOf(std::uint8_t field, std::uint8_t index) {
    const auto id = static_cast<FieldId>(field % patchFields().size());
    return {id, index % instanceCount(patchField(id).group)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One edited Patch for the whole run: it carries whatever earlier inputs
    // left in it beyond what restoreDefaults and the edits set.
    static Patch* const edited = new Patch;

    const std::span<const std::uint8_t> input(data, size);
    const std::size_t length = fileLength(input);
    edited->restoreDefaults();
    (void)readPatch(*edited, input.first(length));

    const auto renderBoth = [] {
        const auto copy = std::make_unique<Patch>();
        copyState(*edited, *copy);
        edited->render();
        copy->render();
        require(sameBuffers(*edited, *copy));
    };
    renderBoth();
    std::span<const std::uint8_t> edits = input.subspan(length);
    for (std::size_t n = 0; n < MaxEdits && edits.size() >= EditSize; ++n) {
        std::uint32_t bits = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            bits |= std::uint32_t{edits[2 + k]} << (8 * k);
        }
        setFieldBits(*edited, addressOf(edits[0], edits[1]), bits);
        renderBoth();
        edits = edits.subspan(EditSize);
    }
    return 0;
}
