#include "storage/TemporaryFileName.h"

#include <gtest/gtest.h>
#include <string>

namespace kilosynth {
namespace {

constexpr std::size_t NameMax = 255;

// Whatever the length of a name that fits, its temporary names fit too, and
// they are told apart from those of a name one byte different.
TEST(TemporaryFileName, FitsWheneverTheTargetsNameFits) {
    for (std::size_t length = 1; length <= NameMax; ++length) {
        const std::string target(length, 'a');
        const TemporaryFileName names(target, NameMax);
        const TemporaryFileName others(std::string(length - 1, 'a') + "b", NameMax);
        for (const std::uint32_t random : {0u, 0x1234abcdu, 0xffffffffu}) {
            const std::string name = names.make(random);
            ASSERT_LE(name.size(), NameMax) << length;
            EXPECT_EQ(name.front(), '.') << length;
            EXPECT_TRUE(names.isOneOf(name)) << name;
            EXPECT_FALSE(others.isOneOf(name)) << name;
        }
    }
}

TEST(TemporaryFileName, HidesBesideTheTargetUnderItsOwnName) {
    const TemporaryFileName names("kick.wav", NameMax);
    EXPECT_EQ(names.make(0x1a2b3c4d), ".kick.wav.1a2b3c4d.tmp");
    EXPECT_EQ(names.make(7), ".kick.wav.00000007.tmp");
}

TEST(TemporaryFileName, RecognisesOnlyItsOwnPattern) {
    const TemporaryFileName names("kick.wav", NameMax);
    for (const char* name : {".kick.wav.1a2b3c4d.tmp", ".kick.wav.00000000.tmp"}) {
        EXPECT_TRUE(names.isOneOf(name)) << name;
    }
    for (const char* name :
         {"kick.wav", ".kick.wav.1A2B3C4D.tmp", ".kick.wav.1a2b3c4.tmp", ".kick.wav.1a2b3c4d0.tmp",
          ".kick.wav.1a2b3c4g.tmp", ".kick.wav.1a2b3c4d.tmq", "kick.wav.1a2b3c4d.tmp",
          ".snare.wav.1a2b3c4d.tmp", ".kick.wa.1a2b3c4d.tmp"}) {
        EXPECT_FALSE(names.isOneOf(name)) << name;
    }
}

} // namespace
} // namespace kilosynth
