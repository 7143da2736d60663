#include "storage/PatchFile.h"

#include "engine/PatchFileLayout.h"
#include "storage/DisplayNames.h"
#include "storage/LittleEndian.h"
#include "storage/PatchFields.h"
#include "storage/PatchSnapshot.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <ostream>
#include <utility>

namespace kilosynth {

namespace {

using namespace patchfile;

Sections sectionsOf(const Patch& patch) {
    Sections sections;
    for (std::size_t k = 0; k < EnvelopeCount; ++k) {
        if (patch.envelopes[k].enabled != 0) {
            sections.enableMask |= envelopeBit(k);
        }
    }
    for (std::size_t k = 0; k < OscillatorCount; ++k) {
        if (patch.oscillators[k].enabled != 0) {
            sections.enableMask |= oscillatorBit(k);
        }
    }
    sections.sequencerOn = patch.sequencer.enabled != 0;
    sections.effects = patch.effects;
    return sections;
}

// The field table places every field of a record; its slots must fill the
// records exactly as the layout above sizes them.
static_assert(recordSize(FieldGroup::Sequencer) + StoredSteps * recordSize(FieldGroup::Step) ==
              SequencerSectionSize);
static_assert(recordSize(FieldGroup::Envelope) == EnvelopeRecordSize);
static_assert(recordSize(FieldGroup::Oscillator) == OscillatorRecordSize);
static_assert(recordSize(FieldGroup::Master) == MasterRecordSize);
static_assert(recordSize(FieldGroup::Resonance) == ResonanceRecordSize);
static_assert(recordSize(FieldGroup::Delay) == DelayRecordSize);
static_assert(recordSize(FieldGroup::Flanger) == FlangerRecordSize);

using Encoding = FileSlot::Encoding;

bool isStorable(ModSource source) {
    // Every negative source means none, and none is storable.
    return source <= HighestStorableSource;
}

// The 4-bit code of a source; a source the format cannot hold is stored as
// none (unstorableFields names it). Any negative value is none, so it is
// stored as none too rather than as whatever its low bits would give.
std::uint8_t sourceCode(ModSource source) {
    if (source < 0 || !isStorable(source)) {
        return 0;
    }
    return static_cast<std::uint8_t>(source + 1);
}

ModSource sourceFromCode(unsigned code) {
    return static_cast<ModSource>(static_cast<int>(code) - 1);
}

ModSource sourceOf(const Patch& patch, FieldAddress address) {
    return static_cast<ModSource>(fieldValue(patch, address));
}

// Appends the record of part `index` of `group`: each field of the group
// at its slot.
void appendRecord(std::vector<std::uint8_t>& out, const Patch& patch, FieldGroup group, int index) {
    const std::size_t start = out.size();
    out.resize(start + recordSize(group), 0);
    const std::span<std::uint8_t> record(out.data() + start, recordSize(group));
    for (const PatchField& field : patchFields()) {
        if (field.group != group) {
            continue;
        }
        const FieldAddress address{field.id, index};
        std::uint8_t& at = record[field.file.offset];
        switch (field.file.encoding) {
        case Encoding::Header:
            break;
        case Encoding::Byte:
            at = static_cast<std::uint8_t>(fieldBits(patch, address));
            break;
        case Encoding::Float32: {
            const std::uint32_t bits = fieldBits(patch, address);
            for (std::size_t k = 0; k < 4; ++k) {
                record[field.file.offset + k] =
                    static_cast<std::uint8_t>((bits >> (8 * k)) & 0xFFu);
            }
            break;
        }
        case Encoding::HighNibble:
            at = static_cast<std::uint8_t>(at | (sourceCode(sourceOf(patch, address)) << 4));
            break;
        case Encoding::LowNibble:
            at = static_cast<std::uint8_t>(at | sourceCode(sourceOf(patch, address)));
            break;
        }
    }
}

// Applies the record of part `index` of `group` from `record`.
void readRecord(std::span<const std::uint8_t> record, Patch& patch, FieldGroup group, int index) {
    for (const PatchField& field : patchFields()) {
        if (field.group != group) {
            continue;
        }
        const FieldAddress address{field.id, index};
        const std::uint8_t at = record[field.file.offset];
        switch (field.file.encoding) {
        case Encoding::Header:
            break;
        case Encoding::Byte:
            setFieldBits(patch, address, at);
            break;
        case Encoding::Float32:
            setFieldBits(patch, address, le::readU32(record, field.file.offset));
            break;
        case Encoding::HighNibble:
            setFieldValue(patch, address, sourceFromCode(at >> 4));
            break;
        case Encoding::LowNibble:
            setFieldValue(patch, address, sourceFromCode(at & 0x0Fu));
            break;
        }
    }
}

std::string formatNumber(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string plural(std::size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// "frequencySource" -> "frequency source": a field's key in plain words.
std::string plainWords(std::string_view key) {
    std::string words;
    for (const char c : key) {
        if (c >= 'A' && c <= 'Z') {
            words += ' ';
            words += static_cast<char>(c - 'A' + 'a');
        } else {
            words += c;
        }
    }
    return words;
}

// A Patch as a new one is made: what a part that a file leaves out holds
// when the file is opened in a fresh editor.
const PatchSnapshot& defaultSettings() {
    static const PatchSnapshot defaults = [] {
        const auto patch = std::make_unique<Patch>();
        return PatchSnapshot::of(*patch);
    }();
    return defaults;
}

bool isSameSetting(const PatchField& field, std::uint32_t a, std::uint32_t b) {
    if (field.type == FieldType::Source) {
        // Every negative source is none.
        const auto first = static_cast<ModSource>(static_cast<std::uint8_t>(a));
        const auto second = static_cast<ModSource>(static_cast<std::uint8_t>(b));
        return first == second || (first < 0 && second < 0);
    }
    return a == b;
}

// Reads consecutive bytes; the caller has checked that they are all there.
class ByteCursor {
public:
    ByteCursor(std::span<const std::uint8_t> data, std::size_t start) : data_(data), at_(start) {}

    std::uint8_t byte() { return data_[at_++]; }
    std::uint16_t word() {
        const auto value = le::readU16(data_, at_);
        at_ += 2;
        return value;
    }
    // The next `size` bytes.
    std::span<const std::uint8_t> take(std::size_t size) {
        const auto taken = data_.subspan(at_, size);
        at_ += size;
        return taken;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t at_;
};

} // namespace

std::vector<std::uint8_t> encodePatch(const Patch& patch) {
    const Sections sections = sectionsOf(patch);
    std::vector<std::uint8_t> out;
    out.reserve(sections.fileSize());

    le::appendU8(out, LeadingByte);
    le::appendU16(out, sections.enableMask);
    // A length beyond the buffers renders as MaxLength; store what is heard.
    const auto length = static_cast<std::uint8_t>(patch.blockCount());
    le::appendU8(out,
                 static_cast<std::uint8_t>(length | (sections.sequencerOn ? SequencerOnBit : 0)));
    le::appendU8(out, WrittenRateCode);
    le::appendU8(out, patch.effects);

    if (sections.sequencerOn) {
        appendRecord(out, patch, FieldGroup::Sequencer, 0);
        for (int step = 0; step < StoredSteps; ++step) {
            appendRecord(out, patch, FieldGroup::Step, step);
        }
    }
    for (int k = 0; k < EnvelopeCount; ++k) {
        if (isPartStored(patch, FieldGroup::Envelope, k)) {
            appendRecord(out, patch, FieldGroup::Envelope, k);
        }
    }
    for (int k = 0; k < OscillatorCount; ++k) {
        if (isPartStored(patch, FieldGroup::Oscillator, k)) {
            appendRecord(out, patch, FieldGroup::Oscillator, k);
        }
    }
    for (const FieldGroup effect :
         {FieldGroup::Master, FieldGroup::Resonance, FieldGroup::Delay, FieldGroup::Flanger}) {
        if (isPartStored(patch, effect, 0)) {
            appendRecord(out, patch, effect, 0);
        }
    }
    return out;
}

void writePatch(const Patch& patch, std::ostream& out) {
    const std::vector<std::uint8_t> bytes = encodePatch(patch);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::size_t patchFileSize(const Patch& patch) {
    return sectionsOf(patch).fileSize();
}

std::vector<std::string> unstorableFields(const Patch& patch) {
    std::vector<std::string> lines;
    if (patch.length > MaxLength) {
        lines.push_back("sample length " + std::to_string(patch.length) + " blocks (stored as " +
                        std::to_string(MaxLength) + ")");
    }
    if (patch.rate != 44100.0f) {
        lines.push_back("sample rate " + formatNumber(patch.rate) + " Hz (stored as 44100 Hz)");
    }

    // Sources the format has no code for are stored as none.
    forEachFieldAddress([&](FieldAddress address) {
        const PatchField& field = patchField(address.field);
        const ModSource source = field.type == FieldType::Source ? sourceOf(patch, address) : 0;
        if (field.type == FieldType::Source && !isStorable(source) &&
            isPartStored(patch, field.group, address.index)) {
            // "osc2 frequency source (osc8)", "volume source (osc8)"
            const std::string part = field.group == FieldGroup::Oscillator
                                         ? oscillatorName(address.index) + " "
                                         : std::string();
            lines.push_back(part + plainWords(field.key) + " (" + sourceName(source) + ")");
        }
    });

    // The settings of a part that is off are not in the file: opened again,
    // the part has its defaults. Named only where they differ from those.
    const PatchSnapshot settings = PatchSnapshot::of(patch);
    std::vector<std::pair<std::string, std::vector<std::string>>> offParts;
    bool stepsBeyondTheFile = false;
    forEachFieldAddress([&](FieldAddress address) {
        const PatchField& field = patchField(address.field);
        if (isPartStored(patch, field.group, address.index) ||
            isSameSetting(field, settings.bits(address), defaultSettings().bits(address))) {
            return;
        }
        if (field.group == FieldGroup::Step && address.index >= StoredSteps) {
            stepsBeyondTheFile = true;
            return;
        }
        const std::string part = partName(field.group, address.index);
        const std::string what = field.group == FieldGroup::Step ? "steps" : plainWords(field.key);
        if (offParts.empty() || offParts.back().first != part) {
            offParts.push_back({part, {}});
        }
        std::vector<std::string>& named = offParts.back().second;
        if (std::find(named.begin(), named.end(), what) == named.end()) {
            named.push_back(what);
        }
    });
    for (const auto& [part, named] : offParts) {
        std::string line = part + " (off):";
        for (std::size_t i = 0; i < named.size(); ++i) {
            line += (i == 0 ? " " : ", ") + named[i];
        }
        lines.push_back(line);
    }
    if (stepsBeyondTheFile) {
        lines.push_back("sequencer steps " + std::to_string(StoredSteps + 1) + " to " +
                        std::to_string(Sequencer::MaxSteps) + " (never stored)");
    }
    return lines;
}

ReadResult readPatch(Patch& patch, std::span<const std::uint8_t> data) {
    const auto refuse = [](std::string reason) { return ReadResult{false, std::move(reason)}; };

    // Everything is checked before the first field changes.
    if (data.empty()) {
        return refuse("file is empty");
    }
    if (data.size() < HeaderSize) {
        return refuse("file is only " + plural(data.size(), "byte") +
                      " long; the header alone takes " + std::to_string(HeaderSize));
    }
    const std::uint8_t lengthByte = data[3];
    const int length = lengthByte & LengthMask;
    if (length > MaxLength) {
        return refuse("sample length " + std::to_string(length) + " exceeds " +
                      std::to_string(MaxLength) + " blocks");
    }
    const std::uint8_t rateCode = data[4];
    if (rateCode > HighestRateCode) {
        return refuse("unknown sample-rate code " + std::to_string(rateCode));
    }
    const Sections sections{le::readU16(data, 1), (lengthByte & SequencerOnBit) != 0, data[5]};
    const std::size_t announced = sections.fileSize();
    if (data.size() < announced) {
        return refuse("file ends after " + plural(data.size(), "byte") + "; its header announces " +
                      std::to_string(announced));
    }

    // Skip the leading byte; bytes after the last section are ignored.
    ByteCursor in(data, 1);
    const std::uint16_t enableMask = in.word();
    for (std::size_t k = 0; k < EnvelopeCount; ++k) {
        patch.envelopes[k].setEnabled((enableMask & envelopeBit(k)) != 0 ? 1 : 0);
    }
    for (std::size_t k = 0; k < OscillatorCount; ++k) {
        patch.oscillators[k].setEnabled((enableMask & oscillatorBit(k)) != 0 ? 1 : 0);
    }
    patch.length = static_cast<std::uint8_t>(in.byte() & LengthMask);
    patch.sequencer.setEnabled(sections.sequencerOn ? 1 : 0);
    patch.rate = static_cast<float>(LowestRate * (1 << in.byte()));
    patch.effects = in.byte();

    if (sections.sequencerOn) {
        // Steps 17 to 64 and the step count are not in the file.
        readRecord(in.take(recordSize(FieldGroup::Sequencer)), patch, FieldGroup::Sequencer, 0);
        for (int step = 0; step < StoredSteps; ++step) {
            readRecord(in.take(recordSize(FieldGroup::Step)), patch, FieldGroup::Step, step);
        }
    }
    for (int k = 0; k < EnvelopeCount; ++k) {
        if (isPartStored(patch, FieldGroup::Envelope, k)) {
            readRecord(in.take(recordSize(FieldGroup::Envelope)), patch, FieldGroup::Envelope, k);
        }
    }
    for (int k = 0; k < OscillatorCount; ++k) {
        if (isPartStored(patch, FieldGroup::Oscillator, k)) {
            readRecord(in.take(recordSize(FieldGroup::Oscillator)), patch, FieldGroup::Oscillator,
                       k);
        }
    }
    // The effects byte just read decides which effect records follow.
    for (const FieldGroup effect :
         {FieldGroup::Master, FieldGroup::Resonance, FieldGroup::Delay, FieldGroup::Flanger}) {
        if (isPartStored(patch, effect, 0)) {
            readRecord(in.take(recordSize(effect)), patch, effect, 0);
        }
    }
    return {};
}

} // namespace kilosynth
