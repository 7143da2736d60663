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
// series of sin r or cos r runs in 256-bit fixed point until its terms vanish.
//
// Error. Every truncation (window, products, divisions) is below 2^-255, and
// there are fewer than 100 of them: the fixed-point result is within 2^-248 of
// sin x or cos x. No double lies closer than 2^-61 to a multiple of pi/2, so
// the result is at least 2^-62 and its relative error below 2^-186, far below
// the 2^-120 or so that the hardest known double arguments need to round
// correctly (Lefevre and Muller's worst cases).

namespace kilosynth::maths::detail {

namespace {

// 2/pi in binary, 32 bits to a word from the first bit after the point. 41
// words reach the bits that the largest doubles need.
constexpr std::uint32_t TwoOverPiBits[] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB,
    0xDEBBC561, 0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E,
    0xE88235F5, 0x2EBB4484, 0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B,
    0xBDF9283B, 0x1FF897FF, 0xDE05980F, 0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7,
    0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B, 0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1,
    0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D, 0xA9E39161,
};
constexpr int WindowWords = 11;
constexpr int ProductWords = WindowWords + 2;

// pi/2 truncated to 256 fraction bits.
constexpr WideFixed HalfPi = {{0x76273644, 0x04177D4C, 0x14CF98E8, 0x52049C11, 0x01B839A2,
                               0x898CC517, 0x42D18469, 0x921FB544, 0x00000001}};
constexpr WideFixed One = {{0, 0, 0, 0, 0, 0, 0, 0, 1}};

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
    std::uint32_t window[WindowWords];
    for (int j = 0; j < WindowWords; ++j) {
        window[j] = TwoOverPiBits[firstWord + WindowWords - 1 - j];
    }
    const std::uint32_t factor[2] = {static_cast<std::uint32_t>(m),
                                     static_cast<std::uint32_t>(m >> 32)};
    std::uint32_t product[ProductWords] = {};
    for (int i = 0; i < 2; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < WindowWords; ++j) {
            const std::uint64_t t = std::uint64_t{factor[i]} * window[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        product[i + WindowWords] = static_cast<std::uint32_t>(carry);
    }
    // The product's units are at bit 32 * (firstWord + WindowWords) - e, which
    // leaves at least 319 bits of fraction.
    const int units = 32 * (firstWord + WindowWords) - e;
    WideFixed y;
    for (int l = 0; l < WideFixed::Limbs; ++l) {
        y.limb[l] = bitsAt(product, ProductWords, units + 32 * (l - WideFixed::FractionLimbs));
    }
    return y;
}

// The double nearest v (v below 2^32, and 0 or at least 2^-200).
double nearestDouble(const WideFixed& v) {
    int top = WideFixed::Limbs - 1;
    while (top >= 0 && v.limb[top] == 0) {
        --top;
    }
    if (top < 0) {
        return 0.0;
    }
    const int leading = 32 * top + 31 - std::countl_zero(v.limb[top]);
    const int low = leading - 52; // lowest bit of the 53 kept
    constexpr int Count = WideFixed::Limbs;
    std::uint64_t mantissa =
        (std::uint64_t{bitsAt(v.limb, Count, low + 32)} << 32) | bitsAt(v.limb, Count, low);
    mantissa &= (std::uint64_t{1} << 53) - 1;
    // Round half to even on the bit below and the sticky bits under it.
    const bool half = ((v.limb[(low - 1) >> 5] >> ((low - 1) & 31)) & 1) != 0;
    bool sticky = (v.limb[(low - 1) >> 5] & ((std::uint32_t{1} << ((low - 1) & 31)) - 1)) != 0;
    for (int i = 0; i < (low - 1) >> 5; ++i) {
        sticky = sticky || v.limb[i] != 0;
    }
    if (half && (sticky || (mantissa & 1) != 0)) {
        ++mantissa;
    }
    // mantissa * 2^(low - 256), both factors exact.
    const auto scale = std::bit_cast<double>(static_cast<std::uint64_t>(low - 256 + 1023) << 52);
    return static_cast<double>(mantissa) * scale;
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

    // sin r = r - r^3/3! + r^5/5! ..., cos r = 1 - r^2/2! + r^4/4! ...
    const WideFixed z = r * r;
    WideFixed term = cosine ? One : r;
    WideFixed sum = term;
    bool subtract = true;
    for (std::uint32_t n = cosine ? 1 : 2; n < 64; n += 2) {
        term = term * z;
        term.divide(n * (n + 1));
        if (term.isZero()) {
            break;
        }
        if (subtract) {
            sum.subtract(term);
        } else {
            sum.add(term);
        }
        subtract = !subtract;
    }
    const double y = nearestDouble(sum);
    return negative ? -y : y;
}

} // namespace kilosynth::maths::detail
