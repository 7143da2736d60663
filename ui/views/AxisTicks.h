#pragma once

#include <string>
#include <vector>

namespace kilosynth {

// A labelled mark on an axis: its pixel column and its text.
struct AxisTick {
    int x;
    std::string label;
};

// The time axis in milliseconds from `fromMs` at column 0 to `toMs` at column
// `width`: marks at whole multiples of 1, 2 or 5 times a power of ten
// ("0 ms", "50 ms", "0.5 ms"), the finest step that keeps them at least
// `minSpacing` columns apart.
std::vector<AxisTick> timeTicks(double fromMs, double toMs, int width, int minSpacing);

// A logarithmic frequency axis from `lowHz` at column 0 to `highHz` at
// column `width`: marks at 1, 2 and 5 times the powers of ten ("100 Hz",
// "2 kHz"), leaving out those closer than `minSpacing` to the one before.
std::vector<AxisTick> frequencyTicks(double lowHz, double highHz, int width, int minSpacing);

} // namespace kilosynth
