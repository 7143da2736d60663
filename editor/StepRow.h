#pragma once

#include "engine/SequencerStep.h"

#include <string>

namespace kilosynth {

// One step as a row of the step list, in fixed columns: the note's name and
// octave in columns 0 to 3 ("C_ 5", "____" for a rest), the flags 'S', 'U'
// and 'D' in columns 9, 11 and 13 ('_' when clear), and the step number
// after '#' in column 17: "C_ 5     S _ _   #1".
std::string stepRowText(const SequencerStep& step, int stepNumber);

} // namespace kilosynth
