#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kilosynth {

// The engine's one clamp rule: above 1 becomes 1; anything not >= -1 (NaN
// included) becomes -1. On SSE2 a max and a min, which keep their second
// operand for NaN, rather than branches that a clipping signal would keep
// mispredicting.
inline double clampUnit(double v) {
#if defined(__SSE2__)
    const __m128d atLeastMinusOne = _mm_max_sd(_mm_set_sd(v), _mm_set_sd(-1.0)); // v > -1 ? v : -1
    return _mm_cvtsd_f64(_mm_min_sd(atLeastMinusOne, _mm_set_sd(1.0))); // ... < 1 ? ... : 1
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
