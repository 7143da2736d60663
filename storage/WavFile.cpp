#include "storage/WavFile.h"

#include "storage/LittleEndian.h"

#include <limits>

namespace kilosynth {

namespace {

constexpr std::uint16_t PcmFormat = 1;
constexpr std::uint16_t FloatFormat = 3;
constexpr std::uint32_t PcmFormatChunkSize = 16;
// Formats other than PCM add the size of their extension (here none).
constexpr std::uint32_t FloatFormatChunkSize = 18;
constexpr std::uint32_t FactChunkSize = 4;

// The rate truncated toward zero. Files only ever give 5512.5 to 44100; a
// rate set some other way is kept within the field instead of overflowing.
std::uint32_t wholeRate(float rate) {
    if (!(rate > 0.0f)) {
        return 0;
    }
    if (rate >= 4294967296.0f) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(rate);
}

// Everything up to the samples. The RIFF size counts every byte after its
// own field: the rest of the header and the data.
void appendHeader(std::vector<std::uint8_t>& out, std::uint16_t format,
                  std::uint16_t bytesPerSample, float rate, std::uint32_t sampleCount) {
    const bool pcm = format == PcmFormat;
    const std::uint32_t samplesPerSecond = wholeRate(rate);
    const std::uint32_t dataSize = sampleCount * bytesPerSample;
    const std::size_t headerSize = pcm ? WavHeaderSize : FloatWavHeaderSize;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    le::appendU32(out, static_cast<std::uint32_t>(headerSize - 8) + dataSize);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    le::appendU32(out, pcm ? PcmFormatChunkSize : FloatFormatChunkSize);
    le::appendU16(out, format);
    le::appendU16(out, 1); // mono
    le::appendU32(out, samplesPerSecond);
    le::appendU32(out, samplesPerSecond * bytesPerSample);
    le::appendU16(out, bytesPerSample); // block alignment of one mono frame
    le::appendU16(out, static_cast<std::uint16_t>(bytesPerSample * 8));
    if (!pcm) {
        le::appendU16(out, 0); // extension size
        out.insert(out.end(), {'f', 'a', 'c', 't'});
        le::appendU32(out, FactChunkSize);
        le::appendU32(out, sampleCount);
    }
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    le::appendU32(out, dataSize);
}

} // namespace

std::vector<std::uint8_t> encodeWav(const Patch& patch) {
    // blockCount() keeps a stray length within the buffer, as the render does.
    const auto count = static_cast<std::size_t>(patch.sampleCount());
    std::vector<std::uint8_t> out;
    out.reserve(WavHeaderSize + count * 2);
    appendHeader(out, PcmFormat, 2, patch.rate, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        le::appendU16(out, static_cast<std::uint16_t>(patch.sample[i]));
    }
    return out;
}

std::vector<std::uint8_t> encodeFloatWav(const Patch& patch) {
    const auto count = static_cast<std::size_t>(patch.sampleCount());
    std::vector<std::uint8_t> out;
    out.reserve(FloatWavHeaderSize + count * 4);
    appendHeader(out, FloatFormat, 4, patch.rate, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        le::appendF32(out, patch.mix[i]);
    }
    return out;
}

} // namespace kilosynth
