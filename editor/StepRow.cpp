#include "editor/StepRow.h"

#include "storage/DisplayNames.h"

namespace kilosynth {

std::string stepRowText(const SequencerStep& step, int stepNumber) {
    std::string row = (step.note == 0 ? std::string("____") : noteName(step.note)) +
                      "     _ _ _   #" + std::to_string(stepNumber);
    row[9] = (step.flags & SequencerStep::Slide) != 0 ? 'S' : '_';
    row[11] = (step.flags & SequencerStep::MarkU) != 0 ? 'U' : '_';
    row[13] = (step.flags & SequencerStep::MarkD) != 0 ? 'D' : '_';
    return row;
}

} // namespace kilosynth
