#pragma once

#include <cstdint>

namespace kilosynth {

class Envelope;

// The nine parameters of an Envelope, in its field order, so a generator can
// write one with designated initialisers. The defaults make a plain contour
// from 0 to full height and straight back: amp 255, everything else 0.
struct EnvelopeShape {
    std::uint8_t delay = 0;
    std::uint8_t attack = 0;
    std::uint8_t hold = 0;
    std::uint8_t decay = 0;
    std::uint8_t sustain = 0;
    std::uint8_t level = 0;
    std::uint8_t release = 0;
    std::uint8_t amp = 255;
    std::uint8_t basePoint = 0;

    void applyTo(Envelope& envelope) const;
};

} // namespace kilosynth
