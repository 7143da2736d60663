#pragma once

// Two samples at once with SSE2 (four where floats suffice): packed IEEE
// arithmetic rounds each lane exactly as the scalar instruction does, so a
// loop written with these gives the scalar loop's bits. The helpers keep the
// two rules the scalar code keeps: a product an addition follows is rounded
// on its own (never fused), and where both factors are NaN the first one's
// NaN is kept.
#if defined(__SSE2__)

#include "engine/SourceCurve.h"

#include <cstdint>
#include <emmintrin.h>

namespace kilosynth::packed {

// Two floats from memory as doubles.
inline __m128d load(const float* values) {
    return _mm_cvtps_pd(
        _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(values))));
}

// Both lanes rounded to floats, into values[0] and values[1].
inline void store(float* values, __m128d v) {
    _mm_storel_pi(reinterpret_cast<__m64*>(values), _mm_cvtpd_ps(v));
}

// Both lanes rounded to floats and back, as static_cast<float> in a double
// expression.
inline __m128d single(__m128d v) {
    return _mm_cvtps_pd(_mm_cvtpd_ps(v));
}

// a * b with a's NaN kept where both are NaN, as orderedProduct.
inline __m128d orderedProducts(__m128d a, __m128d b) {
    __asm__("mulpd %1, %0" : "+x"(a) : "x"(b));
    return a;
}

// a * b, never fused with what follows, as roundedProduct.
inline __m128d roundedProducts(__m128d a, __m128d b) {
    __m128d product = _mm_mul_pd(a, b);
    __asm__("" : "+x"(product));
    return product;
}

// clampUnit on both lanes: max then min, which keep their second operand for
// NaN, so NaN becomes -1.
inline __m128d clampUnit(__m128d v) {
    // As instructions: compilers fold the intrinsics of constants without
    // their NaN rule.
    const __m128d lower = _mm_set1_pd(-1.0);
    const __m128d upper = _mm_set1_pd(1.0);
    __asm__("maxpd %1, %0" : "+x"(v) : "x"(lower));
    __asm__("minpd %1, %0" : "+x"(v) : "x"(upper));
    return v;
}

// clampUnit on four floats: a float within -1..1 is the same value as a
// double, so the float clamp gives the same bits, NaN again -1.
inline __m128 clampUnit(__m128 v) {
    const __m128 lower = _mm_set1_ps(-1.0f);
    const __m128 upper = _mm_set1_ps(1.0f);
    __asm__("maxps %1, %0" : "+x"(v) : "x"(lower));
    __asm__("minps %1, %0" : "+x"(v) : "x"(upper));
    return v;
}

// |v| on both lanes.
inline __m128d magnitude(__m128d v) {
    return _mm_andnot_pd(_mm_set1_pd(-0.0), v);
}

// mask ? a : b, lane by lane, for a comparison's mask.
inline __m128d select(__m128d mask, __m128d a, __m128d b) {
    return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}

// SourceCurve::modulate for samples index and index + 1.
inline __m128d modulate(const SourceCurve& curve, float base, std::int32_t index) {
    const __m128d b = _mm_set1_pd(double{base});
    if (curve.isNone()) {
        return b;
    }
    __m128d x = load(curve.values + index);
    if (curve.shifted) {
        x = _mm_mul_pd(_mm_add_pd(x, _mm_set1_pd(1.0)), _mm_set1_pd(0.5));
    }
    return orderedProducts(b, x);
}

} // namespace kilosynth::packed

#endif
