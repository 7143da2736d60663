#include "editor/ScrollStep.h"

namespace kilosynth {

std::optional<double> scrolledValue(double value, double maximum, ScrollRequest request,
                                    std::uint16_t thumbPosition) {
    switch (request) {
    case ScrollRequest::LineLeft:
        value -= 1.0;
        break;
    case ScrollRequest::LineRight:
        value += 1.0;
        break;
    case ScrollRequest::PageLeft:
        value -= 10.0;
        break;
    case ScrollRequest::PageRight:
        value += 10.0;
        break;
    case ScrollRequest::ThumbTrack:
        value = thumbPosition;
        break;
    default:
        // ThumbPosition repeats the last ThumbTrack; the rest change nothing.
        return std::nullopt;
    }
    if (value > maximum) {
        value = maximum;
    }
    if (value < 0.0) {
        value = 0.0;
    }
    return value;
}

} // namespace kilosynth
