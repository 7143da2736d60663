#include "ui/views/ViewDrawing.h"

#include "storage/Truncation.h"
#include "ui/views/LinePen.h"
#include "ui/views/SampleViewport.h"
#include "ui/views/SurfaceView.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace kilosynth {

namespace {

// Samples per pixel column, so that the width spans the whole sample. Kept as
// a float, and accumulated as a float, which decides the columns' samples.
float samplesPerColumn(const Patch& patch, int width) {
    return static_cast<float>(patch.blockCount() * 1024.0 / width);
}

// The sample a column shows; the float accumulator stays below the sample
// length, and the clamp keeps any rounding from reading past the buffer.
std::size_t sampleIndex(float position) {
    return static_cast<std::size_t>(std::clamp(truncateToInt(position), 0, MaxSamples - 1));
}

// One line per pixel column from column 0 to the last: the value at 0, then
// for each further column the sample that the float accumulator reaches.
template <class Height>
void drawCurve(QImage& surface, std::span<const float> values, float step, Height height) {
    LinePen curve(surface, CurvePen);
    curve.moveTo(0, height(values[0]));
    float position = 0.0f;
    for (int x = 1; x < surface.width(); ++x) {
        position = position + step;
        curve.lineTo(x, height(values[sampleIndex(position)]));
    }
}

void horizontalLine(LinePen& pen, int width, int y) {
    pen.moveTo(0, y);
    pen.lineTo(width, y);
}

// The height of a sample value: full scale 2% short of the edges; beyond
// full scale and not a number at the edge the value is played at.
int sampleRow(float value, int half) {
    const double played = value > 1.0f ? 1.0 : (value >= -1.0f ? static_cast<double>(value) : -1.0);
    return truncateToInt(half - played * half * 0.98);
}

// One stroke per column from its samples' maximum down to their minimum,
// stretched to touch the stroke before it so the trace has no gaps.
void drawPeaks(QImage& surface, std::span<const float> samples, const SampleViewport& view,
               int half) {
    LinePen curve(surface, CurvePen);
    const auto count = static_cast<std::ptrdiff_t>(samples.size());
    int previousTop = 0;
    int previousBottom = -1;
    for (int x = 0; x < surface.width(); ++x) {
        const auto begin = static_cast<std::ptrdiff_t>(std::floor(view.sampleAt(x)));
        auto end = static_cast<std::ptrdiff_t>(std::floor(view.sampleAt(x + 1)));
        end = std::clamp(std::max(end, begin + 1), std::ptrdiff_t{0}, count);
        if (begin >= end) {
            break;
        }
        int top = sampleRow(samples[begin], half);
        int bottom = top;
        for (auto i = begin + 1; i < end; ++i) {
            const int row = sampleRow(samples[i], half);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
        if (previousBottom >= previousTop) {
            top = std::min(top, previousBottom);
            bottom = std::max(bottom, previousTop);
        }
        curve.moveTo(x, top);
        curve.lineTo(x, bottom + 1);
        previousTop = top;
        previousBottom = bottom;
    }
}

// A line from sample to sample, each at its own column, where a sample spans
// more than one column.
void drawSampleLine(QImage& surface, std::span<const float> samples, const SampleViewport& view,
                    int half) {
    LinePen curve(surface, CurvePen);
    const auto count = static_cast<std::ptrdiff_t>(samples.size());
    const auto first = std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(view.firstSample()));
    const auto last = std::min<std::ptrdiff_t>(
        count - 1, static_cast<std::ptrdiff_t>(std::ceil(view.endSample())));
    for (auto i = first; i <= last; ++i) {
        const int x = truncateToInt(std::floor(view.columnOf(static_cast<double>(i))));
        const int y = sampleRow(samples[i], half);
        if (i == first) {
            curve.moveTo(x, y);
        } else {
            curve.lineTo(x, y);
        }
    }
    if (first <= last) {
        // The pen leaves a line's end point out: paint the last sample too.
        curve.lineTo(truncateToInt(std::floor(view.columnOf(static_cast<double>(last)))) + 1,
                     sampleRow(samples[last], half));
    }
}

} // namespace

void drawSampleView(QImage& surface, std::span<const float> samples, const SampleViewport& view) {
    const int width = surface.width();
    const int height = surface.height();
    surface.fill(qRgb(0, 0, 0));
    if (width <= 0 || height <= 0) {
        return;
    }
    const int half = height / 2;

    LinePen grid(surface, GridPen);
    horizontalLine(grid, width, half / 2);
    horizontalLine(grid, width, (3 * half) / 2);

    if (view.sampleCount() == 0 || samples.empty()) {
        LinePen curve(surface, CurvePen);
        horizontalLine(curve, width, samples.empty() ? half : sampleRow(samples[0], half));
    } else {
        const auto shown = samples.first(
            std::min<std::size_t>(samples.size(), static_cast<std::size_t>(view.sampleCount())));
        if (view.samplesPerColumn() > 1.0) {
            drawPeaks(surface, shown, view, half);
        } else {
            drawSampleLine(surface, shown, view, half);
        }
    }

    LinePen centre(surface, CentrePen);
    horizontalLine(centre, width, half);
}

void drawSampleView(QImage& surface, const Patch& patch) {
    const SampleViewport whole(patch.sampleCount(), surface.width());
    drawSampleView(surface, patch.mix, whole);
}

double spectrumColumn(double hz, int width, double rate) {
    const double highest = rate / 2.0;
    return width * std::log(hz / LowestSpectrumFrequency) /
           std::log(highest / LowestSpectrumFrequency);
}

double spectrumFrequency(double column, int width, double rate) {
    const double highest = rate / 2.0;
    return LowestSpectrumFrequency *
           std::pow(highest / LowestSpectrumFrequency, column / std::max(1, width));
}

void drawSpectrum(QImage& surface, std::span<const float> magnitudes, int fftSize, double rate) {
    const int width = surface.width();
    const int height = surface.height();
    surface.fill(qRgb(0, 0, 0));
    if (width <= 0 || height <= 0 || !(rate > 2.0 * LowestSpectrumFrequency)) {
        return;
    }
    LinePen grid(surface, GridPen);
    for (const double hz : {100.0, 1000.0, 10000.0}) {
        const int x = truncateToInt(spectrumColumn(hz, width, rate));
        grid.moveTo(x, 0);
        grid.lineTo(x, height);
    }
    const auto rowOf = [&](double decibels) {
        return truncateToInt(decibels / SpectrumFloorDecibels * (height - 1));
    };
    for (double decibels = -24.0; decibels > SpectrumFloorDecibels; decibels -= 24.0) {
        horizontalLine(grid, width, rowOf(decibels));
    }
    if (magnitudes.empty() || fftSize <= 0) {
        return;
    }

    // The bins nearest each column's band; a band narrower than a bin shows
    // the nearest one.
    const double binsPerHz = fftSize / rate;
    const auto last = static_cast<long>(magnitudes.size()) - 1;
    const auto binAt = [&](double column) {
        const double bin = std::round(spectrumFrequency(column, width, rate) * binsPerHz);
        return std::clamp(static_cast<long>(bin), 0L, last);
    };
    LinePen fill(surface, SpectrumFill);
    LinePen curve(surface, CurvePen);
    for (int x = 0; x < width; ++x) {
        const long from = binAt(x);
        const long to = std::max(from, binAt(x + 1) - 1);
        float loudest = 0.0f;
        for (long k = from; k <= to; ++k) {
            loudest = std::max(loudest, magnitudes[static_cast<std::size_t>(k)]);
        }
        const double decibels = 20.0 * std::log10(static_cast<double>(loudest));
        if (!(decibels > SpectrumFloorDecibels)) {
            continue;
        }
        const int y = rowOf(std::min(decibels, 0.0));
        fill.moveTo(x, y + 1);
        fill.lineTo(x, height);
        curve.moveTo(x, y);
        curve.lineTo(x, y + 1);
    }
}

void drawEnvelopeGraph(QImage& surface, const Patch& patch, int envelopeIndex) {
    const int width = surface.width();
    const int height = surface.height();
    surface.fill(qRgb(0, 0, 0));
    if (width <= 0 || height <= 0) {
        return;
    }
    const int half = height / 2;
    const int halfWidth = width / 2;
    const float step = samplesPerColumn(patch, width);

    // Tenths of the size, from the top and left edges up to nine tenths; the
    // products are single-precision, as the grid has always been drawn.
    LinePen grid(surface, GridPen);
    for (int k = 0; k < 10; ++k) {
        const auto tenths = [k](int halfSize) {
            return truncateToInt(static_cast<float>(halfSize) * static_cast<float>(k) * 0.2f);
        };
        horizontalLine(grid, width, tenths(half));
        const int x = tenths(halfWidth);
        grid.moveTo(x, 0);
        grid.lineTo(x, height);
    }

    // 0 lies on the bottom row, 1 just below the top.
    const Envelope& envelope = patch.envelopes[static_cast<std::size_t>(envelopeIndex)];
    drawCurve(surface, envelope.buffer, step, [half](float value) {
        return truncateToInt((2.0 * half - 0.1) - static_cast<double>(value) * half * 1.98);
    });
}

void createEnvelopeSurface(SurfaceView& envelopeGraph) {
    envelopeGraph.createSurface();
}

void drawEnvelopeGraph(SurfaceView& envelopeGraph, const Patch& patch, int currentEnvelope) {
    drawEnvelopeGraph(envelopeGraph.surface(), patch, currentEnvelope);
    envelopeGraph.present();
}

} // namespace kilosynth
