#pragma once

// The bytes of a WAV file holding a Patch's rendered sample, mono, at the
// Patch's rate truncated to an integer.

#include "engine/Patch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kilosynth {

// 16-bit PCM: the canonical 44-byte header (a 16-byte "fmt " chunk, then
// "data").
inline constexpr std::size_t WavHeaderSize = 44;

// 32-bit float: a format other than PCM has the 18-byte "fmt " chunk (its
// extension size 0) and a "fact" chunk with the number of samples before
// "data", as the WAVE format asks; 58 bytes in all.
inline constexpr std::size_t FloatWavHeaderSize = 58;

// 16-bit PCM (format tag 1) of the SampleBuffer's first length * 1024 values.
std::vector<std::uint8_t> encodeWav(const Patch& patch);

// 32-bit IEEE float (format tag 3) of the MixBuffer's first length * 1024
// values, the signal before it is quantised to 16 bits.
std::vector<std::uint8_t> encodeFloatWav(const Patch& patch);

} // namespace kilosynth
