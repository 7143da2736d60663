#include "cli/PatchDescription.h"

#include "storage/DisplayNames.h"
#include "storage/PatchFields.h"
#include "storage/PatchFile.h"

namespace kilosynth::cli {

namespace {

// Adds the file's fields of part `index` of `group`, by their members'
// names, in the order of the field table: each value, then its source.
void addFields(InfoNode& node, const Patch& patch, FieldGroup group, int index) {
    for (const PatchField& field : patchFields()) {
        if (field.group != group || field.file.encoding == FileSlot::Encoding::Header) {
            continue;
        }
        const double value = fieldValue(patch, {field.id, index});
        switch (field.type) {
        case FieldType::Byte:
            node.add(std::string(field.key), InfoNode::integer(static_cast<std::int64_t>(value)));
            break;
        case FieldType::Float:
            node.add(std::string(field.key), InfoNode::single(static_cast<float>(value)));
            break;
        case FieldType::Source:
            node.add(std::string(field.key),
                     InfoNode::text(sourceName(static_cast<ModSource>(value))));
            break;
        }
    }
}

InfoNode describeSequencer(const Patch& patch) {
    const Sequencer& sequencer = patch.sequencer;
    InfoNode node = InfoNode::object();
    node.add("enabled", InfoNode::boolean(sequencer.enabled != 0));
    if (sequencer.enabled == 0) {
        return node;
    }
    addFields(node, patch, FieldGroup::Sequencer, 0);
    InfoNode& steps = node.add("steps", InfoNode::list());
    for (std::size_t i = 0; i < 16; ++i) {
        const SequencerStep& step = sequencer.steps[i];
        InfoNode& item = steps.push(InfoNode::object());
        item.add("step", InfoNode::integer(static_cast<std::int64_t>(i + 1)));
        item.add("note", InfoNode::integer(step.note));
        item.add("name", InfoNode::text(noteName(step.note)));
        item.add("flags", InfoNode::integer(step.flags));
        item.add("slide", InfoNode::boolean((step.flags & SequencerStep::Slide) != 0));
    }
    return node;
}

InfoNode describeEnvelope(const Patch& patch, int index) {
    InfoNode node = InfoNode::object();
    const bool enabled = patch.envelopes[static_cast<std::size_t>(index)].enabled != 0;
    node.add("enabled", InfoNode::boolean(enabled));
    if (enabled) {
        addFields(node, patch, FieldGroup::Envelope, index);
    }
    return node;
}

InfoNode describeOscillator(const Patch& patch, int index) {
    const Oscillator& oscillator = patch.oscillators[static_cast<std::size_t>(index)];
    InfoNode node = InfoNode::object();
    node.add("enabled", InfoNode::boolean(oscillator.enabled != 0));
    if (oscillator.enabled == 0) {
        return node;
    }
    node.add("waveType", InfoNode::text(waveTypeName(oscillator.flags)));
    node.add("modulator", InfoNode::boolean((oscillator.flags & Oscillator::Modulator) != 0));
    node.add("sequenced", InfoNode::boolean((oscillator.flags & Oscillator::Sequenced) != 0));
    node.add("invert", InfoNode::boolean((oscillator.flags & Oscillator::Invert) != 0));
    addFields(node, patch, FieldGroup::Oscillator, index);
    return node;
}

// Adds the record of an effect that a bit of `effects` switches on.
void describeEffect(const Patch& patch, InfoNode& root, const char* name, FieldGroup group,
                    std::uint8_t bit) {
    InfoNode& effect = root.add(name, InfoNode::object());
    effect.add("enabled", InfoNode::boolean((patch.effects & bit) != 0));
    if ((patch.effects & bit) != 0) {
        addFields(effect, patch, group, 0);
    }
}

// The fields a load leaves as they were: whatever is off, and what the
// format never stores.
InfoNode describeUnset(const Patch& patch) {
    InfoNode node = InfoNode::list();
    if (patch.sequencer.enabled == 0) {
        node.push(InfoNode::text("sequencer attack, decay and steps 1 to 16"));
    }
    node.push(InfoNode::text("sequencer steps 17 to 64 and stepCount"));
    for (int k = 0; k < EnvelopeCount; ++k) {
        if (patch.envelopes[static_cast<std::size_t>(k)].enabled == 0) {
            node.push(InfoNode::text(envelopeName(k)));
        }
    }
    for (int k = 0; k < OscillatorCount; ++k) {
        if (patch.oscillators[static_cast<std::size_t>(k)].enabled == 0) {
            node.push(InfoNode::text(oscillatorName(k)));
        }
    }
    if ((patch.effects & Patch::ResonanceOn) == 0) {
        node.push(InfoNode::text("resonance"));
    }
    if ((patch.effects & Patch::DelayOn) == 0) {
        node.push(InfoNode::text("delay"));
    }
    if ((patch.effects & Patch::FlangerOn) == 0) {
        node.push(InfoNode::text("flanger"));
    }
    return node;
}

} // namespace

InfoNode describePatchFile(const std::string& name, std::span<const std::uint8_t> bytes,
                           const Patch& patch) {
    InfoNode root = InfoNode::object();
    root.add("file", InfoNode::text(name));
    root.add("size", InfoNode::integer(static_cast<std::int64_t>(bytes.size())));
    root.add("leadingByte", InfoNode::integer(bytes[0]));
    root.add("length", InfoNode::integer(patch.length));
    root.add("samples", InfoNode::integer(patch.sampleCount()));
    root.add("rateCode", InfoNode::integer(bytes[4]));
    root.add("rate", InfoNode::single(patch.rate));
    root.add("effects", InfoNode::integer(patch.effects));
    root.add("sequencer", describeSequencer(patch));
    InfoNode& envelopes = root.add("envelopes", InfoNode::object());
    for (int k = 0; k < EnvelopeCount; ++k) {
        envelopes.add(envelopeName(k), describeEnvelope(patch, k));
    }
    InfoNode& oscillators = root.add("oscillators", InfoNode::object());
    for (int k = 0; k < OscillatorCount; ++k) {
        oscillators.add(oscillatorName(k), describeOscillator(patch, k));
    }
    InfoNode& master = root.add("master", InfoNode::object());
    addFields(master, patch, FieldGroup::Master, 0);
    describeEffect(patch, root, "resonance", FieldGroup::Resonance, Patch::ResonanceOn);
    describeEffect(patch, root, "delay", FieldGroup::Delay, Patch::DelayOn);
    describeEffect(patch, root, "flanger", FieldGroup::Flanger, Patch::FlangerOn);
    root.add("unset", describeUnset(patch));
    root.add("trailingBytes",
             InfoNode::integer(static_cast<std::int64_t>(bytes.size() - patchFileSize(patch))));
    return root;
}

} // namespace kilosynth::cli
