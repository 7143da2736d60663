#pragma once

#include "editor/PatchChange.h"

namespace kilosynth {

// Told by the EditorModel what happened, in the order it happened; every
// call has an empty default, so a view overrides what it shows.
class EditorListener {
public:
    // Which pictures a render calls for: the sample view after every render;
    // the envelope graph as well after an edit on the envelope page and
    // after a change of the whole Patch.
    enum class Redraw { SampleView, SampleViewAndEnvelopeGraph };

    // One call per edit, before the render it brings about.
    virtual void patchChanged(const PatchChange& change) { (void)change; }
    // The Patch was rendered: its mix and curves are new.
    virtual void rendered(Redraw redraw) { (void)redraw; }
    // The current sample started playing.
    virtual void playbackStarted() {}

    virtual void oscillatorSelected(int index) { (void)index; }
    virtual void envelopeSelected(int index) { (void)index; }
    // The step cursor moved to `cursor`; `shown` is false after the step
    // list was reset (a load, "New"), where no row is highlighted until the
    // next key.
    virtual void stepCursorMoved(int cursor, bool shown) {
        (void)cursor;
        (void)shown;
    }

    // What Undo and Redo would do changed.
    virtual void historyChanged() {}
    // The file the Patch belongs to, or its saved state, changed (a load, a
    // save, "New").
    virtual void fileStateChanged() {}
    // "Auto Render" or "Auto Play" changed.
    virtual void autoModesChanged() {}
    // "Preview at the Patch's own rate" changed.
    virtual void previewRateChanged() {}
    // A setting was locked against Mutate, or unlocked.
    virtual void locksChanged() {}
    // A sound was generated, randomized or mutated: lastGenerated() is new.
    virtual void soundGenerated() {}

protected:
    EditorListener() = default;
    EditorListener(const EditorListener&) = default;
    EditorListener& operator=(const EditorListener&) = default;
    ~EditorListener() = default;
};

} // namespace kilosynth
