#pragma once

#include "engine/Patch.h"
#include "tests/support/Sha256.h"

#include <string>

namespace kilosynth::test {

// What the renders of one case leave in a Patch, as digests: the settings each
// render starts from, the 16-bit samples, the mix, and the generators' buffers
// (env1..env8, osc1..osc8, the sequencer's frequency and amplitude curves).
// Each digest runs over every render of the case in turn.
struct RenderDigests {
    std::string settings;   // the first 16 hex digits of a SHA-256: says whether the input changed
    std::string samples;    // SHA-256, 64 hex digits
    std::string mix;        // SHA-256
    std::string generators; // SHA-256
    friend bool operator==(const RenderDigests&, const RenderDigests&) = default;
};

// Collects the digests render by render. Whole buffers count, not only the
// rendered length: what lies beyond it is state that a later, longer render
// reads. Each buffer enters as its length without the trailing elements whose
// bits are all zero, then the bytes of the rest, little-endian: the same
// buffer always gives the same bytes, two different ones never do, and the
// untouched zeros of a short render cost nothing to hash. A NaN counts as NaN,
// whatever its sign and payload (which no standard fixes and no sample shows).
class RenderDigest {
public:
    // Call before each render: the settings the render starts from.
    void addSettings(const Patch& patch);
    // Call after each render.
    void addRender(const Patch& patch);
    // Call once, after the last render.
    RenderDigests finish();

private:
    Sha256 settings_;
    Sha256 samples_;
    Sha256 mix_;
    Sha256 generators_;
};

} // namespace kilosynth::test
