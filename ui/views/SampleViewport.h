#pragma once

namespace kilosynth {

// Which part of the sample the sample view shows, across how many pixel
// columns: the first sample at the left edge and the samples per column.
// Without zoom it spans the whole sample. Zooming keeps the sample under the
// pointer where it is; panning moves along the sample; neither goes past the
// sample's ends, out further than the whole sample, or in closer than
// MaxColumnsPerSample columns per sample.
class SampleViewport {
public:
    static constexpr double MaxColumnsPerSample = 32.0;

    // The whole of `sampleCount` samples over `width` columns.
    SampleViewport(int sampleCount = 0, int width = 1);

    int sampleCount() const { return count; }
    int width() const { return columns; }
    double firstSample() const { return first; }
    double samplesPerColumn() const { return step; }
    // Where the view ends: one past the last sample it reaches.
    double endSample() const { return first + columns * step; }
    bool showsWhole() const { return whole; }

    // The sample position at a column (a fraction within a sample), and back.
    double sampleAt(double column) const { return first + column * step; }
    double columnOf(double sample) const;

    // A new render's length: the view stays where it is while the sample
    // still holds it, and shows the whole of it otherwise.
    void setSampleCount(int sampleCount);
    // A new size of the view: the whole sample stays whole, a zoomed view
    // keeps its start and scale and shows more or less of the sample.
    void setWidth(int width);

    // Scales by `factor` (above 1 zooms in) around `column`.
    void zoomAt(double column, double factor);
    // Moves the content by `columns` (positive: to the right, so earlier
    // samples come into view).
    void panBy(double columns);
    void showWhole();

private:
    double wholeStep() const;
    void keepInside();

    int count = 0;
    int columns = 1;
    double first = 0.0;
    double step = 0.0;
    bool whole = true;
};

} // namespace kilosynth
