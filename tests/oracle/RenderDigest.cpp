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

// A buffer as its kept length and the little-endian bytes of its kept
// elements (see RenderDigest).
template <class Value, std::size_t Size>
void addBuffer(Sha256& hash, const std::array<Value, Size>& buffer) {
    static_assert(sizeof(Value) == 4 || sizeof(Value) == 2);
    std::size_t kept = Size;
    while (kept > 0 && isAllZeroBits(buffer[kept - 1])) {
        --kept;
    }
    addWord(hash, static_cast<std::uint32_t>(kept));
    if constexpr (std::endian::native == std::endian::little) {
        hash.update(
            std::span(reinterpret_cast<const std::uint8_t*>(buffer.data()), kept * sizeof(Value)));
    } else {
        for (std::size_t i = 0; i < kept; ++i) {
            std::array<std::uint8_t, sizeof(Value)> bytes;
            std::memcpy(bytes.data(), &buffer[i], sizeof(Value));
            std::reverse(bytes.begin(), bytes.end());
            hash.update(bytes);
        }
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
