#include "ui/EnvelopePage.h"

#include "editor/EditorModel.h"
#include "storage/DisplayNames.h"
#include "ui/FieldControls.h"
#include "ui/resources/EnvelopePageTemplate.h"
#include "ui/views/SurfaceView.h"
#include "ui/views/ViewDrawing.h"

#include <QComboBox>
#include <array>

namespace kilosynth {

namespace {

using Ids = EnvelopePageTemplate;

// Each row's value, scroll bar and Envelope field, top to bottom.
constexpr std::array<FieldControls::RowIds, 9> Rows{{
    {FieldId::EnvelopeDelay, Ids::DelayText, Ids::DelayBar},
    {FieldId::EnvelopeAttack, Ids::AttackText, Ids::AttackBar},
    {FieldId::EnvelopeHold, Ids::HoldText, Ids::HoldBar},
    {FieldId::EnvelopeDecay, Ids::DecayText, Ids::DecayBar},
    {FieldId::EnvelopeSustain, Ids::SustainText, Ids::SustainBar},
    {FieldId::EnvelopeLevel, Ids::LevelText, Ids::LevelBar},
    {FieldId::EnvelopeRelease, Ids::ReleaseText, Ids::ReleaseBar},
    {FieldId::EnvelopeAmp, Ids::AmpText, Ids::AmpBar},
    {FieldId::EnvelopeBasePoint, Ids::BasePointText, Ids::BasePointBar},
}};

} // namespace

EnvelopePage::EnvelopePage(EditorModel& editorModel, QWidget* parent)
    : TabPage(parent), model(editorModel) {
    controls = buildPage(EnvelopePageTemplate::get());
    graph = &controls.get<SurfaceView>(Ids::EnvelopeGraph);

    auto& combo = controls.get<QComboBox>(Ids::EnvelopeCombo);
    for (int k = 0; k < EnvelopeCount; ++k) {
        combo.addItem(QString::fromStdString(envelopeName(k)));
    }
    combo.setCurrentIndex(model.selectedEnvelope());
    connect(&combo, &QComboBox::activated, this,
            [this](int entry) { model.selectEnvelope(entry); });

    fields = new FieldControls(model, controls, this);
    fields->addRows(Rows);
    fields->addSwitch(FieldId::EnvelopeEnabled, 1, Ids::EnvelopeOn);

    createEnvelopeSurface(*graph);
    drawEnvelopeGraph();
    model.addListener(*this);
}

EnvelopePage::~EnvelopePage() {
    model.removeListener(*this);
}

void EnvelopePage::patchChanged(const PatchChange& change) {
    fields->show(change);
}

void EnvelopePage::rendered(Redraw redraw) {
    if (redraw == Redraw::SampleViewAndEnvelopeGraph) {
        drawEnvelopeGraph();
    }
}

void EnvelopePage::envelopeSelected(int index) {
    controls.get<QComboBox>(Ids::EnvelopeCombo).setCurrentIndex(index);
    fields->showAll();
    drawEnvelopeGraph();
}

void EnvelopePage::drawEnvelopeGraph() {
    kilosynth::drawEnvelopeGraph(*graph, model.patch(), model.selectedEnvelope());
}

} // namespace kilosynth
