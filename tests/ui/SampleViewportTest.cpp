#include "ui/views/SampleViewport.h"

#include <gtest/gtest.h>

namespace kilosynth {
namespace {

// The longest sample over the sample view's width.
constexpr int Longest = 38 * 1024;
constexpr int ViewWidth = 585;
constexpr double WholeStep = static_cast<double>(Longest) / ViewWidth;

TEST(SampleViewport, StartsWithTheWholeSample) {
    const SampleViewport view(Longest, ViewWidth);
    EXPECT_TRUE(view.showsWhole());
    EXPECT_EQ(view.firstSample(), 0.0);
    EXPECT_DOUBLE_EQ(view.samplesPerColumn(), WholeStep);
    EXPECT_DOUBLE_EQ(view.endSample(), Longest);
}

TEST(SampleViewport, ZoomKeepsTheSampleUnderThePointer) {
    SampleViewport view(Longest, ViewWidth);
    for (const double column : {0.0, 100.0, 292.5, 584.0}) {
        view.showWhole();
        const double under = view.sampleAt(column);
        view.zoomAt(column, 4.0);
        EXPECT_FALSE(view.showsWhole());
        EXPECT_DOUBLE_EQ(view.samplesPerColumn(), WholeStep / 4.0);
        EXPECT_NEAR(view.sampleAt(column), under, 1e-6) << column;
        EXPECT_GE(view.firstSample(), 0.0);
        EXPECT_LE(view.endSample(), Longest + 1e-6);
    }
}

TEST(SampleViewport, ZoomStopsAtTheWholeSampleAndAtThirtyTwoColumnsPerSample) {
    SampleViewport view(Longest, ViewWidth);
    view.zoomAt(10.0, 0.25);
    EXPECT_TRUE(view.showsWhole());
    EXPECT_DOUBLE_EQ(view.samplesPerColumn(), WholeStep);
    view.zoomAt(10.0, 1e9);
    EXPECT_DOUBLE_EQ(view.samplesPerColumn(), 1.0 / SampleViewport::MaxColumnsPerSample);
    view.zoomAt(10.0, 1e-9);
    EXPECT_TRUE(view.showsWhole());
    EXPECT_EQ(view.firstSample(), 0.0);
}

TEST(SampleViewport, PanningStaysWithinTheSample) {
    SampleViewport view(Longest, ViewWidth);
    view.panBy(100.0);
    EXPECT_EQ(view.firstSample(), 0.0); // the whole sample does not move
    view.zoomAt(0.0, 10.0);
    view.panBy(-50.0); // dragged left: later samples come into view
    EXPECT_DOUBLE_EQ(view.firstSample(), 50.0 * WholeStep / 10.0);
    view.panBy(1e9);
    EXPECT_EQ(view.firstSample(), 0.0);
    view.panBy(-1e9);
    EXPECT_DOUBLE_EQ(view.endSample(), Longest);
}

TEST(SampleViewport, ANewLengthKeepsAZoomedViewWhileTheSampleHoldsIt) {
    SampleViewport view(Longest, ViewWidth);
    view.zoomAt(0.0, 10.0); // the first tenth
    const double step = view.samplesPerColumn();
    view.setSampleCount(Longest / 2);
    EXPECT_FALSE(view.showsWhole());
    EXPECT_EQ(view.samplesPerColumn(), step);
    EXPECT_EQ(view.firstSample(), 0.0);
    view.setSampleCount(Longest / 20); // shorter than the view
    EXPECT_TRUE(view.showsWhole());
    EXPECT_DOUBLE_EQ(view.endSample(), Longest / 20);
    view.setSampleCount(Longest); // the whole sample stays whole
    EXPECT_TRUE(view.showsWhole());
    EXPECT_DOUBLE_EQ(view.endSample(), Longest);
}

TEST(SampleViewport, AWiderViewShowsTheWholeSampleOrMoreOfAZoomedOne) {
    SampleViewport view(Longest, ViewWidth);
    view.setWidth(1000);
    EXPECT_TRUE(view.showsWhole());
    EXPECT_DOUBLE_EQ(view.samplesPerColumn(), Longest / 1000.0);
    view.zoomAt(0.0, 8.0);
    const double step = view.samplesPerColumn();
    view.setWidth(1200);
    EXPECT_EQ(view.samplesPerColumn(), step);
    EXPECT_DOUBLE_EQ(view.endSample(), 1200 * step);
}

TEST(SampleViewport, AnEmptySampleCannotBeZoomed) {
    SampleViewport view(0, ViewWidth);
    view.zoomAt(100.0, 4.0);
    view.panBy(-20.0);
    EXPECT_TRUE(view.showsWhole());
    EXPECT_EQ(view.samplesPerColumn(), 0.0);
    EXPECT_EQ(view.firstSample(), 0.0);
}

} // namespace
} // namespace kilosynth
