#pragma once

#include "editor/StepKey.h"

#include <QtCore/qnamespace.h>

namespace kilosynth {

// What a key of the keyboard does in the step list. Letters count whatever
// the Shift state; digits count only from the main row, so a keypad digit
// does nothing. A key held with Ctrl, Alt or Meta is never a step key: it
// belongs to the window's shortcuts, the menu and the system.
StepKey stepKeyFor(int key, Qt::KeyboardModifiers modifiers);

} // namespace kilosynth
