// Writes the random patch files of seeds 0 to COUNT-1 into a folder, as
// random-SEED.trq, for the tests that render them with other builds of the
// player (other compilers and flags, another system).

#include "tests/support/Files.h"
#include "tests/support/RandomPatchFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_random_patches FOLDER COUNT\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    const long count = std::strtol(argv[2], nullptr, 10);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || count < 0) {
        std::fprintf(stderr, "write_random_patches: cannot write %ld files into %s\n", count,
                     argv[1]);
        return 1;
    }
    for (long seed = 0; seed < count; ++seed) {
        char name[32];
        std::snprintf(name, sizeof name, "random-%05ld.trq", seed);
        kilosynth::test::writeBytes(folder / name,
                                    kilosynth::test::randomPatchFile(std::uint64_t(seed)));
        if (!std::filesystem::exists(folder / name)) {
            std::fprintf(stderr, "write_random_patches: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
