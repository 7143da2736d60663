#pragma once

namespace kilosynth {

// What one key does in the sequencer's step list, by the tracker-style key
// table: two rows of the keyboard play two octaves, Space writes a rest,
// O, 0 and P flip a step's flags, Up and Down move the cursor. The toolkit
// turns its key codes into these.
struct StepKey {
    enum class Action { None, Note, Rest, ToggleFlag, CursorUp, CursorDown };

    Action action = Action::None;
    // Note: semitones above the octave base (0 to 23); ToggleFlag: the bit.
    int value = 0;
};

} // namespace kilosynth
