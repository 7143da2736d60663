#include "engine/maths/DoubleDouble.h"
#include "engine/maths/Maths.h"

#include <bit>
#include <cstdint>

// Method: binary powering in double-double arithmetic, from 1.0594630943592953
// itself or from its reciprocal held as a double-double. Each product is
// within 2^-103 of exact, and a power of at most 255 takes at most 16 of them,
// the errors of the squarings doubling on the way: the result is within 2^-92
// of the exact power, relative. Its nearest double is the correctly rounded
// power unless the exact value lies that close to a midpoint between two
// doubles; the check below, evaluated by the compiler, shows that no exponent
// the sequencer uses comes anywhere near.

namespace kilosynth::maths {

namespace {

// The double nearest the twelfth root of 2, and its reciprocal.
constexpr double SemitoneRatio = 1.0594630943592953;
constexpr DoubleDouble InverseRatio = {0x1.e3437e7101343p-1, 0x1.6a3e1e81863c6p-55};

constexpr double PowerRelativeError = 0x1p-92;

constexpr DoubleDouble product(const DoubleDouble& a, const DoubleDouble& b) {
    const DoubleDouble p = twoProduct(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

constexpr DoubleDouble power(int k) {
    DoubleDouble base = k >= 0 ? DoubleDouble{SemitoneRatio, 0.0} : InverseRatio;
    unsigned n = static_cast<unsigned>(k >= 0 ? k : -k);
    DoubleDouble result = {1.0, 0.0};
    while (n != 0) {
        if ((n & 1) != 0) {
            result = product(result, base);
        }
        n >>= 1;
        if (n != 0) {
            base = product(base, base);
        }
    }
    return result;
}

// True when every value within the error bound of p rounds to p.hi.
constexpr bool roundsSafely(const DoubleDouble& p) {
    const auto bits = std::bit_cast<std::uint64_t>(p.hi);
    const double unit = std::bit_cast<double>(bits & 0x7FF0000000000000ull); // 2^exponent
    const double away = unit * 0x1p-53;
    const double toward = (bits & 0x000FFFFFFFFFFFFFull) == 0 ? away * 0.5 : away;
    const double error = 2.0 * unit * PowerRelativeError;
    return p.lo + error < away && p.lo - error > -toward;
}

constexpr bool everyNoteRoundsSafely() {
    for (int k = -255; k <= 255; ++k) {
        if (!roundsSafely(power(k))) {
            return false;
        }
    }
    return true;
}

static_assert(everyNoteRoundsSafely(),
              "a semitone power lies too close to a rounding boundary for double-double");

} // namespace

double semitonePower(int k) {
    return power(k).hi;
}

} // namespace kilosynth::maths
