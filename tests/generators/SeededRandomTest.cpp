#include "generators/SeededRandom.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace kilosynth {
namespace {

// The published SplitMix64 sequence for the seed 1234567: the same numbers
// on every machine are what makes a seed give the same Patch everywhere.
TEST(SeededRandom, IsSplitMix64) {
    SeededRandom random(1234567);
    std::vector<std::uint64_t> drawn;
    for (int k = 0; k < 5; ++k) {
        drawn.push_back(random.next());
    }
    EXPECT_EQ(drawn, (std::vector<std::uint64_t>{6457827717110365317u, 3203168211198807973u,
                                                 9817491932198370423u, 4593380528125082431u,
                                                 16408922859458223821u}));
}

TEST(SeededRandom, BelowStaysInRangeAndReachesEveryValue) {
    for (const std::uint32_t count : {1u, 2u, 3u, 7u, 100u}) {
        SeededRandom random(count);
        std::set<std::uint32_t> seen;
        for (int k = 0; k < 2000; ++k) {
            const std::uint32_t value = random.below(count);
            ASSERT_LT(value, count);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), count) << "count " << count;
    }
    SeededRandom random(9);
    for (int k = 0; k < 1000; ++k) {
        ASSERT_LT(random.below(4294967295u), 4294967295u);
    }
}

TEST(SeededRandom, BetweenIncludesBothEnds) {
    SeededRandom random(3);
    std::set<int> seen;
    for (int k = 0; k < 500; ++k) {
        const int value = random.between(-2, 2);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 2);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(random.between(7, 7), 7);
}

TEST(SeededRandom, ChanceOfNoneAndOfAll) {
    SeededRandom random(5);
    int some = 0;
    for (int k = 0; k < 1000; ++k) {
        ASSERT_FALSE(random.chance(0));
        ASSERT_TRUE(random.chance(100));
        some += random.chance(30) ? 1 : 0;
    }
    // 30 % of 1000 draws, give or take five standard deviations.
    EXPECT_GT(some, 227);
    EXPECT_LT(some, 373);
}

} // namespace
} // namespace kilosynth
