#pragma once

// The names the program shows for sources, wave types, generators and
// notes, written once for the editor's lists, the file warnings and `info`.

#include "engine/Constants.h"
#include "storage/PatchFields.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kilosynth {

// The entries of every modulation-source list, in order: the entry of a
// source is its ModSource plus one.
inline constexpr std::array<std::string_view, 17> SourceEntryNames{
    "none", "env1", "env2", "env3", "env4", "env5", "env6", "env7", "env8",
    "osc1", "osc2", "osc3", "osc4", "osc5", "osc6", "osc7", "osc8"};

// The wave types 1 to 5 as the editor's list spells them ("Noice" included).
inline constexpr std::array<std::string_view, 5> WaveTypeNames{"Sine", "Saw", "Triangle", "Square",
                                                               "Noice"};

// The twelve note names of an octave, two characters each, C first.
inline constexpr std::array<std::string_view, 12> NoteNames{"C_", "C#", "D_", "D#", "E_", "F_",
                                                            "F#", "G_", "G#", "A_", "A#", "B_"};

// "none" for any negative source, "env1".."env8", "osc1".."osc8",
// "sequencer" for its curve, "source N" for a number that names nothing.
std::string sourceName(ModSource source);

// The wave type in the low bits of an oscillator's flags; "unknown N" for
// a type without a name.
std::string waveTypeName(std::uint8_t flags);

// "osc1".."osc8" and "env1".."env8", for index 0 to 7.
std::string oscillatorName(int index);
std::string envelopeName(int index);

// The part of a Patch as the editor names it: "osc3", "env2", "sequencer"
// (its steps included), "resonance", "delay", "flanger"; empty for the
// parts every Patch has whole (the main settings and the master record).
std::string partName(FieldGroup group, int index);

// A note as the step list shows it: its name and its octave right-aligned
// in two characters ("C_ 5" for note 60, "C_10" for 120); "rest" for 0.
std::string noteName(std::uint8_t note);

} // namespace kilosynth
