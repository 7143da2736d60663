#include "ui/views/SampleView.h"

#include "engine/Patch.h"
#include "ui/views/AxisTicks.h"
#include "ui/views/ViewDrawing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace kilosynth {

namespace {

// Each notch of the mouse wheel zooms by this much.
constexpr double ZoomPerNotch = 1.5;
constexpr int WheelNotch = 120; // QWheelEvent's angle per notch

// The marks of the axes keep this far apart, in pixels.
constexpr int TickSpacing = 80;
constexpr int TickLength = 4;
constexpr int LabelPixels = 10; // fits SampleView::AxisStrip with the baseline 3 rows up

constexpr QRgb AxisColour = qRgb(170, 170, 170);
constexpr QRgb PlayheadColour = qRgb(255, 200, 0);

QFont axisFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(LabelPixels);
    return font;
}

// The ticks and their labels along the bottom edge.
void drawTicks(QPainter& painter, const std::vector<AxisTick>& ticks, int height) {
    painter.setPen(QColor(AxisColour));
    for (const AxisTick& tick : ticks) {
        painter.drawLine(tick.x, height - TickLength, tick.x, height - 1);
        painter.drawText(tick.x + 3, height - 3, QString::fromStdString(tick.label));
    }
}

} // namespace

SampleView::SampleView(QWidget* parent) : SurfaceView(parent) {}

double SampleView::rate() const {
    return patch != nullptr && patch->rate > 0.0f ? static_cast<double>(patch->rate) : 44100.0;
}

void SampleView::showRender(const Patch& rendered) {
    patch = &rendered;
    view.setSampleCount(rendered.sampleCount());
    redraw();
}

void SampleView::setDisplay(Display display) {
    if (display != shown) {
        shown = display;
        redraw();
    }
}

void SampleView::zoomAt(double column, double factor) {
    view.zoomAt(column, factor);
    redraw();
}

void SampleView::panBy(double columns) {
    view.panBy(columns);
    redraw();
}

void SampleView::showWhole() {
    view.showWhole();
    redraw();
}

void SampleView::setPlayhead(std::optional<int> sample) {
    if (sample != playheadSample) {
        playheadSample = sample;
        update();
    }
}

void SampleView::redraw() {
    if (surface().size() != size()) {
        createSurface();
    }
    view.setWidth(width());
    if (patch == nullptr) {
        present();
        return;
    }
    if (shown == Display::Waveform) {
        drawSampleView(surface(), patch->mix, view);
    } else {
        // The samples in view, whole ones only.
        const auto first = static_cast<std::size_t>(std::max(0.0, std::floor(view.firstSample())));
        const auto end = std::min(static_cast<std::size_t>(std::ceil(view.endSample())),
                                  static_cast<std::size_t>(view.sampleCount()));
        const auto samples =
            std::span<const float>(patch->mix).subspan(first, end > first ? end - first : 0);
        const std::span<const float> magnitudes = analyser.analyse(samples);
        drawSpectrum(surface(), magnitudes, analyser.fftSize(), rate());
    }
    present();
}

void SampleView::resizeEvent(QResizeEvent* event) {
    SurfaceView::resizeEvent(event);
    redraw();
}

void SampleView::paintEvent(QPaintEvent* event) {
    SurfaceView::paintEvent(event);
    QPainter painter(this);
    painter.setFont(axisFont(font()));
    if (shown == Display::Waveform) {
        drawTimeAxis(painter);
        drawPlayhead(painter);
    } else {
        drawFrequencyAxis(painter);
    }
}

void SampleView::drawTimeAxis(QPainter& painter) const {
    const double toMs = 1000.0 / rate();
    drawTicks(painter,
              timeTicks(view.firstSample() * toMs, view.endSample() * toMs, width(), TickSpacing),
              height());
}

void SampleView::drawFrequencyAxis(QPainter& painter) const {
    drawTicks(painter,
              frequencyTicks(LowestSpectrumFrequency, rate() / 2.0, width(), TickSpacing / 2),
              height());
    // Which part of the sample the spectrum is of.
    const double toMs = 1000.0 / rate();
    const QString part = QString("Spectrum of %1\u2013%2 ms")
                             .arg(view.firstSample() * toMs, 0, 'f', 0)
                             .arg(view.endSample() * toMs, 0, 'f', 0);
    painter.setPen(QColor(AxisColour));
    painter.drawText(rect().adjusted(0, 2, -4, 0), Qt::AlignTop | Qt::AlignRight, part);
}

void SampleView::drawPlayhead(QPainter& painter) const {
    if (!playheadSample) {
        return;
    }
    const double column = view.columnOf(*playheadSample);
    if (column < 0.0 || column >= width()) {
        return;
    }
    painter.setPen(QColor(PlayheadColour));
    const int x = static_cast<int>(column);
    painter.drawLine(x, 0, x, height() - 1);
}

void SampleView::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y();
    if (shown != Display::Waveform || notches == 0) {
        event->ignore();
        return;
    }
    zoomAt(event->position().x(),
           std::pow(ZoomPerNotch, static_cast<double>(notches) / WheelNotch));
    event->accept();
}

void SampleView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && shown == Display::Waveform) {
        dragColumn = event->position().x();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    SurfaceView::mousePressEvent(event);
}

void SampleView::mouseMoveEvent(QMouseEvent* event) {
    if (dragColumn) {
        const double x = event->position().x();
        panBy(x - *dragColumn);
        dragColumn = x;
        event->accept();
        return;
    }
    SurfaceView::mouseMoveEvent(event);
}

void SampleView::mouseReleaseEvent(QMouseEvent* event) {
    if (dragColumn && event->button() == Qt::LeftButton) {
        dragColumn.reset();
        unsetCursor();
        event->accept();
        return;
    }
    SurfaceView::mouseReleaseEvent(event);
}

void SampleView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        showWhole();
        event->accept();
        return;
    }
    SurfaceView::mouseDoubleClickEvent(event);
}

} // namespace kilosynth
