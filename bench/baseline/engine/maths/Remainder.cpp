#include "engine/maths/Maths.h"

#include <bit>
#include <cstdint>

namespace kilosynth::maths::detail {

namespace {

constexpr std::uint64_t SignBit = 0x8000000000000000ull;
constexpr std::uint64_t HiddenBit = 0x0010000000000000ull;
constexpr std::uint64_t FractionBits = HiddenBit - 1;
constexpr std::uint64_t InfinityBits = 0x7FF0000000000000ull;

// The significand of a finite nonzero magnitude as an integer in
// [2^52, 2^53), and its biased exponent, continued below 1 for subnormals.
std::uint64_t significand(std::uint64_t bits, int& exponent) {
    exponent = static_cast<int>(bits >> 52);
    if (exponent != 0) {
        return (bits & FractionBits) | HiddenBit;
    }
    exponent = 1;
    while (bits < HiddenBit) {
        bits <<= 1;
        --exponent;
    }
    return bits;
}

} // namespace

// Schoolbook long division of the significands, keeping only the remainder:
// every step is exact, and so is the result (a remainder is always
// representable). 11 quotient bits per step while there are that many left.
double remainderByLongDivision(double x, double y) {
    std::uint64_t ux = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t sign = ux & SignBit;
    ux &= ~SignBit;
    const std::uint64_t uy = std::bit_cast<std::uint64_t>(y) & ~SignBit;
    if (ux >= InfinityBits || uy > InfinityBits || uy == 0) {
        return (x * y) / (x * y); // NaN, as the C library computes it
    }
    if (ux <= uy) {
        return ux == uy ? std::bit_cast<double>(sign) : x;
    }
    int ex = 0;
    int ey = 0;
    std::uint64_t mx = significand(ux, ex);
    const std::uint64_t my = significand(uy, ey);
    for (; ex - ey >= 11; ex -= 11) {
        mx = (mx << 11) % my;
    }
    for (; ex > ey; --ex) {
        if (mx >= my) {
            mx -= my;
        }
        mx <<= 1;
    }
    if (mx >= my) {
        mx -= my;
    }
    if (mx == 0) {
        return std::bit_cast<double>(sign);
    }
    while (mx < HiddenBit) {
        mx <<= 1;
        --ex;
    }
    const std::uint64_t magnitude =
        ex > 0 ? (static_cast<std::uint64_t>(ex) << 52) | (mx & FractionBits) : mx >> (1 - ex);
    return std::bit_cast<double>(sign | magnitude);
}

} // namespace kilosynth::maths::detail
