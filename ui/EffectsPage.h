#pragma once

#include "editor/EditorListener.h"
#include "ui/TabPage.h"

namespace kilosynth {

class EditorModel;
class FieldControls;

// The "Filters" page, template 132: the master chain's volume, overdrive,
// cutoff, resonance, delay and flanger, each value with its scroll bar, the
// three on/off switches, and a modulation source for each modulatable
// value. Every edit renders and plays, so each change is heard at once.
class EffectsPage final : public TabPage, private EditorListener {
    Q_OBJECT

public:
    EffectsPage(EditorModel& model, QWidget* parent);
    ~EffectsPage() override;

private:
    void patchChanged(const PatchChange& change) override;

    EditorModel& model;
    DialogWidgets controls;
    FieldControls* fields = nullptr;
};

} // namespace kilosynth
