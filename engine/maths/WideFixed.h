#pragma once

#include <cstdint>

namespace kilosynth::maths::detail {

// acc[0..count] += factor * words[0..count-1], for an acc[count] of 0: one
// row of a schoolbook multiplication, carried.
inline void multiplyAdd(std::uint32_t* acc, std::uint32_t factor, const std::uint32_t* words,
                        int count) {
    std::uint64_t carry = 0;
    for (int j = 0; j < count; ++j) {
        const std::uint64_t t = std::uint64_t{factor} * words[j] + acc[j] + carry;
        acc[j] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    acc[count] = static_cast<std::uint32_t>(carry);
}

// A non-negative fixed-point number below 2^32 with 256 fraction bits, held
// in nine 32-bit limbs, least significant first; limb 8 is the integer part.
// Integer arithmetic only, so every platform computes the very same bits, and
// no operation wider than 32 by 32 bits, so none becomes a call into the
// compiler's runtime library on a 32-bit target.
struct WideFixed {
    static constexpr int FractionLimbs = 8;
    static constexpr int Limbs = FractionLimbs + 1;

    std::uint32_t limb[Limbs];

    // The product, truncated to 256 fraction bits: at most 2^-256 below the
    // exact value. The integer part of the product must fit in 32 bits.
    friend WideFixed operator*(const WideFixed& a, const WideFixed& b) {
        std::uint32_t wide[2 * Limbs] = {};
        for (int i = 0; i < Limbs; ++i) {
            multiplyAdd(wide + i, a.limb[i], b.limb, Limbs);
        }
        WideFixed product;
        for (int i = 0; i < Limbs; ++i) {
            product.limb[i] = wide[i + FractionLimbs];
        }
        return product;
    }

    // Divides by d (0 < d <= 65536), truncating: at most 2^-256 below the
    // exact value. Sixteen bits at a time, so that each step divides a 32-bit
    // number: the remainder is below d, and shifted by 16 bits it still fits.
    void divide(std::uint32_t d) {
        std::uint32_t remainder = 0;
        for (int i = 2 * Limbs - 1; i >= 0; --i) {
            const int shift = 16 * (i & 1);
            const std::uint32_t t = (remainder << 16) | ((limb[i / 2] >> shift) & 0xFFFFu);
            remainder = t % d;
            limb[i / 2] = (limb[i / 2] & ~(0xFFFFu << shift)) | ((t / d) << shift);
        }
    }

    // Subtracts exactly; b must not exceed this value.
    void subtract(const WideFixed& b) {
        std::uint64_t borrow = 0;
        for (int i = 0; i < Limbs; ++i) {
            const std::uint64_t t = std::uint64_t{limb[i]} - b.limb[i] - borrow;
            limb[i] = static_cast<std::uint32_t>(t);
            borrow = (t >> 32) & 1;
        }
    }
};

} // namespace kilosynth::maths::detail
