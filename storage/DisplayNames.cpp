#include "storage/DisplayNames.h"

#include "engine/Oscillator.h"

#include <cstdio>

namespace kilosynth {

std::string sourceName(ModSource source) {
    if (source < 0) {
        return std::string(SourceEntryNames[0]);
    }
    if (source < static_cast<int>(SourceEntryNames.size()) - 1) {
        return std::string(SourceEntryNames[static_cast<std::size_t>(source + 1)]);
    }
    if (source == SequencerSource) {
        return "sequencer";
    }
    return "source " + std::to_string(source);
}

std::string waveTypeName(std::uint8_t flags) {
    const int type = flags & Oscillator::WaveTypeMask;
    if (type >= 1 && type <= static_cast<int>(WaveTypeNames.size())) {
        return std::string(WaveTypeNames[static_cast<std::size_t>(type - 1)]);
    }
    return "unknown " + std::to_string(type);
}

std::string oscillatorName(int index) {
    return "osc" + std::to_string(index + 1);
}

std::string envelopeName(int index) {
    return "env" + std::to_string(index + 1);
}

std::string partName(FieldGroup group, int index) {
    switch (group) {
    case FieldGroup::Oscillator:
        return oscillatorName(index);
    case FieldGroup::Envelope:
        return envelopeName(index);
    case FieldGroup::Sequencer:
    case FieldGroup::Step:
        return "sequencer";
    case FieldGroup::Resonance:
        return "resonance";
    case FieldGroup::Delay:
        return "delay";
    case FieldGroup::Flanger:
        return "flanger";
    case FieldGroup::Main:
    case FieldGroup::Master:
        break;
    }
    return {};
}

std::string noteName(std::uint8_t note) {
    if (note == 0) {
        return "rest";
    }
    char text[8];
    std::snprintf(text, sizeof text, "%.2s%2d", NoteNames[note % 12].data(), note / 12);
    return text;
}

} // namespace kilosynth
