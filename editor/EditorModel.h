#pragma once

#include "audio/Preview.h"
#include "editor/EditHistory.h"
#include "editor/PatchChange.h"
#include "editor/ScrollRequest.h"
#include "editor/StepKey.h"
#include "engine/IncrementalRenderer.h"
#include "engine/Patch.h"
#include "generators/FieldLocks.h"
#include "generators/GeneratedSound.h"
#include "generators/SoundCategory.h"
#include "storage/FileIo.h"
#include "storage/PatchFields.h"
#include "storage/PatchSnapshot.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kilosynth {

class EditorListener;
class PreviewPlayer;

// The editor without its widgets: the one Patch being edited, the file it
// belongs to, the selected oscillator and envelope, the step cursor, "Auto
// Render" and "Auto Play", and the undo history. Every change of the Patch
// goes through here as one edit: it is clamped as a scroll bar would clamp
// it, stored, recorded for Undo, told to the listeners once, and followed by
// the render step of its kind:
//
// - envelope settings render and redraw the envelope graph and the sample
//   view, and never play;
// - the sequencer's note envelope and its steps do not render: they are
//   heard after the next render;
// - everything else renders, redraws the sample view and plays.
//
// "Auto Render" off skips the render (and the redraw), "Auto Play" off the
// playing. A load, "New", Undo and Redo change the whole Patch and bring
// every view up to date as a load does: they render and redraw both
// pictures, and play nothing. The sound generators (Generate, Randomize,
// Mutate) change the whole Patch too, and then play it.
class EditorModel {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Undo takes back at least this many edits.
    static constexpr std::size_t HistoryLimit = 1000;
    // Notes typed into the step list lie in the two octaves from this one up.
    static constexpr int OctaveBase = 5;

    // Starts with the start-up Patch, rendered once, and starts the player.
    // `clock` times the runs of scroll steps that make one undo step.
    explicit EditorModel(PreviewPlayer& player, Clock clock = &std::chrono::steady_clock::now);
    ~EditorModel();
    EditorModel(const EditorModel&) = delete;
    EditorModel& operator=(const EditorModel&) = delete;

    // Listeners are told of every change until they are removed.
    void addListener(EditorListener& listener);
    void removeListener(EditorListener& listener);

    const Patch& patch() const { return *patch_; }

    // ------------------------------------------------------------ fields

    // The address of a field of the selected oscillator or envelope; the one
    // address of a field that a Patch has once.
    FieldAddress selected(FieldId field) const;

    double value(FieldAddress address) const;
    // As the field beside the scroll bar shows it: "5.000", "252".
    std::string valueText(FieldAddress address) const;
    // Where the scroll bar's thumb is: the value truncated toward zero.
    int scrollPosition(FieldAddress address) const;
    // The entry a source's list shows: 0 for none, the source plus one, or
    // -1 for a source without an entry (the sequencer).
    int sourceEntry(FieldAddress address) const;
    // The wave-type entry of the selected oscillator (type - 1), or -1.
    int waveTypeEntry() const;

    // Stores `value` in the field, clamped to its range (0 to its maximum,
    // none to osc8 for a source) and stored as the field's type takes it,
    // then runs the field's render step. Stores nothing, and runs nothing,
    // when the value is not a number or the field already holds it. True
    // when the field changed.
    bool set(FieldAddress address, double value);

    // A message from the field's scroll bar: stores what it asks for (a
    // thumb drag or a run of steps one way is one undo step), then runs the
    // field's render step, also for a message that changes nothing.
    void scroll(FieldAddress address, ScrollRequest request, std::uint16_t thumbPosition);

    // A number typed into the field beside a scroll bar: stored as a scroll
    // of the same value would store it (clamped, a byte truncated), then
    // rendered and played as a scroll would. Text that is not a number
    // stores and runs nothing; false then.
    bool enterValue(FieldAddress address, std::string_view text);

    // A click on a switch: flips one bit of a byte field, keeping the others.
    void toggle(FieldAddress address, std::uint8_t bit);

    // A pick in a source list: the source is entry - 1 (entry 0 is none).
    // An entry outside the list changes nothing.
    void pickSource(FieldAddress address, int entry);

    // A pick in the wave-type list: the selected oscillator's wave type
    // becomes entry + 1, its three flag bits stay.
    void pickWaveType(int entry);

    // A key in the step list: a note or a rest at the cursor (its flags
    // kept), a flag flipped (its note kept), the cursor moved. After a note,
    // a rest or a flag the cursor moves one step down, from the last step
    // to the first.
    void pressStepKey(StepKey key);

    // Changes the Patch with `change` as one undoable edit named `label`
    // (a preset, a mutation), and brings every view up to date as a load.
    void editPatch(const std::string& label, const std::function<void(Patch&)>& change);

    // ------------------------------------------------------ sound design

    // A new Patch of the category from the seed ("Generate"), or of a
    // category the seed picks ("Randomize"): one undoable edit each, named
    // after the sound ("Kick #1234"), which renders and then plays while
    // "Auto Play" is on.
    GeneratedSound generate(SoundCategory category, std::uint32_t seed);
    GeneratedSound randomize(std::uint32_t seed);

    // Mutate: small changes around the current Patch, drawn from the seed
    // and scaled by `strength` (1 to 100 percent), leaving the locked
    // settings as they are; one undoable edit that renders and plays as a
    // generated sound does.
    void mutate(std::uint32_t seed, int strength);

    // What made the last generated sound, so it can be made again: "Kick
    // #1234", then each Mutate since ("Kick #1234, Mutate #77 at 25 %").
    // Empty before the first.
    std::string lastGenerated() const;

    // The settings Mutate leaves as they are: a whole field of one part, or
    // some bits of a byte field (a switch, the wave type). Locks stay across
    // loads and edits until they are taken off.
    const FieldLocks& locks() const { return locks_; }
    bool isLocked(FieldAddress address, std::uint8_t bits = FieldLocks::AllBits) const {
        return locks_.isLocked(address, bits);
    }
    void setLocked(FieldAddress address, bool locked, std::uint8_t bits = FieldLocks::AllBits);

    // A preset built into the program: the patch file's bytes applied as a
    // load applies a file (one undoable edit, named "Load" and the preset's
    // name, rendered, the step cursor back at step 1), but the Patch then
    // belongs to no file: saving asks for a name. Refused bytes change
    // nothing.
    FileResult loadPreset(const std::string& name, std::span<const std::uint8_t> bytes);

    // ------------------------------------------------------ render, play

    // The step every command of the main window runs first: renders and
    // redraws the sample view while "Auto Render" is on, then plays while
    // "Auto Play" is on.
    void renderAndPlay();
    // The "Render" button: renders and redraws the sample view, plays
    // nothing, whatever "Auto Render" says.
    void renderNow();
    void play();
    // Plays the current sample transposed by `semitones` (clamped to four
    // octaves either way), as a tracker's keyboard does: the Patch and its
    // render stay as they are.
    void audition(int semitones);
    void stop();
    PreviewProgress progress() const;
    // How many renders have run, the start-up render included.
    int renderCount() const { return renders; }

    bool autoRender() const { return autoRender_; }
    bool autoPlay() const { return autoPlay_; }
    void setAutoRender(bool on);
    void setAutoPlay(bool on);

    // Why there is no sound; empty when the player started.
    const std::string& previewError() const { return previewError_; }

    // "Preview at the Patch's own rate": off, the preview plays at the fixed
    // 22050 samples per second whatever the Patch's rate (a 44100 Hz Patch
    // an octave low); on, at the Patch's rate, as its WAV file sounds.
    bool previewAtOwnRate() const { return previewAtOwnRate_; }
    void setPreviewAtOwnRate(bool on);
    // The samples per second the preview plays the current Patch at.
    int previewRate() const;

    // -------------------------------------------------------- selections

    // The oscillator (0 is osc1) the main panel edits and the envelope the
    // envelope page edits and draws. Selecting one shows it and renders
    // nothing; the selected one again, or an index out of range, does
    // nothing.
    int selectedOscillator() const { return oscillator; }
    int selectedEnvelope() const { return envelope; }
    void selectOscillator(int index);
    void selectEnvelope(int index);

    // The step (0 is step 1) that the next step key edits, and the number of
    // steps the step list shows.
    int stepCursor() const { return cursor; }
    int stepCount() const;
    // Row `index` of the step list.
    std::string stepRow(int index) const;

    // ------------------------------------------------------------ history

    bool canUndo() const { return history.canUndo(); }
    bool canRedo() const { return history.canRedo(); }
    // The name of the edit Undo or Redo would take back or do again
    // ("Frequency", "Load"); empty when there is none.
    std::string undoLabel() const { return history.undoLabel(); }
    std::string redoLabel() const { return history.redoLabel(); }
    std::size_t undoCount() const { return history.undoCount(); }
    // Put the settings back as they were before or after the edit, and bring
    // every view up to date as a load does; the selections and the step
    // cursor stay.
    void undo();
    void redo();

    // -------------------------------------------------------------- files

    // Whether any setting differs from the file the Patch was last loaded
    // from or saved to (from the start-up Patch before either), also one the
    // file cannot hold, such as a step while the sequencer is off.
    bool hasUnsavedChanges() const { return history.current() != savedSettings; }
    // The file the Patch was last loaded from or saved to; empty for a new one.
    const std::filesystem::path& fileName() const { return file; }
    // The size in bytes of the Patch as a file.
    std::size_t fileSize() const;

    // Reads a patch file into the Patch as one undoable edit ("Load"); the
    // step cursor goes back to step 1. A file that cannot be read or is
    // refused changes nothing.
    FileResult load(const std::filesystem::path& path);
    // Writes the Patch; the Patch is then saved as this file.
    FileResult save(const std::filesystem::path& path);
    // Writes the current sample as a WAV file.
    FileResult exportWav(const std::filesystem::path& path) const;
    // The start-up Patch, as one undoable edit ("New"), without a file.
    void newPatch();

private:
    enum class RenderStep { None, RenderAndPlay, RenderAndRedraw };
    static RenderStep renderStepOf(FieldId field);

    // Stores one field as one edit; false when it already held the value.
    bool store(FieldAddress address, double value, const std::string& label,
               EditHistory::Gesture gesture = EditHistory::Gesture::None);
    void runRenderStep(RenderStep step);
    // A new sound from the generators as one edit, rendered, then played.
    void designSound(const std::string& label, const std::function<void(Patch&)>& change);
    void renderAndRedraw();
    void render();
    // After the whole Patch changed: records it as `label` (unless empty),
    // tells the listeners and renders.
    void wholePatchChanged(const std::string& label);
    void restore(const PatchSnapshot& settings);
    void resetStepCursor();
    void moveStepCursor(int to);

    // Tells every listener, in the order they were added. By index: a
    // listener added meanwhile is told too.
    template <class Call> void notify(Call&& call) {
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            call(*listeners[i]);
        }
    }

    PreviewPlayer& player;
    Clock clock;
    std::unique_ptr<Patch> patch_;
    // Renders after a field edit only what the edit changed; forgets what it
    // knows whenever the whole Patch changes.
    std::unique_ptr<IncrementalRenderer> renderer = std::make_unique<IncrementalRenderer>();
    std::vector<EditorListener*> listeners;
    std::string previewError_;
    int renders = 0;
    bool autoRender_ = true;
    bool autoPlay_ = true;
    bool previewAtOwnRate_ = false;
    FieldLocks locks_;
    std::optional<GeneratedSound> generated;
    std::vector<std::string> mutations; // since the last generated sound
    int oscillator = 0;
    int envelope = 0;
    int cursor = 0;
    EditHistory history;
    PatchSnapshot savedSettings;
    std::filesystem::path file;
};

} // namespace kilosynth
