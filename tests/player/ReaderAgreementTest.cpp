// The player's reader and the full reader accept and refuse the same files,
// for the same reason, and leave the same Patch behind.

#include "player/PatchLoader.h"
#include "player/kilosynth.h"
#include "storage/PatchFile.h"
#include "tests/support/CaseName.h"
#include "tests/support/PatchState.h"
#include "tests/support/PlayerCodes.h"
#include "tests/support/RandomPatchFile.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kilosynth {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Not the defaults and not what a file sets, so a field one reader touched
// and the other did not shows in the comparison.
void prepare(Patch& patch) {
    test::fillEveryField(patch);
    patch.length = 9;
    patch.rate = 11025.0f;
    for (auto& oscillator : patch.oscillators) {
        oscillator.frequency = -3.5f;
    }
}

class Readers {
public:
    Readers() : full_(std::make_unique<Patch>()), minimal_(std::make_unique<Patch>()) {}

    // Reads `file` with both readers; the failure names what differed.
    ::testing::AssertionResult agreeOn(const Bytes& file) {
        prepare(*full_);
        prepare(*minimal_);
        const ReadResult full = readPatch(*full_, file);
        const int code = player::loadPatch(*minimal_, file.data(), file.size());
        if (code != player::checkPatchFile(file.data(), file.size())) {
            return ::testing::AssertionFailure() << "check and load disagree";
        }
        const int expected = full ? KS_OK : test::playerCodeForRefusal(full.error);
        if (code != expected) {
            return ::testing::AssertionFailure() << "the full reader says \"" << full.error
                                                 << "\", the player's returns " << code;
        }
        if (test::patchState(*full_) != test::patchState(*minimal_)) {
            return ::testing::AssertionFailure() << "the readers leave different Patches";
        }
        return ::testing::AssertionSuccess();
    }

private:
    std::unique_ptr<Patch> full_;
    std::unique_ptr<Patch> minimal_;
};

Bytes everySection() {
    const auto patch = std::make_unique<Patch>();
    test::fillEveryField(*patch);
    return encodePatch(*patch);
}

Bytes header(std::uint8_t b1, std::uint8_t b2, std::uint8_t lengthByte, std::uint8_t rate,
             std::uint8_t effects, std::size_t size) {
    Bytes file = {0x26, b1, b2, lengthByte, rate, effects};
    file.resize(size, 0x5A);
    return file;
}

Bytes cut(Bytes file, std::size_t size) {
    file.resize(size);
    return file;
}

struct AgreementCase {
    const char* name;
    Bytes file;
    friend void PrintTo(const AgreementCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<AgreementCase> Cases = {
    {"Empty", {}},
    {"OneByte", {0x26}},
    {"HeaderOnly", header(0, 0, 38, 3, 0, 6)},
    {"Smallest", header(0, 0, 38, 3, 0, 12)},
    {"SmallestOneShort", header(0, 0, 38, 3, 0, 11)},
    {"LengthZero", header(0, 0, 0, 3, 0, 12)},
    {"Length38", header(0, 0, 38, 0, 0, 12)},
    {"Length39", header(0, 0, 39, 3, 0, 12)},
    {"Length127", header(0, 0, 127, 3, 0, 184)},
    {"LengthTooLongAndRateUnknown", header(0, 0, 100, 9, 0, 3)},
    {"RateCode2", header(0, 0, 1, 2, 0, 12)},
    {"RateCode4", header(0, 0, 1, 4, 0, 12)},
    {"RateCode255", header(0, 0, 1, 255, 0, 12)},
    {"SequencerExact", header(0, 0, 0x81, 3, 0, 46)},
    {"SequencerOneShort", header(0, 0, 0x81, 3, 0, 45)},
    {"Osc8Only", header(0x01, 0, 5, 3, 0, 19)},
    {"Env8OnlyOneShort", header(0, 0x01, 5, 3, 0, 20)},
    {"AllEffectsAndOtherBits", header(0, 0, 5, 3, 0xFF, 22)},
    {"AllEffectsOneShort", header(0, 0, 5, 3, 0x07, 21)},
    {"EverySection", everySection()},
    {"EverySectionCutInTheLastRecord", cut(everySection(), 183)},
    {"TrailingBytes", header(0xFF, 0xFF, 0xA6, 3, 0x07, 400)},
};

class ReaderAgreement : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(ReaderAgreement, SameVerdictSamePatch) {
    Readers readers;
    EXPECT_TRUE(readers.agreeOn(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderAgreement, ::testing::ValuesIn(Cases), test::CaseName{});

TEST(ReaderAgreement, EveryCutOfAFullFile) {
    const Bytes full = everySection();
    ASSERT_EQ(full.size(), 184u);
    Readers readers;
    for (std::size_t size = 0; size <= full.size(); ++size) {
        EXPECT_TRUE(readers.agreeOn(Bytes(full.begin(), full.begin() + long(size))))
            << "cut after " << size << " bytes";
    }
}

TEST(ReaderAgreement, RandomValidFiles) {
    Readers readers;
    for (std::uint64_t seed = 0; seed < 2000; ++seed) {
        const Bytes file = test::randomPatchFile(seed);
        ASSERT_EQ(player::checkPatchFile(file.data(), file.size()), KS_OK) << "seed " << seed;
        ASSERT_TRUE(readers.agreeOn(file)) << "seed " << seed;
    }
}

// Random headers over random bodies of random sizes: mostly refusals, of
// every kind.
TEST(ReaderAgreement, RandomBytes) {
    Readers readers;
    test::SplitMix64 random(2024);
    int accepted = 0;
    for (int round = 0; round < 5000; ++round) {
        Bytes file(random.below(190));
        for (auto& byte : file) {
            byte = static_cast<std::uint8_t>(random.below(256));
        }
        if (file.size() > 4 && random.chance(70)) {
            file[3] = static_cast<std::uint8_t>(file[3] % 40); // a length that passes
            file[4] = static_cast<std::uint8_t>(file[4] % 5);  // a rate code that mostly passes
        }
        ASSERT_TRUE(readers.agreeOn(file)) << "round " << round;
        accepted += player::checkPatchFile(file.data(), file.size()) == KS_OK ? 1 : 0;
    }
    EXPECT_GT(accepted, 100) << "the random files should also include accepted ones";
}

} // namespace
} // namespace kilosynth
