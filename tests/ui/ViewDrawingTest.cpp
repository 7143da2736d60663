#include "ui/views/ViewDrawing.h"

#include "engine/Patch.h"
#include "tests/support/CaseName.h"
#include "ui/views/LinePen.h"
#include "ui/views/SampleViewport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

namespace kilosynth {
namespace {

constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Green = qRgb(0, 255, 0);
constexpr QRgb DarkRed = qRgb(128, 0, 0);

// The sample view of the main window is 390 x 70 dialog units: 585 x 114 pixels.
constexpr int SampleWidth = 585;
constexpr int SampleHeight = 114;

QImage blankSurface(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

QRgb at(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000u;
}

std::set<std::pair<int, int>> paintedPixels(const QImage& image) {
    std::set<std::pair<int, int>> painted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (at(image, x, y) != Black) {
                painted.insert({x, y});
            }
        }
    }
    return painted;
}

// ------------------------------------------------------------------ LinePen

struct LineCase {
    const char* name;
    std::vector<std::pair<int, int>> points; // moveTo the first, lineTo the rest
    std::set<std::pair<int, int>> painted;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class LinePenTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LinePenTest, PaintsEveryPixelButTheEndPoint) {
    const LineCase& c = GetParam();
    QImage image = blankSurface(8, 8);
    LinePen pen(image, White);
    pen.moveTo(c.points[0].first, c.points[0].second);
    for (std::size_t i = 1; i < c.points.size(); ++i) {
        pen.lineTo(c.points[i].first, c.points[i].second);
    }
    EXPECT_EQ(paintedPixels(image), c.painted);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LinePenTest,
    ::testing::Values(
        LineCase{"Rightwards", {{2, 2}, {5, 2}}, {{2, 2}, {3, 2}, {4, 2}}},
        LineCase{"Leftwards", {{5, 2}, {2, 2}}, {{5, 2}, {4, 2}, {3, 2}}},
        LineCase{"Downwards", {{1, 1}, {1, 4}}, {{1, 1}, {1, 2}, {1, 3}}},
        LineCase{"Upwards", {{1, 4}, {1, 1}}, {{1, 4}, {1, 3}, {1, 2}}},
        LineCase{"ToTheSamePointPaintsNothing", {{3, 3}, {3, 3}}, {}},
        LineCase{"SteepColumnStep", {{0, 0}, {1, 4}}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        LineCase{"SteepUpwardStep", {{0, 4}, {1, 0}}, {{0, 4}, {0, 3}, {1, 2}, {1, 1}}},
        LineCase{"PolylinePaintsInnerVerticesOnce",
                 {{0, 5}, {1, 5}, {2, 3}, {3, 3}},
                 {{0, 5}, {1, 5}, {2, 4}, {2, 3}}},
        LineCase{"AcrossTheWholeWidth",
                 {{0, 7}, {8, 7}},
                 {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}}},
        LineCase{"ClippedAtTheEdges", {{-3, 1}, {2, 1}, {2, -5}}, {{0, 1}, {1, 1}, {2, 1}, {2, 0}}},
        LineCase{"FarOutsideIsSkipped", {{-2000000000, 3}, {-1000000000, 3}}, {}}),
    test::CaseName{});

// -------------------------------------------------------------- sample view

class SampleViewTest : public ::testing::Test {
protected:
    SampleViewTest() : surface(blankSurface(SampleWidth, SampleHeight)) {}

    void fillMix(float value) { std::fill(patch.mix.begin(), patch.mix.end(), value); }

    Patch patch;
    QImage surface;
};

TEST_F(SampleViewTest, SilenceShowsGreenCentreOverTheTraceAndTwoGuideLines) {
    fillMix(0.0f);
    surface.fill(Qt::white); // the whole surface is drawn anew
    drawSampleView(surface, patch);

    // half = 57: guide lines at 57 / 2 = 28 and 3 * 57 / 2 = 85.
    std::set<std::pair<int, int>> expected;
    for (int x = 0; x < SampleWidth; ++x) {
        EXPECT_EQ(at(surface, x, 28), DarkRed) << x;
        EXPECT_EQ(at(surface, x, 85), DarkRed) << x;
        EXPECT_EQ(at(surface, x, 57), Green) << x;
        expected.insert({{x, 28}, {x, 57}, {x, 85}});
    }
    EXPECT_EQ(paintedPixels(surface), expected);
}

TEST_F(SampleViewTest, FullScaleLandsTwoPercentFromTheEdges) {
    struct Case {
        float value;
        int row;
    };
    // 57 - 57 * 0.98 = 1.14 and 57 + 57 * 0.98 = 112.86, truncated.
    for (const Case c : {Case{1.0f, 1}, Case{-1.0f, 112}}) {
        fillMix(c.value);
        drawSampleView(surface, patch);
        // Every column holds samples, the last one too.
        for (int x = 0; x < SampleWidth; ++x) {
            ASSERT_EQ(at(surface, x, c.row), White) << c.value << " at " << x;
        }
        EXPECT_EQ(at(surface, 0, 57), Green);
    }
}

TEST_F(SampleViewTest, ZeroLengthShowsTheFirstMixValueInEveryColumn) {
    fillMix(-1.0f);
    patch.mix[0] = 1.0f;
    patch.length = 0;
    drawSampleView(surface, patch);
    for (int x = 0; x < SampleWidth - 1; ++x) {
        ASSERT_EQ(at(surface, x, 1), White) << x;
        ASSERT_EQ(at(surface, x, 112), Black) << x;
    }
}

TEST_F(SampleViewTest, EachColumnShowsItsOwnStretchOfTheSample) {
    // A one-Block sample over 585 columns: about 1.75 samples per column, so
    // a full-scale pulse in the second half shows in the second half only.
    fillMix(0.0f);
    patch.length = 1;
    std::fill(patch.mix.begin() + 512, patch.mix.begin() + 1024, 1.0f);
    drawSampleView(surface, patch);
    EXPECT_EQ(at(surface, 100, 1), Black);
    EXPECT_EQ(at(surface, 290, 1), Black);
    EXPECT_EQ(at(surface, 300, 1), White);
    EXPECT_EQ(at(surface, 583, 1), White);
}

// -------------------------------------------- peak envelope, sample lines

// A small view: 8 columns, 20 rows (half = 10, guide lines at 5 and 15).
constexpr int SmallWidth = 8;
constexpr int SmallHeight = 20;
constexpr int SmallCentre = 10;

// Values whose rows are exact: 10 - 9.8 * v, truncated.
struct Level {
    float value;
    int row;
};
constexpr Level Top{1.0f, 0};
constexpr Level Half{0.5f, 5};
constexpr Level Quarter{0.25f, 7};
constexpr Level Zero{0.0f, 10};
constexpr Level MinusQuarter{-0.25f, 12};
constexpr Level MinusHalf{-0.5f, 14};
constexpr Level Bottom{-1.0f, 19};

// What a small view must show in a column whose trace spans rows top to
// bottom: white there, the green centre line over it, the dark red guide
// lines elsewhere, black around.
::testing::AssertionResult showsSpan(const QImage& image, int x, int top, int bottom) {
    for (int y = 0; y < image.height(); ++y) {
        QRgb expected = Black;
        if (y == SmallCentre) {
            expected = Green;
        } else if (y >= top && y <= bottom) {
            expected = White;
        } else if (y == 5 || y == 15) {
            expected = DarkRed;
        }
        if (at(image, x, y) != expected) {
            return ::testing::AssertionFailure()
                   << "column " << x << " row " << y << " is " << std::hex << at(image, x, y)
                   << ", expected " << expected << " for the span " << std::dec << top << ".."
                   << bottom;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(PeakEnvelope, EachColumnShowsItsSamplesMinimumToMaximum) {
    // Four samples per column, each column's maximum and minimum among
    // them, and a zero in every column so that neighbouring strokes touch.
    const std::vector<std::pair<Level, Level>> peaks{
        {Half, MinusHalf}, {Top, Bottom},  {Quarter, MinusQuarter}, {Zero, Zero},
        {Half, Zero},      {Zero, Bottom}, {Quarter, Zero},         {Zero, MinusQuarter},
    };
    std::vector<float> samples;
    for (const auto& [high, low] : peaks) {
        samples.insert(samples.end(), {0.0f, high.value, low.value, 0.0f});
    }
    QImage image = blankSurface(SmallWidth, SmallHeight);
    drawSampleView(image, samples, SampleViewport(static_cast<int>(samples.size()), SmallWidth));
    for (int x = 0; x < SmallWidth; ++x) {
        const auto& [high, low] = peaks[static_cast<std::size_t>(x)];
        EXPECT_TRUE(showsSpan(image, x, high.row, low.row));
    }
}

TEST(PeakEnvelope, AStrokeReachesTheOneBeforeSoTheTraceHasNoGaps) {
    // A jump from the bottom to the top between columns 3 and 4.
    std::vector<float> samples(32, Bottom.value);
    std::fill(samples.begin() + 16, samples.end(), Top.value);
    QImage image = blankSurface(SmallWidth, SmallHeight);
    drawSampleView(image, samples, SampleViewport(32, SmallWidth));
    EXPECT_TRUE(showsSpan(image, 3, Bottom.row, Bottom.row));
    EXPECT_TRUE(showsSpan(image, 4, Top.row, Bottom.row));
    EXPECT_TRUE(showsSpan(image, 5, Top.row, Top.row));
}

TEST(PeakEnvelope, ValuesBeyondFullScaleOrNotNumbersDrawAtTheEdgeTheyArePlayedAt) {
    std::vector<float> samples(32, 3.0f);
    std::fill(samples.begin() + 16, samples.end(), std::numeric_limits<float>::quiet_NaN());
    QImage image = blankSurface(SmallWidth, SmallHeight);
    drawSampleView(image, samples, SampleViewport(32, SmallWidth));
    EXPECT_TRUE(showsSpan(image, 0, Top.row, Top.row));
    EXPECT_TRUE(showsSpan(image, 7, Bottom.row, Bottom.row));
}

TEST(SampleLine, FewerSamplesThanColumnsRunFromSampleToSample) {
    // Four samples over eight columns: one every second column.
    const std::vector<float> samples{Top.value, Bottom.value, Top.value, Bottom.value};
    QImage image = blankSurface(SmallWidth, SmallHeight);
    drawSampleView(image, samples, SampleViewport(4, SmallWidth));
    EXPECT_EQ(at(image, 0, Top.row), White);
    EXPECT_EQ(at(image, 2, Bottom.row), White);
    EXPECT_EQ(at(image, 4, Top.row), White);
    EXPECT_EQ(at(image, 6, Bottom.row), White);
    // Lines in between, nothing after the last sample.
    EXPECT_EQ(at(image, 1, 8), White);
    EXPECT_EQ(at(image, 3, 8), White);
    for (int y = 0; y < SmallHeight; ++y) {
        EXPECT_NE(at(image, 7, y), White) << y;
    }
}

TEST(SampleLine, AZoomedViewShowsItsOwnStretch) {
    // A rise over the second half of 64 samples; zoomed in 8 times on the
    // middle, the view starts within the first half and ends in the second.
    std::vector<float> samples(64, Bottom.value);
    std::fill(samples.begin() + 32, samples.end(), Top.value);
    SampleViewport view(64, SmallWidth);
    view.zoomAt(SmallWidth / 2.0, 8.0);
    ASSERT_EQ(view.samplesPerColumn(), 1.0);
    ASSERT_EQ(view.firstSample(), 28.0);
    QImage image = blankSurface(SmallWidth, SmallHeight);
    drawSampleView(image, samples, view);
    EXPECT_EQ(at(image, 0, Bottom.row), White);
    EXPECT_EQ(at(image, 3, Bottom.row), White);
    EXPECT_EQ(at(image, 4, Top.row), White);
    EXPECT_EQ(at(image, 7, Top.row), White);
    EXPECT_EQ(at(image, 7, Bottom.row), Black);
}

// ----------------------------------------------------------- envelope graph

// The envelope page's graph is 155 x 115 dialog units: 233 x 187 pixels.
constexpr int GraphWidth = 233;
constexpr int GraphHeight = 187;

TEST(EnvelopeGraphTest, GridOfTenthsFromTheTopAndLeftEdges) {
    const auto patchOwner = std::make_unique<Patch>();
    Patch& patch = *patchOwner;
    QImage surface = blankSurface(GraphWidth, GraphHeight);
    std::fill(patch.envelopes[0].buffer.begin(), patch.envelopes[0].buffer.end(), 1.0f);
    drawEnvelopeGraph(surface, patch, 0);

    // half = 93 and halfWidth = 116, times k * 0.2 in single precision, truncated.
    const std::vector<int> rows{0, 18, 37, 55, 74, 93, 111, 130, 148, 167};
    const std::vector<int> columns{0, 23, 46, 69, 92, 116, 139, 162, 185, 208};
    for (int y = 2; y < GraphHeight; ++y) { // below the curve, which lies on row 1
        const bool gridRow = std::find(rows.begin(), rows.end(), y) != rows.end();
        for (int x = 0; x < GraphWidth; ++x) {
            const bool gridColumn = std::find(columns.begin(), columns.end(), x) != columns.end();
            ASSERT_EQ(at(surface, x, y), gridRow || gridColumn ? DarkRed : Black) << x << ", " << y;
        }
    }
}

TEST(EnvelopeGraphTest, CurveHeights) {
    struct Case {
        int height;
        float value;
        int row;
    };
    // 0 draws at 2 * half - 1, the bottom row when the height is even; 1 at
    // (2 * half - 0.1) - half * 1.98, near the top.
    for (const Case c :
         {Case{186, 0.0f, 185}, Case{187, 0.0f, 185}, Case{187, 1.0f, 1}, Case{100, 0.5f, 50}}) {
        const auto patchOwner = std::make_unique<Patch>();
        Patch& patch = *patchOwner;
        Envelope& envelope = patch.envelopes[2];
        std::fill(envelope.buffer.begin(), envelope.buffer.end(), c.value);
        QImage surface = blankSurface(GraphWidth, c.height);
        drawEnvelopeGraph(surface, patch, 2);
        // Column 1 is clear of the grid's vertical lines.
        EXPECT_EQ(at(surface, 1, c.row), White) << c.height << " " << c.value;
        EXPECT_EQ(at(surface, 200, c.row), White) << c.height << " " << c.value;
    }
}

TEST(EnvelopeGraphTest, ShowsTheChosenEnvelope) {
    const auto patchOwner = std::make_unique<Patch>();
    Patch& patch = *patchOwner;
    std::fill(patch.envelopes[4].buffer.begin(), patch.envelopes[4].buffer.end(), 1.0f);
    QImage fifth = blankSurface(GraphWidth, GraphHeight);
    QImage first = blankSurface(GraphWidth, GraphHeight);
    drawEnvelopeGraph(fifth, patch, 4);
    drawEnvelopeGraph(first, patch, 0);
    EXPECT_EQ(at(fifth, 1, 1), White);
    EXPECT_EQ(at(fifth, 1, 185), Black);
    EXPECT_EQ(at(first, 1, 1), Black);
    EXPECT_EQ(at(first, 1, 185), White);
}

} // namespace
} // namespace kilosynth
