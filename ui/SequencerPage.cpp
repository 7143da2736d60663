#include "ui/SequencerPage.h"

#include "editor/EditorModel.h"
#include "ui/FieldControls.h"
#include "ui/resources/SequencerPageTemplate.h"
#include "ui/widgets/StepList.h"

#include <QComboBox>
#include <array>

namespace kilosynth {

namespace {

using Ids = SequencerPageTemplate;

} // namespace

SequencerPage::SequencerPage(EditorModel& editorModel, QWidget* parent)
    : TabPage(parent), model(editorModel) {
    controls = buildPage(SequencerPageTemplate::get());
    stepList = &controls.get<StepList>(Ids::StepList);
    stepList->setKeyHandler([this](StepKey key) { model.pressStepKey(key); });

    // Only shown: the pattern always has 16 steps, and no note envelope can
    // be chosen.
    auto& numNotes = controls.get<QComboBox>(Ids::NumNotesCombo);
    numNotes.addItems({"8", "16", "32", "64"});
    numNotes.setCurrentIndex(1);

    fields = new FieldControls(model, controls, this);
    fields->addRows(std::array<FieldControls::RowIds, 2>{{
        {FieldId::SequencerAttack, Ids::AttackText, Ids::AttackBar},
        {FieldId::SequencerDecay, Ids::DecayText, Ids::DecayBar},
    }});
    fields->addSwitch(FieldId::SequencerEnabled, 1, Ids::SequencerOn);

    QStringList rows;
    for (int i = 0; i < model.stepCount(); ++i) {
        rows << QString::fromStdString(model.stepRow(i));
    }
    stepList->resetRows(rows);
    model.addListener(*this);
}

SequencerPage::~SequencerPage() {
    model.removeListener(*this);
}

void SequencerPage::showEvent(QShowEvent* event) {
    TabPage::showEvent(event);
    stepList->setFocus();
}

void SequencerPage::patchChanged(const PatchChange& change) {
    fields->show(change);
    if (change.wholePatch) {
        for (int i = 0; i < stepList->count(); ++i) {
            showStep(i);
        }
    } else if (patchField(change.field.field).group == FieldGroup::Step &&
               change.field.index < stepList->count()) {
        showStep(change.field.index);
    }
}

void SequencerPage::stepCursorMoved(int cursor, bool shown) {
    if (shown) {
        stepList->highlightRow(cursor);
    } else {
        stepList->hideHighlight(cursor);
    }
}

void SequencerPage::showStep(int index) {
    stepList->item(index)->setText(QString::fromStdString(model.stepRow(index)));
}

} // namespace kilosynth
