#pragma once

#include <Qt>
#include <optional>

namespace kilosynth {

// The keys that audition the current sample, as a tracker's keyboard plays
// an instrument: the lower row (Z S X D C V G B H N J M) an octave below the
// sample's own pitch, the upper row (Q 2 W 3 E R 5 T 6 Y 7 U) from its own
// pitch up, and I an octave above it, the sharps on the keys in between as on
// a piano. Returns the transposition in semitones; none for any other key,
// and for any key with Ctrl, Alt or Meta (the window's shortcuts) or from the
// keypad.
std::optional<int> auditionSemitones(int key, Qt::KeyboardModifiers modifiers);

} // namespace kilosynth
