#include "generators/EnvelopeShape.h"

#include "engine/Envelope.h"
#include "generators/ByteValue.h"

namespace kilosynth {

EnvelopeShape EnvelopeShape::hit(int hold, int fall) {
    return {.hold = clampToByte(hold), .decay = clampToByte(fall)};
}

EnvelopeShape EnvelopeShape::fall(int time, int to) {
    // The resting value is the end level too, so nothing rises again after.
    return {.decay = clampToByte(time),
            .sustain = 255,
            .level = clampToByte(to),
            .basePoint = clampToByte(to)};
}

EnvelopeShape EnvelopeShape::rise(int time, int from) {
    return {.attack = clampToByte(time), .hold = 255, .basePoint = clampToByte(from)};
}

void EnvelopeShape::applyTo(Envelope& envelope) const {
    envelope.delay = delay;
    envelope.attack = attack;
    envelope.hold = hold;
    envelope.decay = decay;
    envelope.sustain = sustain;
    envelope.level = level;
    envelope.release = release;
    envelope.amp = amp;
    envelope.basePoint = basePoint;
}

} // namespace kilosynth
