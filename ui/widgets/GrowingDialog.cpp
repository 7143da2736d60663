#include "ui/widgets/GrowingDialog.h"

#include <QResizeEvent>
#include <algorithm>

namespace kilosynth {

GrowingDialog::GrowingDialog(QWidget* parent) : QWidget(parent) {}

void GrowingDialog::keepTemplateSize() {
    defaultSize = size();
    setMinimumSize(defaultSize);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void GrowingDialog::anchor(QWidget& control, Anchors anchors) {
    anchored.push_back({&control, control.geometry(), anchors});
}

void GrowingDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int wider = std::max(0, width() - defaultSize.width());
    const int taller = std::max(0, height() - defaultSize.height());
    for (const Anchored& item : anchored) {
        QRect rect = item.templateRect;
        if (item.anchors & MovesRight) {
            rect.translate(wider, 0);
        }
        if (item.anchors & MovesDown) {
            rect.translate(0, taller);
        }
        if (item.anchors & GrowsWide) {
            rect.setWidth(rect.width() + wider);
        }
        if (item.anchors & GrowsTall) {
            rect.setHeight(rect.height() + taller);
        }
        item.control->setGeometry(rect);
    }
}

} // namespace kilosynth
