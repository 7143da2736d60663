#include "ui/EffectsPage.h"

#include "editor/EditorModel.h"
#include "ui/FieldControls.h"
#include "ui/resources/EffectsPageTemplate.h"

#include <array>

namespace kilosynth {

namespace {

using Ids = EffectsPageTemplate;

// Each row's value and scroll bar, top to bottom.
constexpr std::array<FieldControls::RowIds, 10> Rows{{
    {FieldId::Volume, Ids::VolumeText, Ids::VolumeBar},
    {FieldId::Limit, Ids::LimitText, Ids::LimitBar},
    {FieldId::Wrap, Ids::WrapText, Ids::WrapBar},
    {FieldId::Cutoff, Ids::CutoffText, Ids::CutoffBar},
    {FieldId::ResonanceFreq, Ids::ResonanceFreqText, Ids::ResonanceFreqBar},
    {FieldId::Reso, Ids::ResoText, Ids::ResoBar},
    {FieldId::DelayTime, Ids::DelayTimeText, Ids::DelayTimeBar},
    {FieldId::DelayLevel, Ids::DelayLevelText, Ids::DelayLevelBar},
    {FieldId::FlangerDelay, Ids::FlangerDelayText, Ids::FlangerDelayBar},
    {FieldId::FlangerRate, Ids::FlangerRateText, Ids::FlangerRateBar},
}};

// Each modulatable value's source list.
struct Source {
    FieldId field;
    int comboId;
};
constexpr std::array<Source, 6> Sources{{
    {FieldId::VolumeSource, Ids::VolumeSourceCombo},
    {FieldId::LimitSource, Ids::LimitSourceCombo},
    {FieldId::WrapSource, Ids::WrapSourceCombo},
    {FieldId::CutoffSource, Ids::CutoffSourceCombo},
    {FieldId::ResonanceFreqSource, Ids::ResonanceFreqSourceCombo},
    {FieldId::ResoSource, Ids::ResoSourceCombo},
}};

// The three switches on the frames' edges: bits of `effects`.
struct Switch {
    std::uint8_t bit;
    int buttonId;
};
constexpr std::array<Switch, 3> Switches{{
    {Patch::ResonanceOn, Ids::ResonanceOn},
    {Patch::DelayOn, Ids::DelayOn},
    {Patch::FlangerOn, Ids::FlangerOn},
}};

} // namespace

EffectsPage::EffectsPage(EditorModel& editorModel, QWidget* parent)
    : TabPage(parent), model(editorModel) {
    controls = buildPage(EffectsPageTemplate::get());
    fields = new FieldControls(model, controls, this);
    fields->addRows(Rows);
    for (const Source& source : Sources) {
        fields->addSource(source.field, source.comboId);
    }
    for (const Switch& item : Switches) {
        fields->addSwitch(FieldId::Effects, item.bit, item.buttonId);
    }
    // The delay has no modulation source: its two lists always show "none".
    fields->addNoSource(Ids::DelayTimeSourceCombo);
    fields->addNoSource(Ids::DelayLevelSourceCombo);
    model.addListener(*this);
}

EffectsPage::~EffectsPage() {
    model.removeListener(*this);
}

void EffectsPage::patchChanged(const PatchChange& change) {
    fields->show(change);
}

} // namespace kilosynth
