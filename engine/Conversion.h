#pragma once

#include <cstdint>

namespace kilosynth {

// The engine's one clamp rule: above 1 becomes 1; anything not >= -1 (NaN
// included) becomes -1. On SSE2 a max and a min, which keep their second
// operand for NaN, rather than branches that a clipping signal would keep
// mispredicting.
inline double clampUnit(double v) {
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
    // As instructions: compilers fold the max and min intrinsics of constants
    // without their NaN rule.
    const double lower = -1.0;
    const double upper = 1.0;
    __asm__("maxsd %1, %0" : "+x"(v) : "x"(lower)); // v > -1 ? v : -1
    __asm__("minsd %1, %0" : "+x"(v) : "x"(upper)); // v < 1 ? v : 1
    return v;
#else
    if (v > 1.0) {
        return 1.0;
    }
    if (!(v >= -1.0)) {
        return -1.0;
    }
    return v;
#endif
}

// A MixBuffer value as a 16-bit sample: clamped, scaled by 32767.5 and
// truncated toward zero, so 1.0 gives 32767, -1.0 gives -32767 and -32768
// never occurs. Always in range, so the conversion is always defined.
inline std::int16_t sampleFromMix(float value) {
    return static_cast<std::int16_t>(clampUnit(value) * 32767.5);
}

} // namespace kilosynth
