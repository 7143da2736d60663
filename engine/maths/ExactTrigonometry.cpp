#include "engine/maths/TrigonometryPaths.h"
#include "engine/maths/WideFixed.h"

#include <bit>
#include <cstdint>

// Method. x = m * 2^e with a 53-bit integer m. Payne and Hanek's reduction
// multiplies m by the window of the bits of 2/pi that can reach the units,
// the fraction and 256 bits below: earlier bits only add multiples of 4 (a
// whole number of turns), later ones less than 2^-266. That gives the quadrant
// and the fraction f of a quarter turn; the nearest quadrant leaves
// |f| <= 1/2, and r = f * pi/2 is the reduced angle, |r| <= pi/4. The Taylor
// series of sin r or cos r, to the term in r^55 (the first one left out is
// below 2^-268), runs in 256-bit fixed point by Horner's rule from the inside:
//   cos r = 1 - z/(1*2) (1 - z/(3*4) (1 - ...)),  z = r^2,
//   sin r = r (1 - z/(2*3) (1 - z/(4*5) (1 - ...))).
// Every inner sum stays between 0.69 and 1.
//
// Error. r is within 2^-254 of the exact angle (the window, the truncated
// pi/2 and the product each lose less than 2^-256), z within 2^-253. Each
// Horner step truncates twice (product, quotient) and shrinks the error it
// inherits by z/(n(n+1)) < 0.31: the truncations leave the sum within
// 2^-254.4 of the series for the exact z, and z's own error adds less than
// 2^-253.5. With the last product by r, the fixed-point result is within
// 2^-252 of sin x or cos x. No double lies closer than 2^-61 to a multiple of
// pi/2, so the result is at least 2^-62 and its relative error below 2^-190,
// far below the 2^-120 or so that the hardest known double arguments need to
// round correctly (Lefevre and Muller's worst cases).

namespace kilosynth::maths::detail {

namespace {

// 2/pi in binary from the first bit after the point, 41 words of 32 bits,
// least significant first: word 40 holds bits 1 to 32. They reach the bits
// that the largest doubles need.
constexpr std::uint32_t TwoOverPiWords[] = {
    0xA9E39161, 0x9AF4361D, 0xF0CFBC20, 0xFC7B6BAB, 0x56033046, 0x1F8D5D08, 0x6BFB5FB1,
    0x8A5292EA, 0x3D0739F7, 0xEBE5F17B, 0x7527BAC7, 0x9E5FEA2D, 0x4F463F66, 0x27CB09B7,
    0x6D367ECF, 0x5A0A6D1F, 0xEF2F118B, 0xDE05980F, 0x1FF897FF, 0xBDF9283B, 0x9C845F8B,
    0x835339F4, 0x3991D639, 0xB45F7E41, 0xE99C7026, 0x2EBB4484, 0xE88235F5, 0xB129A73E,
    0xFE1DEB1C, 0x09D1921C, 0x06492EEA, 0x424DD2E0, 0xB7246E3A, 0xDEBBC561, 0xFE5163AB,
    0x3C439041, 0xDB629599, 0xF534DDC0, 0xFC2757D1, 0x4E441529, 0xA2F9836E,
};
constexpr int TwoOverPiCount = 41;
constexpr int WindowWords = 11;
constexpr int ProductWords = WindowWords + 2;

// pi/2 truncated to 256 fraction bits.
constexpr WideFixed HalfPi = {{0x76273644, 0x04177D4C, 0x14CF98E8, 0x52049C11, 0x01B839A2,
                               0x898CC517, 0x42D18469, 0x921FB544, 0x00000001}};
constexpr WideFixed One = {{0, 0, 0, 0, 0, 0, 0, 0, 1}};

// Terms of the Taylor series evaluated: enough for both functions.
constexpr int SeriesTerms = 28;

// The 32 bits of a little-endian integer starting at bit `position`.
std::uint32_t bitsAt(const std::uint32_t* words, int count, int position) {
    const int word = position >> 5;
    const std::uint64_t low = word < count ? words[word] : 0;
    const std::uint64_t high = word + 1 < count ? words[word + 1] : 0;
    return static_cast<std::uint32_t>(((high << 32) | low) >> (position & 31));
}

// m * 2^e * 2/pi modulo 4 (2^52 <= m < 2^53): the quadrant in the integer
// limb's low two bits, the fraction of a quadrant in the other limbs.
WideFixed timesTwoOverPi(std::uint64_t m, int e) {
    // Bit i of 2/pi (weight 2^-i) adds m * 2^(e - i): a multiple of 4 up to
    // i = e - 2. The window starts at the word holding bit e - 1.
    const int first = e - 1 > 1 ? e - 1 : 1;
    const int firstWord = (first - 1) / 32;
    // The window's words, least significant first.
    const std::uint32_t* window = TwoOverPiWords + (TwoOverPiCount - WindowWords - firstWord);
    std::uint32_t product[ProductWords] = {};
    multiplyAdd(product, static_cast<std::uint32_t>(m), window, WindowWords);
    multiplyAdd(product + 1, static_cast<std::uint32_t>(m >> 32), window, WindowWords);
    // The product's units are at bit 32 * (firstWord + WindowWords) - e, which
    // leaves at least 319 bits of fraction.
    const int units = 32 * (firstWord + WindowWords) - e;
    WideFixed y;
    for (int l = 0; l < WideFixed::Limbs; ++l) {
        y.limb[l] = bitsAt(product, ProductWords, units + 32 * (l - WideFixed::FractionLimbs));
    }
    return y;
}

// The double nearest v, for v below 2^32 and 0 or at least 2^-200.
double nearestDouble(const WideFixed& v) {
    constexpr int Count = WideFixed::Limbs;
    int top = Count - 1;
    while (top > 0 && v.limb[top] == 0) {
        --top;
    }
    if (v.limb[top] == 0) {
        return 0.0;
    }
    // The 64 bits from the leading one down, as high * 2^32 + low, and whether
    // any bit below them is set: folded into the lowest bit, it decides the
    // ties and cannot change any other rounding, as 11 bits lie between it
    // and the 53 kept. The sum of the two exact doubles is then rounded once,
    // to nearest, by the hardware.
    const int low = 32 * top + 31 - std::countl_zero(v.limb[top]) - 63;
    bool sticky = (v.limb[low >> 5] & ((std::uint32_t{1} << (low & 31)) - 1)) != 0;
    for (int i = 0; i < low >> 5; ++i) {
        sticky = sticky || v.limb[i] != 0;
    }
    const double high = static_cast<double>(bitsAt(v.limb, Count, low + 32)) * 0x1p32;
    const double rest = static_cast<double>(bitsAt(v.limb, Count, low) | (sticky ? 1u : 0u));
    // Bit `low` weighs 2^(low - 256); scaling by it is exact.
    const auto scale = std::bit_cast<double>(static_cast<std::uint64_t>(low - 256 + 1023) << 52);
    return (high + rest) * scale;
}

} // namespace

double exactSinCos(double x, Trig function) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int e = static_cast<int>((bits >> 52) & 0x7FF) - 1075;
    const std::uint64_t m = (bits & 0xFFFFFFFFFFFFFull) | (std::uint64_t{1} << 52);

    WideFixed f = timesTwoOverPi(m, e);
    // cos x = sin(x + pi/2): one quadrant further.
    unsigned quadrant = f.limb[WideFixed::FractionLimbs] + (function == Trig::Cosine ? 1 : 0);
    f.limb[WideFixed::FractionLimbs] = 0;
    // A fraction of 1/2 or more is nearer the next quadrant: r = f - 1 < 0.
    const bool negativeAngle = (f.limb[WideFixed::FractionLimbs - 1] >> 31) != 0;
    if (negativeAngle) {
        WideFixed complement = One;
        complement.subtract(f);
        f = complement;
        ++quadrant;
    }
    const WideFixed r = f * HalfPi;

    const bool cosine = (quadrant & 1) != 0;
    bool negative = (quadrant & 2) != 0;
    if (!cosine && negativeAngle) {
        negative = !negative; // sin(-r) = -sin r
    }
    if (function == Trig::Sine && (bits >> 63) != 0) {
        negative = !negative; // sin(-x) = -sin x
    }

    const WideFixed z = r * r;
    WideFixed sum = One;
    for (std::uint32_t k = SeriesTerms - 1; k >= 1; --k) {
        const std::uint32_t n = 2 * k - (cosine ? 1 : 0);
        WideFixed term = sum * z;
        term.divide(n * (n + 1));
        sum = One;
        sum.subtract(term);
    }
    if (!cosine) {
        sum = sum * r;
    }
    const double y = nearestDouble(sum);
    return negative ? -y : y;
}

} // namespace kilosynth::maths::detail
