#pragma once

#include "editor/ScrollRequest.h"

#include <QObject>
#include <cstdint>
#include <functional>

class QScrollBar;

namespace kilosynth {

// Reports every user action on a QScrollBar as a scroll message: arrow
// clicks and the arrow keys as line steps, clicks in the groove and Page
// Up/Down as page steps, dragging the thumb (and the wheel) as ThumbTrack
// with the thumb position, Home and End as the thumb dragged to either end,
// and the thumb's release as EndScroll. Lives as a child of the scroll bar.
//
// The bar shows only what it is told: Qt moves the slider itself before it
// reports an action, so the handler returns the position to show and the
// adapter puts the slider there.
class ScrollBarAdapter final : public QObject {
public:
    using Handler = std::function<int(ScrollRequest, std::uint16_t thumbPosition)>;

    ScrollBarAdapter(QScrollBar& scrollBar, Handler onScroll);

private:
    void onAction(int action);
    void dispatch(ScrollRequest request, int thumbPosition);

    QScrollBar& bar;
    Handler handler;
};

} // namespace kilosynth
