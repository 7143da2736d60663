#pragma once

#include "editor/EditorListener.h"
#include "ui/TabPage.h"

namespace kilosynth {

class EditorModel;
class FieldControls;
class SurfaceView;

// The "Envelopes" page, template 135: one of the eight envelopes at a time,
// chosen in the "Envelope" list, with its nine values, its "On" switch and
// its curve in the envelope graph. Every edit renders and redraws the graph
// and the sample view, and never plays: shaping a curve is done by eye.
class EnvelopePage final : public TabPage, private EditorListener {
    Q_OBJECT

public:
    EnvelopePage(EditorModel& model, QWidget* parent);
    ~EnvelopePage() override;

private:
    void patchChanged(const PatchChange& change) override;
    void rendered(Redraw redraw) override;
    void envelopeSelected(int index) override;

    // Draws the selected envelope's curve as the last render left it.
    void drawEnvelopeGraph();

    EditorModel& model;
    DialogWidgets controls;
    FieldControls* fields = nullptr;
    SurfaceView* graph = nullptr;
};

} // namespace kilosynth
