#pragma once

#include "editor/ScrollRequest.h"

#include <cstdint>
#include <optional>

namespace kilosynth {

// The value a scroll bar message asks for, from `value` in a range of 0 to
// `maximum`: a line step moves it by 1 and a page step by 10, keeping its
// fraction; dragging the thumb gives the thumb's whole position. The result
// is clamped to the range, first to the maximum, then to 0. Nothing for the
// requests that change no value (ThumbPosition, Left, Right, EndScroll and
// any other code).
std::optional<double> scrolledValue(double value, double maximum, ScrollRequest request,
                                    std::uint16_t thumbPosition);

} // namespace kilosynth
