#include "editor/EditHistory.h"

namespace kilosynth {

EditHistory::EditHistory(const PatchSnapshot& start, std::size_t stepLimit) : limit(stepLimit) {
    steps.push_back({std::string(), start, {}});
}

bool EditHistory::continues(const Stroke& stroke) const {
    const Stroke& last = steps[position].stroke;
    if (!gestureOpen || position == 0 || stroke.gesture == Gesture::None ||
        stroke.gesture != last.gesture || !(stroke.field == last.field)) {
        return false;
    }
    // A drag lasts until its release; steps must follow each other closely.
    return stroke.gesture == Gesture::Drag || stroke.at - last.at <= StepRunWindow;
}

void EditHistory::record(const std::string& label, const PatchSnapshot& settings,
                         const Stroke& stroke) {
    if (continues(stroke)) {
        Step& last = steps[position];
        last.settings = settings;
        last.stroke = stroke;
        if (last.settings == steps[position - 1].settings) {
            // Dragged back to where it began: nothing to undo.
            steps.pop_back();
            --position;
            gestureOpen = false;
        }
        return;
    }
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(position) + 1, steps.end());
    steps.push_back({label, settings, stroke});
    ++position;
    if (steps.size() > limit + 1) {
        steps.pop_front();
        --position;
    }
    gestureOpen = stroke.gesture != Gesture::None;
}

void EditHistory::endGesture() {
    gestureOpen = false;
}

std::string EditHistory::undoLabel() const {
    return canUndo() ? steps[position].label : std::string();
}

std::string EditHistory::redoLabel() const {
    return canRedo() ? steps[position + 1].label : std::string();
}

const PatchSnapshot& EditHistory::undo() {
    gestureOpen = false;
    --position;
    return steps[position].settings;
}

const PatchSnapshot& EditHistory::redo() {
    gestureOpen = false;
    ++position;
    return steps[position].settings;
}

} // namespace kilosynth
