#pragma once

#include "storage/PatchSnapshot.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>

namespace kilosynth {

// The undo history: the Patch's settings after each edit, never its
// buffers, so each step costs about a kilobyte and the history is bounded
// by its limit. The edits of one gesture make one step: a scroll bar's
// thumb dragged until it is released, or line and page steps one way on one
// scroll bar, each within StepRunWindow of the last.
class EditHistory {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // How an edit was made, as far as merging goes.
    enum class Gesture { None, Drag, StepsUp, StepsDown };
    struct Stroke {
        FieldAddress field;
        Gesture gesture = Gesture::None;
        TimePoint at;
    };

    static constexpr std::chrono::milliseconds StepRunWindow{1000};

    // A history at the settings `start`, keeping at most `limit` undo steps.
    EditHistory(const PatchSnapshot& start, std::size_t limit);

    // Takes `settings`, the state after an edit named `label`, as a new undo
    // step, or as the end of the last step when `stroke` continues its
    // gesture. A step that ends where it began is dropped.
    void record(const std::string& label, const PatchSnapshot& settings, const Stroke& stroke);

    // The next edit starts a step of its own (a thumb's release, a save).
    void endGesture();

    // The settings the Patch has now.
    const PatchSnapshot& current() const { return steps[position].settings; }

    bool canUndo() const { return position > 0; }
    bool canRedo() const { return position + 1 < steps.size(); }
    // The name of the edit that Undo or Redo would take back or do again;
    // empty when there is none.
    std::string undoLabel() const;
    std::string redoLabel() const;
    // How many steps Undo can take back.
    std::size_t undoCount() const { return position; }

    // Moves one step back or forth and returns the settings to restore. Call
    // only when canUndo() or canRedo().
    const PatchSnapshot& undo();
    const PatchSnapshot& redo();

private:
    struct Step {
        std::string label;
        PatchSnapshot settings;
        Stroke stroke;
    };

    bool continues(const Stroke& stroke) const;

    std::deque<Step> steps; // steps[0] is where the history starts
    std::size_t position = 0;
    std::size_t limit;
    bool gestureOpen = false;
};

} // namespace kilosynth
