#pragma once

#include <cstdint>

namespace kilosynth {

class Envelope;

// The nine parameters of an Envelope, in its field order, so a generator can
// write one with designated initialisers. The defaults make a plain contour
// from 0 to full height and straight back: amp 255, everything else 0.
// Times are in 255ths (delay, hold, sustain) or 256ths (attack, decay,
// release) of the sample; levels in 255ths.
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

    // Jumps to full height, holds for `hold`, falls to 0 within `fall`: the
    // contour of a hit.
    static EnvelopeShape hit(int hold, int fall);

    // Starts at full height and falls in a straight line to `to` within
    // `time`, then stays there: times a frequency, a pitch drop.
    static EnvelopeShape fall(int time, int to);

    // Starts at `from` and rises in a straight line to full height within
    // `time`, then stays there.
    static EnvelopeShape rise(int time, int from);

    void applyTo(Envelope& envelope) const;
};

} // namespace kilosynth
