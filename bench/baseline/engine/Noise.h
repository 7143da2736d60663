#pragma once

#include <cstdint>

namespace kilosynth {

// The noise generator of a Patch, shared by its Oscillators: a linear
// congruential generator whose draws are bits 16..30 of the state. Every
// enabled Oscillator render resets it, so each Noise oscillator draws the same
// sequence in every render whatever the render order. Each Patch owns one, so
// separate Patches render independently, on any thread.
class Noise {
public:
    void reset() { state = 0; }

    // Advances the state and returns a value from 0 to 32767.
    std::uint32_t draw() {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFFu;
    }

    std::uint32_t current() const { return state; }

private:
    std::uint32_t state = 0;
};

} // namespace kilosynth
