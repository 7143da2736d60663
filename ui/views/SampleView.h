#pragma once

#include "ui/views/SampleViewport.h"
#include "ui/views/SpectrumAnalyser.h"
#include "ui/views/SurfaceView.h"

#include <optional>

namespace kilosynth {

class Patch;

// The sample view: the latest render's waveform (a peak envelope where a
// pixel column holds many samples) or its spectrum, drawn into the view's
// surface. The mouse wheel zooms around the pointer, a drag pans, a
// double-click shows the whole sample again; a time axis in milliseconds and
// the preview's playhead are drawn over the waveform, a frequency axis over
// the spectrum. The spectrum is of the part of the sample in view. Zoom, pan
// and the choice of picture change only what is drawn.
class SampleView final : public SurfaceView {
    Q_OBJECT

public:
    enum class Display { Waveform, Spectrum };

    // The rows at the bottom that an axis's marks and labels are drawn over.
    static constexpr int AxisStrip = 14;

    explicit SampleView(QWidget* parent);

    // Shows the Patch's latest render; call again after each render. The
    // Patch must outlive the view.
    void showRender(const Patch& patch);

    Display display() const { return shown; }
    void setDisplay(Display display);

    const SampleViewport& viewport() const { return view; }
    // Scales by `factor` (above 1 zooms in) around `column`; moves the
    // content by `columns`; shows the whole sample.
    void zoomAt(double column, double factor);
    void panBy(double columns);
    void showWhole();

    // The sample the preview has reached, drawn as a line over the waveform;
    // none while nothing plays.
    void setPlayhead(std::optional<int> sample);
    std::optional<int> playhead() const { return playheadSample; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void redraw();
    void drawTimeAxis(QPainter& painter) const;
    void drawFrequencyAxis(QPainter& painter) const;
    void drawPlayhead(QPainter& painter) const;
    double rate() const;

    const Patch* patch = nullptr;
    SampleViewport view;
    Display shown = Display::Waveform;
    SpectrumAnalyser analyser;
    std::optional<int> playheadSample;
    std::optional<double> dragColumn; // where the pointer was during a drag
};

} // namespace kilosynth
