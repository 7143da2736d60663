#include "ui/views/AxisTicks.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace kilosynth {

namespace {

// The smallest step of 1, 2 or 5 times a power of ten that is at least `least`.
double roundStep(double least) {
    double decade = std::pow(10.0, std::floor(std::log10(least)));
    for (;;) {
        for (const double multiple : {1.0, 2.0, 5.0}) {
            if (multiple * decade >= least) {
                return multiple * decade;
            }
        }
        decade *= 10.0;
    }
}

// "250 ms", "0.5 ms", "1.25 ms": as many decimals as the step needs.
std::string millisecondsText(double ms, double step) {
    const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    char text[64];
    std::snprintf(text, sizeof text, "%.*f ms", decimals, ms);
    return text;
}

std::string frequencyText(double hz) {
    char text[32];
    if (hz >= 1000.0) {
        std::snprintf(text, sizeof text, "%g kHz", hz / 1000.0);
    } else {
        std::snprintf(text, sizeof text, "%g Hz", hz);
    }
    return text;
}

} // namespace

std::vector<AxisTick> timeTicks(double fromMs, double toMs, int width, int minSpacing) {
    std::vector<AxisTick> ticks;
    const double span = toMs - fromMs;
    if (!(span > 0.0) || width <= 0 || minSpacing <= 0) {
        return ticks;
    }
    const double perColumn = span / width;
    const double step = roundStep(perColumn * minSpacing);
    for (double k = std::ceil(fromMs / step); k * step <= toMs; k += 1.0) {
        const double ms = k * step;
        const auto x = static_cast<int>(std::lround((ms - fromMs) / perColumn));
        if (x >= 0 && x < width) {
            ticks.push_back({x, millisecondsText(ms, step)});
        }
    }
    return ticks;
}

std::vector<AxisTick> frequencyTicks(double lowHz, double highHz, int width, int minSpacing) {
    std::vector<AxisTick> ticks;
    if (!(lowHz > 0.0) || !(highHz > lowHz) || width <= 0) {
        return ticks;
    }
    const double range = std::log(highHz / lowHz);
    int lastX = -minSpacing;
    for (double decade = 1.0; decade <= highHz; decade *= 10.0) {
        for (const double multiple : {1.0, 2.0, 5.0}) {
            const double hz = multiple * decade;
            if (hz < lowHz || hz > highHz) {
                continue;
            }
            const auto x = static_cast<int>(std::lround(width * std::log(hz / lowHz) / range));
            if (x - lastX >= minSpacing && x < width) {
                ticks.push_back({x, frequencyText(hz)});
                lastX = x;
            }
        }
    }
    return ticks;
}

} // namespace kilosynth
