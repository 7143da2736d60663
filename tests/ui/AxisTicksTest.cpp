#include "ui/views/AxisTicks.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kilosynth {
namespace {

std::vector<std::string> labels(const std::vector<AxisTick>& ticks) {
    std::vector<std::string> texts;
    for (const AxisTick& tick : ticks) {
        texts.push_back(tick.label);
    }
    return texts;
}

TEST(TimeTicks, RoundMillisecondsAtLeastTheSpacingApart) {
    // The longest sample at 44100 Hz, 882 ms, over the sample view's width.
    const auto ticks = timeTicks(0.0, 38912 * 1000.0 / 44100.0, 585, 80);
    EXPECT_EQ(labels(ticks),
              (std::vector<std::string>{"0 ms", "200 ms", "400 ms", "600 ms", "800 ms"}));
    EXPECT_EQ(ticks[0].x, 0);
    EXPECT_EQ(ticks[1].x, 133); // 200 / 882.358 * 585, rounded
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i].x - ticks[i - 1].x, 80);
    }
}

TEST(TimeTicks, AZoomedViewGetsFinerStepsWithTheirDecimals) {
    const auto ticks = timeTicks(10.03, 10.55, 585, 80);
    EXPECT_EQ(labels(ticks),
              (std::vector<std::string>{"10.1 ms", "10.2 ms", "10.3 ms", "10.4 ms", "10.5 ms"}));
    EXPECT_TRUE(timeTicks(5.0, 5.0, 585, 80).empty());
}

TEST(FrequencyTicks, DecadesAndTheirSteps) {
    const auto ticks = frequencyTicks(20.0, 22050.0, 585, 40);
    const auto texts = labels(ticks);
    for (const char* expected : {"100 Hz", "1 kHz", "10 kHz"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    }
    EXPECT_EQ(ticks.front().label, "20 Hz");
    EXPECT_EQ(ticks.front().x, 0);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i].x - ticks[i - 1].x, 40);
    }
}

} // namespace
} // namespace kilosynth
