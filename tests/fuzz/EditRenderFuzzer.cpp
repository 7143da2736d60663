// libFuzzer target: a patch file followed by edits, each followed by a
// render. Before every render the edited Patch is copied into a new one
// (every field through the field table, every buffer); the edited Patch is
// rendered again by an IncrementalRenderer, which redoes only what the edit
// changed, the copy by a whole render; all buffers must then agree bit for
// bit, or it traps. So an incremental render equals a whole one from the
// same state, and a whole render depends on nothing but the settings and the
// buffers it starts from (not on a delay line, a noise state or a value kept
// from the previous render).
//
// The input: a patch file as long as its header announces (the Patch keeps
// its defaults when the reader refuses it, or when the input is shorter than
// a header), then up to MaxEdits edits of six bytes: which field, of which
// oscillator, envelope or step, and four bytes, little-endian, stored as the
// field's bits (a byte field keeps the low eight). So every patch file is an
// input without edits.

#include "engine/IncrementalRenderer.h"
#include "engine/PatchFileLayout.h"
#include "storage/PatchFields.h"
#include "storage/PatchFile.h"
#include "tests/support/PatchCopy.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

FieldAddress addressOf(std::uint8_t field, std::uint8_t index) {
    const auto id = static_cast<FieldId>(field % patchFields().size());
    return {id, index % instanceCount(patchField(id).group)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One edited Patch for the whole run: it carries whatever earlier inputs
    // left in it beyond what restoreDefaults and the edits set.
    static Patch* const edited = new Patch;
    static IncrementalRenderer* const renderer = new IncrementalRenderer;

    const std::span<const std::uint8_t> input(data, size);
    const std::size_t length = fileLength(input);
    edited->restoreDefaults();
    (void)readPatch(*edited, input.first(length));
    // restoreDefaults cleared the buffers behind the renderer's back.
    renderer->forget();

    const auto renderBoth = [] {
        const auto copy = std::make_unique<Patch>();
        test::copyState(*edited, *copy);
        renderer->render(*edited);
        copy->render();
        require(test::sameBuffers(*edited, *copy));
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
