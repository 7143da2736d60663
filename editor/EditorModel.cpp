#include "editor/EditorModel.h"

#include "editor/EditorListener.h"
#include "editor/PreviewPlayer.h"
#include "editor/ScrollStep.h"
#include "editor/StartupPatch.h"
#include "editor/StepRow.h"
#include "editor/ValueText.h"
#include "generators/PatchMutation.h"
#include "generators/SoundGenerator.h"
#include "storage/DisplayNames.h"
#include "storage/PatchFile.h"
#include "storage/Truncation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kilosynth {

namespace {

using Redraw = EditorListener::Redraw;
using Gesture = EditHistory::Gesture;

std::unique_ptr<Patch> startupPatch() {
    auto patch = std::make_unique<Patch>();
    makeStartupPatch(*patch);
    return patch;
}

// The names of the switches that are bits of a byte (the on/off flags are
// named after their part instead).
struct SwitchName {
    FieldId field;
    std::uint8_t bit;
    const char* name;
};
constexpr std::array<SwitchName, 6> SwitchNames{{
    {FieldId::OscillatorFlags, Oscillator::Invert, "Invert"},
    {FieldId::OscillatorFlags, Oscillator::Sequenced, "Sequenced"},
    {FieldId::OscillatorFlags, Oscillator::Modulator, "Envelope"},
    {FieldId::Effects, Patch::ResonanceOn, "Resonance"},
    {FieldId::Effects, Patch::DelayOn, "Delay"},
    {FieldId::Effects, Patch::FlangerOn, "Flanger"},
}};

// "osc1 On", "Invert", "Resonance": what a click on a switch is called.
std::string switchLabel(FieldAddress address, std::uint8_t bit) {
    for (const SwitchName& name : SwitchNames) {
        if (name.field == address.field && name.bit == bit) {
            return name.name;
        }
    }
    const PatchField& field = patchField(address.field);
    return partName(field.group, address.index) + " " + std::string(field.label);
}

Gesture gestureOf(ScrollRequest request) {
    switch (request) {
    case ScrollRequest::ThumbTrack:
        return Gesture::Drag;
    case ScrollRequest::LineRight:
    case ScrollRequest::PageRight:
        return Gesture::StepsUp;
    case ScrollRequest::LineLeft:
    case ScrollRequest::PageLeft:
        return Gesture::StepsDown;
    default:
        return Gesture::None;
    }
}

} // namespace

EditorModel::EditorModel(PreviewPlayer& previewPlayer, Clock now)
    : player(previewPlayer), clock(std::move(now)), patch_(startupPatch()),
      history(PatchSnapshot::of(*patch_), HistoryLimit), savedSettings(history.current()) {
    render();
    if (!player.init()) {
        previewError_ = player.initError();
    }
}

EditorModel::~EditorModel() = default;

void EditorModel::addListener(EditorListener& listener) {
    listeners.push_back(&listener);
}

void EditorModel::removeListener(EditorListener& listener) {
    std::erase(listeners, &listener);
}

// ------------------------------------------------------------------ fields

FieldAddress EditorModel::selected(FieldId field) const {
    switch (patchField(field).group) {
    case FieldGroup::Oscillator:
        return {field, oscillator};
    case FieldGroup::Envelope:
        return {field, envelope};
    case FieldGroup::Step:
        return {field, cursor};
    default:
        return {field, 0};
    }
}

double EditorModel::value(FieldAddress address) const {
    return fieldValue(*patch_, address);
}

std::string EditorModel::valueText(FieldAddress address) const {
    return kilosynth::valueText(patchField(address.field).type, value(address));
}

int EditorModel::scrollPosition(FieldAddress address) const {
    return truncateToInt(value(address));
}

int EditorModel::sourceEntry(FieldAddress address) const {
    const auto source = static_cast<ModSource>(value(address));
    if (source < 0) {
        return 0;
    }
    return source + 1 < static_cast<int>(SourceEntryNames.size()) ? source + 1 : -1;
}

int EditorModel::waveTypeEntry() const {
    const int type = static_cast<int>(value(selected(FieldId::OscillatorFlags))) & 0x0F;
    return type >= 1 && type <= static_cast<int>(WaveTypeNames.size()) ? type - 1 : -1;
}

bool EditorModel::set(FieldAddress address, double newValue) {
    if (!store(address, newValue, std::string(patchField(address.field).label))) {
        return false;
    }
    runRenderStep(renderStepOf(address.field));
    return true;
}

void EditorModel::scroll(FieldAddress address, ScrollRequest request, std::uint16_t thumbPosition) {
    const PatchField& field = patchField(address.field);
    const auto wanted = scrolledValue(value(address), field.maximum, request, thumbPosition);
    if (wanted) {
        store(address, *wanted, std::string(field.label), gestureOf(request));
    } else if (request == ScrollRequest::EndScroll) {
        history.endGesture();
    }
    // Every scroll message runs the render step, also one that changed nothing.
    runRenderStep(renderStepOf(address.field));
}

bool EditorModel::enterValue(FieldAddress address, std::string_view text) {
    const auto typed = parseTypedValue(text);
    if (!typed) {
        return false;
    }
    store(address, *typed, std::string(patchField(address.field).label));
    runRenderStep(renderStepOf(address.field));
    return true;
}

void EditorModel::toggle(FieldAddress address, std::uint8_t bit) {
    const auto byte = static_cast<std::uint8_t>(value(address));
    store(address, static_cast<std::uint8_t>(byte ^ bit), switchLabel(address, bit));
    runRenderStep(renderStepOf(address.field));
}

void EditorModel::pickSource(FieldAddress address, int entry) {
    if (entry < 0 || entry >= static_cast<int>(SourceEntryNames.size())) {
        return;
    }
    store(address, entry - 1, std::string(patchField(address.field).label));
    runRenderStep(renderStepOf(address.field));
}

void EditorModel::pickWaveType(int entry) {
    if (entry < 0 || entry >= static_cast<int>(WaveTypeNames.size())) {
        return;
    }
    const FieldAddress flags = selected(FieldId::OscillatorFlags);
    const auto kept = static_cast<int>(value(flags)) & 0xE0;
    store(flags, kept | (entry + 1), "Wave Type");
    runRenderStep(renderStepOf(flags.field));
}

void EditorModel::pressStepKey(StepKey key) {
    const int count = stepCount();
    if (count == 0) {
        return;
    }
    const FieldAddress note{FieldId::StepNote, cursor};
    const FieldAddress flags{FieldId::StepFlags, cursor};
    switch (key.action) {
    case StepKey::Action::Note:
        store(note, OctaveBase * 12 + key.value, "Note");
        break;
    case StepKey::Action::Rest:
        store(note, 0, "Note");
        break;
    case StepKey::Action::ToggleFlag:
        store(flags, static_cast<int>(value(flags)) ^ key.value, "Step flags");
        break;
    case StepKey::Action::CursorUp:
        moveStepCursor(cursor == 0 ? count - 1 : cursor - 1);
        return;
    case StepKey::Action::CursorDown:
        moveStepCursor(cursor + 1 == count ? 0 : cursor + 1);
        return;
    case StepKey::Action::None:
        return;
    }
    // Steps are heard after the next render; nothing renders here.
    moveStepCursor(cursor + 1 == count ? 0 : cursor + 1);
}

void EditorModel::editPatch(const std::string& label, const std::function<void(Patch&)>& change) {
    history.endGesture();
    change(*patch_);
    wholePatchChanged(label);
}

// ---------------------------------------------------------- sound design

GeneratedSound EditorModel::generate(SoundCategory category, std::uint32_t seed) {
    // Made aside and applied as settings, as a load applies a file: the
    // buffers keep what the last render left, as after every other edit, so
    // Undo and Redo bring back exactly what the generated sound rendered.
    const auto made = std::make_unique<Patch>();
    const GeneratedSound sound = generatePatch(category, seed, *made);
    const PatchSnapshot settings = PatchSnapshot::of(*made);
    designSound(sound.label(), [&](Patch& patch) { settings.applyTo(patch); });
    generated = sound;
    mutations.clear();
    notify([](EditorListener& listener) { listener.soundGenerated(); });
    return sound;
}

GeneratedSound EditorModel::randomize(std::uint32_t seed) {
    return generate(randomCategory(seed), seed);
}

void EditorModel::mutate(std::uint32_t seed, int strength) {
    strength = std::clamp(strength, MinMutationStrength, MaxMutationStrength);
    const std::string label =
        "Mutate #" + std::to_string(seed) + " at " + std::to_string(strength) + " %";
    designSound(label, [&](Patch& patch) { mutatePatch(patch, seed, strength, locks_); });
    mutations.push_back(label);
    notify([](EditorListener& listener) { listener.soundGenerated(); });
}

std::string EditorModel::lastGenerated() const {
    std::string text = generated ? generated->label() : std::string();
    for (const std::string& mutation : mutations) {
        text += text.empty() ? mutation : ", " + mutation;
    }
    return text;
}

void EditorModel::designSound(const std::string& label, const std::function<void(Patch&)>& change) {
    editPatch(label, change);
    if (autoPlay_) {
        play();
    }
}

void EditorModel::setLocked(FieldAddress address, bool locked, std::uint8_t bits) {
    const std::uint8_t before = locks_.lockedBits(address);
    if (locked) {
        locks_.lock(address, bits);
    } else {
        locks_.unlock(address, bits);
    }
    if (locks_.lockedBits(address) == before) {
        return;
    }
    notify([](EditorListener& listener) { listener.locksChanged(); });
}

FileResult EditorModel::loadPreset(const std::string& name, std::span<const std::uint8_t> bytes) {
    history.endGesture();
    // The reader checks the whole file before it changes the Patch.
    const ReadResult read = readPatch(*patch_, bytes);
    if (!read) {
        return {FileResult::Status::Refused, read.error};
    }
    file.clear();
    savedSettings = PatchSnapshot::of(*patch_);
    resetStepCursor();
    wholePatchChanged("Load " + name);
    notify([](EditorListener& listener) { listener.fileStateChanged(); });
    return {};
}

bool EditorModel::store(FieldAddress address, double newValue, const std::string& label,
                        Gesture gesture) {
    if (std::isnan(newValue)) {
        return false;
    }
    const PatchField& field = patchField(address.field);
    const double lowest = field.type == FieldType::Source ? SourceNone : 0.0;
    newValue = std::clamp(newValue, lowest, static_cast<double>(field.maximum));
    const std::uint32_t before = fieldBits(*patch_, address);
    setFieldValue(*patch_, address, newValue);
    if (fieldBits(*patch_, address) == before) {
        return false;
    }
    history.record(label, PatchSnapshot::of(*patch_), {address, gesture, clock()});
    notify([&](EditorListener& listener) { listener.patchChanged(PatchChange::of(address)); });
    notify([](EditorListener& listener) { listener.historyChanged(); });
    return true;
}

// ---------------------------------------------------------- render, play

EditorModel::RenderStep EditorModel::renderStepOf(FieldId field) {
    switch (patchField(field).group) {
    case FieldGroup::Envelope:
        return RenderStep::RenderAndRedraw;
    case FieldGroup::Sequencer:
        return field == FieldId::SequencerEnabled ? RenderStep::RenderAndPlay : RenderStep::None;
    case FieldGroup::Step:
        return RenderStep::None;
    default:
        return RenderStep::RenderAndPlay;
    }
}

void EditorModel::runRenderStep(RenderStep step) {
    switch (step) {
    case RenderStep::RenderAndPlay:
        renderAndPlay();
        break;
    case RenderStep::RenderAndRedraw:
        renderAndRedraw();
        break;
    case RenderStep::None:
        break;
    }
}

void EditorModel::renderAndPlay() {
    if (autoRender_) {
        renderNow();
    }
    if (autoPlay_) {
        play();
    }
}

void EditorModel::renderAndRedraw() {
    if (autoRender_) {
        render();
        notify([](EditorListener& listener) {
            listener.rendered(Redraw::SampleViewAndEnvelopeGraph);
        });
    }
}

void EditorModel::renderNow() {
    render();
    notify([](EditorListener& listener) { listener.rendered(Redraw::SampleView); });
}

void EditorModel::render() {
    renderer->render(*patch_);
    ++renders;
}

void EditorModel::play() {
    player.play(*patch_, {previewRate(), 0});
    notify([](EditorListener& listener) { listener.playbackStarted(); });
}

void EditorModel::audition(int semitones) {
    player.play(*patch_,
                {previewRate(), std::clamp(semitones, -MaxTransposition, MaxTransposition)});
    notify([](EditorListener& listener) { listener.playbackStarted(); });
}

void EditorModel::setPreviewAtOwnRate(bool on) {
    if (on == previewAtOwnRate_) {
        return;
    }
    previewAtOwnRate_ = on;
    notify([](EditorListener& listener) { listener.previewRateChanged(); });
}

int EditorModel::previewRate() const {
    return previewAtOwnRate_ ? playableRate(patch_->rate) : FixedPreviewRate;
}

void EditorModel::stop() {
    player.stop();
}

PreviewProgress EditorModel::progress() const {
    return player.progress();
}

void EditorModel::setAutoRender(bool on) {
    autoRender_ = on;
    notify([](EditorListener& listener) { listener.autoModesChanged(); });
}

void EditorModel::setAutoPlay(bool on) {
    autoPlay_ = on;
    notify([](EditorListener& listener) { listener.autoModesChanged(); });
}

// ------------------------------------------------------------ selections

void EditorModel::selectOscillator(int index) {
    if (index == oscillator || index < 0 || index >= OscillatorCount) {
        return;
    }
    oscillator = index;
    notify([index](EditorListener& listener) { listener.oscillatorSelected(index); });
}

void EditorModel::selectEnvelope(int index) {
    if (index == envelope || index < 0 || index >= EnvelopeCount) {
        return;
    }
    envelope = index;
    notify([index](EditorListener& listener) { listener.envelopeSelected(index); });
}

int EditorModel::stepCount() const {
    return std::clamp(patch_->sequencer.stepCount, 0, Sequencer::MaxSteps);
}

std::string EditorModel::stepRow(int index) const {
    return stepRowText(patch_->sequencer.steps.at(static_cast<std::size_t>(index)), index + 1);
}

void EditorModel::moveStepCursor(int to) {
    cursor = to;
    notify([to](EditorListener& listener) { listener.stepCursorMoved(to, true); });
}

void EditorModel::resetStepCursor() {
    cursor = 0;
    notify([](EditorListener& listener) { listener.stepCursorMoved(0, false); });
}

// --------------------------------------------------------------- history

void EditorModel::undo() {
    if (canUndo()) {
        restore(history.undo());
    }
}

void EditorModel::redo() {
    if (canRedo()) {
        restore(history.redo());
    }
}

void EditorModel::restore(const PatchSnapshot& settings) {
    settings.applyTo(*patch_);
    wholePatchChanged(std::string());
}

void EditorModel::wholePatchChanged(const std::string& label) {
    const PatchSnapshot settings = PatchSnapshot::of(*patch_);
    if (!label.empty() && settings != history.current()) {
        history.record(label, settings, {});
        history.endGesture();
    }
    notify([](EditorListener& listener) { listener.patchChanged(PatchChange::whole()); });
    notify([](EditorListener& listener) { listener.historyChanged(); });
    // A load or a preset may have cleared the buffers: render everything.
    renderer->forget();
    render();
    notify([](EditorListener& listener) { listener.rendered(Redraw::SampleViewAndEnvelopeGraph); });
}

// ----------------------------------------------------------------- files

std::size_t EditorModel::fileSize() const {
    return patchFileSize(*patch_);
}

FileResult EditorModel::load(const std::filesystem::path& path) {
    history.endGesture();
    // The reader checks the whole file before it changes the Patch.
    FileResult result = loadPatchFile(path, *patch_);
    if (!result.ok()) {
        return result;
    }
    file = path;
    savedSettings = PatchSnapshot::of(*patch_);
    resetStepCursor();
    wholePatchChanged("Load");
    notify([](EditorListener& listener) { listener.fileStateChanged(); });
    return result;
}

FileResult EditorModel::save(const std::filesystem::path& path) {
    history.endGesture();
    FileResult result = savePatchFile(path, *patch_);
    if (result.ok()) {
        file = path;
        savedSettings = history.current();
        notify([](EditorListener& listener) { listener.fileStateChanged(); });
    }
    return result;
}

FileResult EditorModel::exportWav(const std::filesystem::path& path) const {
    return kilosynth::exportWav(path, *patch_);
}

void EditorModel::newPatch() {
    history.endGesture();
    makeStartupPatch(*patch_);
    file.clear();
    savedSettings = PatchSnapshot::of(*patch_);
    resetStepCursor();
    wholePatchChanged("New");
    notify([](EditorListener& listener) { listener.fileStateChanged(); });
}

} // namespace kilosynth
