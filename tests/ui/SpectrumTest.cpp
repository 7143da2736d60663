// The sample view's spectrum: the analysis (KissFFT) and its picture.

#include "ui/views/SpectrumAnalyser.h"
#include "ui/views/ViewDrawing.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

namespace kilosynth {
namespace {

constexpr double Rate = 44100.0;

std::vector<float> sine(double hz, double amplitude, int count) {
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        samples[static_cast<std::size_t>(i)] =
            static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / Rate));
    }
    return samples;
}

std::size_t loudestBin(std::span<const float> magnitudes) {
    return static_cast<std::size_t>(std::max_element(magnitudes.begin(), magnitudes.end()) -
                                    magnitudes.begin());
}

struct SineCase {
    double hz;
    int count;
};

TEST(SpectrumAnalyser, ASinePeaksAtItsFrequencyWithinOneBin) {
    SpectrumAnalyser analyser;
    // The whole longest sample, a short stretch, and frequencies from low to high.
    for (const SineCase c :
         {SineCase{1000.0, 38912}, SineCase{55.0, 38912}, SineCase{12345.0, 38912},
          SineCase{440.0, 1500}, SineCase{3000.0, 257}}) {
        const auto magnitudes = analyser.analyse(sine(c.hz, 0.5, c.count));
        ASSERT_EQ(magnitudes.size(), static_cast<std::size_t>(analyser.fftSize() / 2 + 1));
        ASSERT_GE(analyser.fftSize(), c.count);
        const double expectedBin = c.hz * analyser.fftSize() / Rate;
        const std::size_t peak = loudestBin(magnitudes);
        EXPECT_NEAR(static_cast<double>(peak), expectedBin, 1.0) << c.hz << " Hz, " << c.count;
        // Scaled to the sine's amplitude (the window spreads it a little).
        EXPECT_NEAR(magnitudes[peak], 0.5, 0.15) << c.hz << " Hz, " << c.count;
    }
}

TEST(SpectrumAnalyser, SilenceAndNotANumberGiveNothing) {
    SpectrumAnalyser analyser;
    std::vector<float> silence(38912, 0.0f);
    for (const float magnitude : analyser.analyse(silence)) {
        ASSERT_EQ(magnitude, 0.0f);
    }
    std::fill(silence.begin(), silence.end(), std::numeric_limits<float>::quiet_NaN());
    for (const float magnitude : analyser.analyse(silence)) {
        ASSERT_EQ(magnitude, 0.0f);
    }
    EXPECT_TRUE(analyser.analyse(std::vector<float>{0.5f}).empty());
}

constexpr int Width = 585;
constexpr int Height = 114;

// The highest row of the curve in each column, or -1 where nothing is drawn.
std::vector<int> curveTops(const QImage& image) {
    std::vector<int> tops(static_cast<std::size_t>(image.width()), -1);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if ((image.pixel(x, y) | 0xFF000000u) == CurvePen) {
                tops[static_cast<std::size_t>(x)] = y;
                break;
            }
        }
    }
    return tops;
}

TEST(SpectrumPicture, ASineIsHighestInTheColumnOfItsFrequency) {
    SpectrumAnalyser analyser;
    for (const double hz : {100.0, 1000.0, 8000.0}) {
        const auto magnitudes = analyser.analyse(sine(hz, 0.9, 38912));
        QImage image(Width, Height, QImage::Format_RGB32);
        drawSpectrum(image, magnitudes, analyser.fftSize(), Rate);
        const auto tops = curveTops(image);
        int highest = 0;
        for (int x = 0; x < Width; ++x) {
            const int top = tops[static_cast<std::size_t>(x)];
            if (top >= 0 && (tops[static_cast<std::size_t>(highest)] < 0 ||
                             top < tops[static_cast<std::size_t>(highest)])) {
                highest = x;
            }
        }
        EXPECT_NEAR(highest, spectrumColumn(hz, Width, Rate), 1.5) << hz << " Hz";
        // Near full scale: a few rows from the top.
        EXPECT_LE(tops[static_cast<std::size_t>(highest)], 3) << hz << " Hz";
    }
}

TEST(SpectrumPicture, SilenceDrawsOnlyTheGrid) {
    SpectrumAnalyser analyser;
    const std::vector<float> silence(38912, 0.0f);
    const auto magnitudes = analyser.analyse(silence);
    QImage image(Width, Height, QImage::Format_RGB32);
    drawSpectrum(image, magnitudes, analyser.fftSize(), Rate);
    QImage grid(Width, Height, QImage::Format_RGB32);
    drawSpectrum(grid, {}, 0, Rate);
    EXPECT_EQ(image, grid);
    for (const int top : curveTops(image)) {
        ASSERT_EQ(top, -1);
    }
}

TEST(SpectrumPicture, TheFrequencyAxisRunsFromTwentyHertzToHalfTheRate) {
    EXPECT_DOUBLE_EQ(spectrumColumn(LowestSpectrumFrequency, Width, Rate), 0.0);
    EXPECT_DOUBLE_EQ(spectrumColumn(Rate / 2.0, Width, Rate), Width);
    EXPECT_NEAR(spectrumFrequency(spectrumColumn(1234.0, Width, Rate), Width, Rate), 1234.0, 1e-6);
}

} // namespace
} // namespace kilosynth
