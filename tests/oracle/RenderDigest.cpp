#include "tests/oracle/RenderDigest.h"

#include "tests/support/PatchState.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <type_traits>

namespace kilosynth::test {

namespace {

// Feeds a 32-bit value as four little-endian bytes.
void addWord(Sha256& hash, std::uint32_t word) {
    const std::array<std::uint8_t, 4> bytes = {
        static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
        static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
    hash.update(bytes);
}

template <class Value> bool isAllZeroBits(Value value) {
    using Bits = std::conditional_t<sizeof(Value) == 4, std::uint32_t, std::uint16_t>;
    return std::bit_cast<Bits>(value) == 0;
}

// A float's bits, with every NaN as the one quiet NaN 0x7FC00000. Which NaN
// an operation returns is not fixed: x86 makes 0xFFC00000 where AArch64 makes
// 0x7FC00000, and an operand order a compiler may swap decides which of two
// NaNs goes on. No sample depends on it (the 16-bit conversion sends every
// NaN to -1), so the digests count a NaN as NaN, whatever its sign and payload.
std::uint32_t canonicalBits(float value) {
    return value != value ? 0x7FC00000u : std::bit_cast<std::uint32_t>(value);
}
std::uint16_t canonicalBits(std::int16_t value) {
    return std::bit_cast<std::uint16_t>(value);
}

// A buffer as its kept length and the little-endian bytes of its kept
// elements (see RenderDigest).
template <class Value, std::size_t Size>
void addBuffer(Sha256& hash, const std::array<Value, Size>& buffer) {
    static_assert(std::is_same_v<Value, float> || std::is_same_v<Value, std::int16_t>);
    std::size_t kept = Size;
    while (kept > 0 && isAllZeroBits(buffer[kept - 1])) {
        --kept;
    }
    addWord(hash, static_cast<std::uint32_t>(kept));
    // In chunks, each element's canonical bits little-endian.
    constexpr std::size_t ChunkElements = 1024;
    std::array<std::uint8_t, ChunkElements * sizeof(Value)> chunk;
    for (std::size_t start = 0; start < kept; start += ChunkElements) {
        const std::size_t count = std::min(ChunkElements, kept - start);
        for (std::size_t i = 0; i < count; ++i) {
            const auto bits = canonicalBits(buffer[start + i]);
            for (std::size_t byte = 0; byte < sizeof(Value); ++byte) {
                chunk[i * sizeof(Value) + byte] = static_cast<std::uint8_t>(bits >> (8 * byte));
            }
        }
        hash.update(std::span(chunk.data(), count * sizeof(Value)));
    }
}

} // namespace

void RenderDigest::addSettings(const Patch& patch) {
    for (const std::uint32_t bits : patchState(patch)) {
        addWord(settings_, bits);
    }
}

void RenderDigest::addRender(const Patch& patch) {
    addBuffer(samples_, patch.sample);
    addBuffer(mix_, patch.mix);
    for (const Envelope& envelope : patch.envelopes) {
        addBuffer(generators_, envelope.buffer);
    }
    for (const Oscillator& oscillator : patch.oscillators) {
        addBuffer(generators_, oscillator.buffer);
    }
    addBuffer(generators_, patch.sequencer.frequencyCurve);
    addBuffer(generators_, patch.sequencer.amplitudeCurve);
}

RenderDigests RenderDigest::finish() {
    return {settings_.hexDigest().substr(0, 16), samples_.hexDigest(), mix_.hexDigest(),
            generators_.hexDigest()};
}

} // namespace kilosynth::test
