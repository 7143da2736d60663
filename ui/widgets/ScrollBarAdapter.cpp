#include "ui/widgets/ScrollBarAdapter.h"

#include <QScrollBar>
#include <algorithm>

namespace kilosynth {

ScrollBarAdapter::ScrollBarAdapter(QScrollBar& scrollBar, Handler onScroll)
    : QObject(&scrollBar), bar(scrollBar), handler(std::move(onScroll)) {
    connect(&bar, &QAbstractSlider::actionTriggered, this, &ScrollBarAdapter::onAction);
    connect(&bar, &QAbstractSlider::sliderReleased, this,
            [this] { dispatch(ScrollRequest::EndScroll, 0); });
}

void ScrollBarAdapter::onAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        dispatch(ScrollRequest::LineLeft, 0);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        dispatch(ScrollRequest::LineRight, 0);
        break;
    case QAbstractSlider::SliderPageStepSub:
        dispatch(ScrollRequest::PageLeft, 0);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        dispatch(ScrollRequest::PageRight, 0);
        break;
    case QAbstractSlider::SliderMove:
        dispatch(ScrollRequest::ThumbTrack, bar.sliderPosition());
        break;
    // Home and End (the context menu that also offers them is off): the
    // same as dragging the thumb to that end.
    case QAbstractSlider::SliderToMinimum:
        dispatch(ScrollRequest::ThumbTrack, bar.minimum());
        break;
    case QAbstractSlider::SliderToMaximum:
        dispatch(ScrollRequest::ThumbTrack, bar.maximum());
        break;
    default:
        break;
    }
}

void ScrollBarAdapter::dispatch(ScrollRequest request, int thumbPosition) {
    const auto thumb = static_cast<std::uint16_t>(std::clamp(thumbPosition, 0, 65535));
    // setValue also moves the slider position, which QAbstractSlider applies
    // when the action that is being reported completes.
    bar.setValue(handler(request, thumb));
}

} // namespace kilosynth
