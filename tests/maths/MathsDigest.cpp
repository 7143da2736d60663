#include "engine/maths/Maths.h"
#include "tests/maths/ArgumentFamilies.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

// Prints one 64-bit digest (FNV-1a) of every result of sin, cos, sinToFloat,
// fmod and the semitone powers over a fixed set of arguments. The test suite
// builds this program with other compilers and flags (-O0, -march=native with
// contraction, -Os, 32-bit x86) and checks that every build prints the same digest:
// the maths give the same bits whatever the build.
int main() {
    using namespace kilosynth;
    std::uint64_t digest = 0xcbf29ce484222325ull;
    std::size_t results = 0;
    auto mix = [&](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            digest = (digest ^ ((v >> (8 * i)) & 0xFF)) * 0x100000001b3ull;
        }
        ++results;
    };

    std::vector<double> args = test::hardCases();
    for (auto family : {test::oscillatorPhases, test::resonanceArguments, test::flangerSweep,
                        test::anyDoubles, test::nearHalfPiMultiples, test::reductionRange}) {
        const std::vector<double> some = family(30000);
        args.insert(args.end(), some.begin(), some.end());
    }
    double previous = 1.0;
    for (const double x : args) {
        mix(std::bit_cast<std::uint64_t>(maths::sin(x)));
        mix(std::bit_cast<std::uint64_t>(maths::cos(x)));
        mix(std::bit_cast<std::uint32_t>(maths::sinToFloat(x)));
        mix(std::bit_cast<std::uint64_t>(maths::fmod(x, previous)));
        mix(std::bit_cast<std::uint64_t>(maths::fmod(x, 2.0)));
        previous = x;
    }
    for (int k = -255; k <= 255; ++k) {
        mix(std::bit_cast<std::uint64_t>(maths::semitonePower(k)));
    }
    std::printf("%016llx over %zu results\n", static_cast<unsigned long long>(digest), results);
    return 0;
}
