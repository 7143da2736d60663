#pragma once

// Every setting of a Patch, described once: which part it belongs to, the
// name the editor shows, the member it reads and writes, the range an edit
// keeps it in, and where it sits in the patch file. The file reader and
// writer, `info`, the editor and the tests all walk this table, so a new
// setting is one new row.

#include "engine/Patch.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace kilosynth {

// The parts of a Patch. In the file each part but Main is one record, stored
// while the part is on; Main lives in the file's header.
enum class FieldGroup : std::uint8_t {
    Main,
    Sequencer,
    Step, // one of the sequencer's 64 steps
    Envelope,
    Oscillator,
    Master,
    Resonance,
    Delay,
    Flanger,
};

// One row of the table each; the order is that of the table.
enum class FieldId : std::uint8_t {
    Length,
    Rate,
    Effects,
    SequencerEnabled,
    SequencerAttack,
    SequencerDecay,
    StepNote,
    StepFlags,
    EnvelopeEnabled,
    EnvelopeDelay,
    EnvelopeAttack,
    EnvelopeHold,
    EnvelopeDecay,
    EnvelopeSustain,
    EnvelopeLevel,
    EnvelopeRelease,
    EnvelopeAmp,
    EnvelopeBasePoint,
    OscillatorEnabled,
    OscillatorFlags,
    Frequency,
    FrequencySource,
    Amplitude,
    AmplitudeSource,
    Volume,
    VolumeSource,
    Limit,
    LimitSource,
    Wrap,
    WrapSource,
    Cutoff,
    CutoffSource,
    ResonanceFreq,
    ResonanceFreqSource,
    Reso,
    ResoSource,
    DelayTime,
    DelayLevel,
    FlangerRate,
    FlangerDelay,
};

// What a field holds: an unsigned byte, a float, or a modulation source
// (a signed byte: negative is none).
enum class FieldType : std::uint8_t { Byte, Float, Source };

// Where a field sits in its part's record. Header fields (Main, and the
// generators' on/off flags in the enable mask) are placed by the header
// layout itself.
struct FileSlot {
    enum class Encoding : std::uint8_t { Header, Byte, Float32, HighNibble, LowNibble };
    Encoding encoding = Encoding::Header;
    std::uint8_t offset = 0; // in bytes from the start of the record
};

// The member a field reads and writes; its class says which object of the
// Patch holds it (the Patch itself, an Oscillator, an Envelope, the
// Sequencer or a SequencerStep).
using FieldMember = std::variant<std::uint8_t Patch::*, float Patch::*, ModSource Patch::*,
                                 std::uint8_t Oscillator::*, float Oscillator::*,
                                 ModSource Oscillator::*, std::uint8_t Envelope::*,
                                 std::uint8_t Sequencer::*, std::uint8_t SequencerStep::*>;

struct PatchField {
    FieldId id;
    FieldGroup group;
    FieldType type;
    std::string_view key;   // the member's name, as `info` prints it
    std::string_view label; // the name the editor shows ("Frequency", "Base pnt")
    // An edit keeps the value from 0 (none for a source) up to this.
    float maximum;
    FileSlot file;
    FieldMember member;
};

// One field of one part: which oscillator, envelope or step it belongs to
// (0 for the parts a Patch has once).
struct FieldAddress {
    FieldId field = FieldId::Length;
    int index = 0;
    friend bool operator==(const FieldAddress&, const FieldAddress&) = default;
};

namespace fields {

using Encoding = FileSlot::Encoding;
using G = FieldGroup;
using T = FieldType;

// The generators' on/off flag is a member of their common base.
inline constexpr std::uint8_t Oscillator::*OscillatorEnabled = &Oscillator::enabled;
inline constexpr std::uint8_t Envelope::*EnvelopeEnabled = &Envelope::enabled;
inline constexpr std::uint8_t Sequencer::*SequencerEnabled = &Sequencer::enabled;

inline constexpr FileSlot Header{};
constexpr FileSlot byteAt(std::uint8_t offset) {
    return {Encoding::Byte, offset};
}
constexpr FileSlot floatAt(std::uint8_t offset) {
    return {Encoding::Float32, offset};
}
constexpr FileSlot highNibbleAt(std::uint8_t offset) {
    return {Encoding::HighNibble, offset};
}
constexpr FileSlot lowNibbleAt(std::uint8_t offset) {
    return {Encoding::LowNibble, offset};
}

// The largest modulation source an edit picks: osc8.
inline constexpr float LastSource = static_cast<float>(FirstOscillatorSource + OscillatorCount - 1);

// clang-format off
inline constexpr std::array<PatchField, 40> Table{{
    {FieldId::Length, G::Main, T::Byte, "length", "Sample length", MaxLength, Header, &Patch::length},
    {FieldId::Rate, G::Main, T::Float, "rate", "Sample rate", 44100.0f, Header, &Patch::rate},
    {FieldId::Effects, G::Main, T::Byte, "effects", "Effects", 255.0f, Header, &Patch::effects},

    {FieldId::SequencerEnabled, G::Sequencer, T::Byte, "enabled", "On", 1.0f, Header, SequencerEnabled},
    {FieldId::SequencerAttack, G::Sequencer, T::Byte, "attack", "Attack", 100.0f, byteAt(0), &Sequencer::attack},
    {FieldId::SequencerDecay, G::Sequencer, T::Byte, "decay", "Decay", 100.0f, byteAt(1), &Sequencer::decay},

    {FieldId::StepNote, G::Step, T::Byte, "note", "Note", 255.0f, byteAt(0), &SequencerStep::note},
    {FieldId::StepFlags, G::Step, T::Byte, "flags", "Step flags", 255.0f, byteAt(1), &SequencerStep::flags},

    {FieldId::EnvelopeEnabled, G::Envelope, T::Byte, "enabled", "On", 1.0f, Header, EnvelopeEnabled},
    {FieldId::EnvelopeDelay, G::Envelope, T::Byte, "delay", "Delay", 255.0f, byteAt(0), &Envelope::delay},
    {FieldId::EnvelopeAttack, G::Envelope, T::Byte, "attack", "Attack", 255.0f, byteAt(1), &Envelope::attack},
    {FieldId::EnvelopeHold, G::Envelope, T::Byte, "hold", "Hold", 255.0f, byteAt(2), &Envelope::hold},
    {FieldId::EnvelopeDecay, G::Envelope, T::Byte, "decay", "Decay", 255.0f, byteAt(3), &Envelope::decay},
    {FieldId::EnvelopeSustain, G::Envelope, T::Byte, "sustain", "Sustain", 255.0f, byteAt(4), &Envelope::sustain},
    {FieldId::EnvelopeLevel, G::Envelope, T::Byte, "level", "Level", 255.0f, byteAt(5), &Envelope::level},
    {FieldId::EnvelopeRelease, G::Envelope, T::Byte, "release", "Release", 255.0f, byteAt(6), &Envelope::release},
    {FieldId::EnvelopeAmp, G::Envelope, T::Byte, "amp", "Amp", 255.0f, byteAt(7), &Envelope::amp},
    {FieldId::EnvelopeBasePoint, G::Envelope, T::Byte, "basePoint", "Base pnt", 255.0f, byteAt(8), &Envelope::basePoint},

    {FieldId::OscillatorEnabled, G::Oscillator, T::Byte, "enabled", "On", 1.0f, Header, OscillatorEnabled},
    {FieldId::OscillatorFlags, G::Oscillator, T::Byte, "flags", "Wave Type", 255.0f, byteAt(0), &Oscillator::flags},
    {FieldId::Frequency, G::Oscillator, T::Float, "frequency", "Frequency", 22050.0f, floatAt(1), &Oscillator::frequency},
    {FieldId::FrequencySource, G::Oscillator, T::Source, "frequencySource", "Frequency source", LastSource, highNibbleAt(6), &Oscillator::frequencySource},
    {FieldId::Amplitude, G::Oscillator, T::Byte, "amplitude", "Amplitude", 255.0f, byteAt(5), &Oscillator::amplitude},
    {FieldId::AmplitudeSource, G::Oscillator, T::Source, "amplitudeSource", "Amplitude source", LastSource, lowNibbleAt(6), &Oscillator::amplitudeSource},

    // The master record starts with its sources: wrap and cutoff in byte 0,
    // volume and limit in byte 1.
    {FieldId::Volume, G::Master, T::Byte, "volume", "Volume", 255.0f, byteAt(2), &Patch::volume},
    {FieldId::VolumeSource, G::Master, T::Source, "volumeSource", "Volume source", LastSource, highNibbleAt(1), &Patch::volumeSource},
    {FieldId::Limit, G::Master, T::Byte, "limit", "Limit", 255.0f, byteAt(3), &Patch::limit},
    {FieldId::LimitSource, G::Master, T::Source, "limitSource", "Limit source", LastSource, lowNibbleAt(1), &Patch::limitSource},
    {FieldId::Wrap, G::Master, T::Byte, "wrap", "Wrap", 255.0f, byteAt(4), &Patch::wrap},
    {FieldId::WrapSource, G::Master, T::Source, "wrapSource", "Wrap source", LastSource, highNibbleAt(0), &Patch::wrapSource},
    {FieldId::Cutoff, G::Master, T::Byte, "cutoff", "Cutoff", 255.0f, byteAt(5), &Patch::cutoff},
    {FieldId::CutoffSource, G::Master, T::Source, "cutoffSource", "Cutoff source", LastSource, lowNibbleAt(0), &Patch::cutoffSource},

    {FieldId::ResonanceFreq, G::Resonance, T::Float, "resonanceFreq", "Freq", 32767.0f, floatAt(0), &Patch::resonanceFreq},
    {FieldId::ResonanceFreqSource, G::Resonance, T::Source, "resonanceFreqSource", "Freq source", LastSource, highNibbleAt(5), &Patch::resonanceFreqSource},
    {FieldId::Reso, G::Resonance, T::Byte, "reso", "Reso", 255.0f, byteAt(4), &Patch::reso},
    {FieldId::ResoSource, G::Resonance, T::Source, "resoSource", "Reso source", LastSource, lowNibbleAt(5), &Patch::resoSource},

    {FieldId::DelayTime, G::Delay, T::Byte, "delayTime", "Time", 255.0f, byteAt(0), &Patch::delayTime},
    {FieldId::DelayLevel, G::Delay, T::Byte, "delayLevel", "Level", 255.0f, byteAt(1), &Patch::delayLevel},

    {FieldId::FlangerRate, G::Flanger, T::Byte, "flangerRate", "Rate", 255.0f, byteAt(0), &Patch::flangerRate},
    {FieldId::FlangerDelay, G::Flanger, T::Byte, "flangerDelay", "Delay", 255.0f, byteAt(1), &Patch::flangerDelay},
}};
// clang-format on

constexpr bool isInIdOrder() {
    for (std::size_t i = 0; i < Table.size(); ++i) {
        if (static_cast<std::size_t>(Table[i].id) != i) {
            return false;
        }
    }
    return true;
}
static_assert(isInIdOrder(), "each row sits at the index of its FieldId");

constexpr std::size_t slotWidth(const FileSlot& slot) {
    switch (slot.encoding) {
    case Encoding::Header:
        return 0;
    case Encoding::Float32:
        return 4;
    default:
        return 1;
    }
}

} // namespace fields

// The whole table, in FieldId order.
inline constexpr std::span<const PatchField> patchFields() {
    return fields::Table;
}

inline constexpr const PatchField& patchField(FieldId id) {
    return fields::Table[static_cast<std::size_t>(id)];
}

// How many of a part a Patch has: 8 oscillators, 8 envelopes, 64 steps, one
// of the others.
inline constexpr int instanceCount(FieldGroup group) {
    switch (group) {
    case FieldGroup::Oscillator:
        return OscillatorCount;
    case FieldGroup::Envelope:
        return EnvelopeCount;
    case FieldGroup::Step:
        return Sequencer::MaxSteps;
    default:
        return 1;
    }
}

// The bytes a part's record takes in the file, from its fields' slots.
inline constexpr std::size_t recordSize(FieldGroup group) {
    std::size_t size = 0;
    for (const PatchField& field : fields::Table) {
        if (field.group == group) {
            const std::size_t end = field.file.offset + fields::slotWidth(field.file);
            size = end > size ? end : size;
        }
    }
    return size;
}

// How many field addresses a Patch has: every field of every part.
inline constexpr std::size_t fieldAddressCount() {
    std::size_t count = 0;
    for (const PatchField& field : fields::Table) {
        count += static_cast<std::size_t>(instanceCount(field.group));
    }
    return count;
}

// Calls `visit` with every address of the Patch, in table order and, within
// a field, by index.
template <class Visit> void forEachFieldAddress(Visit&& visit) {
    for (const PatchField& field : patchFields()) {
        for (int index = 0; index < instanceCount(field.group); ++index) {
            visit(FieldAddress{field.id, index});
        }
    }
}

// The value of a field as a number: a byte 0..255, a source -128..127, a
// float widened to double.
double fieldValue(const Patch& patch, FieldAddress address);

// Stores `value` as the member's type takes it: a float field rounds it to
// float; a byte or source field truncates it toward zero and keeps its low 8
// bits. Callers keep it in range (see PatchField::maximum).
void setFieldValue(Patch& patch, FieldAddress address, double value);

// The field's stored bits (a float's bit pattern, a byte's value), for exact
// comparison and restoring; NaN compares equal to itself here.
std::uint32_t fieldBits(const Patch& patch, FieldAddress address);
void setFieldBits(Patch& patch, FieldAddress address, std::uint32_t bits);

// Whether part `index` of `group` is in the file: its generator or effect is
// on (the sequencer's steps: only the first 16, while the sequencer is on).
// Main and Master always are.
bool isPartStored(const Patch& patch, FieldGroup group, int index);

} // namespace kilosynth
