#include "ui/views/SampleViewport.h"

#include <algorithm>

namespace kilosynth {

SampleViewport::SampleViewport(int sampleCount, int width)
    : count(std::max(0, sampleCount)), columns(std::max(1, width)) {
    showWhole();
}

double SampleViewport::columnOf(double sample) const {
    return step > 0.0 ? (sample - first) / step : 0.0;
}

double SampleViewport::wholeStep() const {
    return static_cast<double>(count) / columns;
}

void SampleViewport::showWhole() {
    first = 0.0;
    step = wholeStep();
    whole = true;
}

void SampleViewport::setSampleCount(int sampleCount) {
    count = std::max(0, sampleCount);
    if (whole || step >= wholeStep() || endSample() > count) {
        showWhole();
    }
}

void SampleViewport::setWidth(int width) {
    columns = std::max(1, width);
    if (whole || step >= wholeStep()) {
        showWhole();
        return;
    }
    keepInside();
}

void SampleViewport::zoomAt(double column, double factor) {
    if (count == 0 || !(factor > 0.0)) {
        return;
    }
    const double anchor = sampleAt(column);
    const double closest = 1.0 / MaxColumnsPerSample;
    step = std::clamp(step / factor, std::min(closest, wholeStep()), wholeStep());
    whole = step >= wholeStep();
    first = anchor - column * step;
    keepInside();
}

void SampleViewport::panBy(double columnsMoved) {
    if (whole) {
        return;
    }
    first -= columnsMoved * step;
    keepInside();
}

void SampleViewport::keepInside() {
    if (whole) {
        first = 0.0;
        return;
    }
    first = std::clamp(first, 0.0, std::max(0.0, count - columns * step));
}

} // namespace kilosynth
