#include "generators/EnvelopeShape.h"

#include "engine/Envelope.h"

namespace kilosynth {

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
