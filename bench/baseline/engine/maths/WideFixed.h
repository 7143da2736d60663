#pragma once

#include <cstdint>

namespace kilosynth::maths::detail {

// A non-negative fixed-point number below 2^32 with 256 fraction bits, held
// in nine 32-bit limbs, least significant first; limb 8 is the integer part.
// Integer arithmetic only, so every platform computes the very same bits.
struct WideFixed {
    static constexpr int FractionLimbs = 8;
    static constexpr int Limbs = FractionLimbs + 1;

    std::uint32_t limb[Limbs];

    bool isZero() const {
        std::uint32_t any = 0;
        for (const std::uint32_t l : limb) {
            any |= l;
        }
        return any == 0;
    }

    // The product, truncated to 256 fraction bits: at most 2^-256 below the
    // exact value. The integer part of the product must fit in 32 bits.
    friend WideFixed operator*(const WideFixed& a, const WideFixed& b) {
        std::uint32_t wide[2 * Limbs] = {};
        for (int i = 0; i < Limbs; ++i) {
            std::uint64_t carry = 0;
            for (int j = 0; j < Limbs; ++j) {
                const std::uint64_t t = std::uint64_t{a.limb[i]} * b.limb[j] + wide[i + j] + carry;
                wide[i + j] = static_cast<std::uint32_t>(t);
                carry = t >> 32;
            }
            wide[i + Limbs] = static_cast<std::uint32_t>(carry);
        }
        WideFixed product;
        for (int i = 0; i < Limbs; ++i) {
            product.limb[i] = wide[i + FractionLimbs];
        }
        return product;
    }

    // Divides by d (d > 0), truncating: at most 2^-256 below the exact value.
    void divide(std::uint32_t d) {
        std::uint64_t remainder = 0;
        for (int i = Limbs - 1; i >= 0; --i) {
            const std::uint64_t t = (remainder << 32) | limb[i];
            limb[i] = static_cast<std::uint32_t>(t / d);
            remainder = t % d;
        }
    }

    // Adds or subtracts exactly; a subtrahend must not exceed this value.
    void add(const WideFixed& b) {
        std::uint64_t carry = 0;
        for (int i = 0; i < Limbs; ++i) {
            const std::uint64_t t = std::uint64_t{limb[i]} + b.limb[i] + carry;
            limb[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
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
