#pragma once

#include "editor/EditorListener.h"
#include "ui/TabPage.h"

namespace kilosynth {

class EditorModel;
class FieldControls;
class StepList;

// The "Sequencer" page, template 136: the pattern editor. The step list
// shows one row per step and is filled from the keyboard, tracker fashion;
// beside it the sequencer's "On" switch and the note envelope's "Attack :"
// and "Decay :". Typed notes and the note envelope change the Patch without
// rendering: they are heard after the next render, which "On" or an edit
// elsewhere brings about.
class SequencerPage final : public TabPage, private EditorListener {
    Q_OBJECT

public:
    SequencerPage(EditorModel& model, QWidget* parent);
    ~SequencerPage() override;

protected:
    // Typing works as soon as the page is shown.
    void showEvent(QShowEvent* event) override;

private:
    void patchChanged(const PatchChange& change) override;
    void stepCursorMoved(int cursor, bool shown) override;

    void showStep(int index);

    EditorModel& model;
    DialogWidgets controls;
    FieldControls* fields = nullptr;
    StepList* stepList = nullptr;
};

} // namespace kilosynth
