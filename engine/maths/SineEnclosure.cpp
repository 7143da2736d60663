#include "engine/maths/CompactBuild.h"
#include "engine/maths/Maths.h"
#include "engine/maths/SineEstimate.h"

// Bounds on correctly rounded sines for callers whose result is a monotone
// function of the sine: where that result comes out the same at both bounds,
// it is the result of the sine itself, and the correctly rounded sine is
// needed only for the rare rest.

namespace kilosynth::maths {

SineEnclosure sinEnclosure(double x) {
    const double ax = __builtin_fabs(x);
    if (!detail::CompactBuild && detail::hasEstimate(ax)) {
        const detail::Quadrant q = detail::nearestQuadrant(ax);
        const double m = detail::estimateMagnitude(ax, q);
        const double y = detail::negativeResult(x, q.k, detail::Trig::Sine) ? -m : m;
        // The estimate's error (2^-40.8 relative, 2^-66 absolute) plus the
        // correctly rounded sine's half unit, with room to spare for the
        // rounding of y -+ e.
        const double e = __builtin_fabs(y) * 0x1p-39 + 0x1p-64;
        return {y - e, y + e};
    }
    const double s = sin(x);
    return {s, s};
}

// Around the first angle a0 = start * step, an angle a0 + d (d exact by
// Sterbenz's lemma, both being multiples of step within a factor 2, or
// a0 = 0) has sin a0 + d cos a0 - d^2/2 sin a0 - d^3/6 cos a0 within d^4/24
// of its sine; the correctly rounded anchors and the evaluation's roundings
// (fused or not) add below 2^-49. Where the angles span too much for that
// to be close, each takes sinEnclosure.
void sinSweepEnclosures(int start, int count, float step, SineEnclosure* out) {
    const double a0 = start * double{step};
    const double span = (start + count - 1) * double{step} - a0;
    if (!detail::CompactBuild && span < 0x1p-4) {
        const double s0 = sin(a0);
        const double c0 = cos(a0);
        const double halfS0 = -0.5 * s0;
        const double sixthC0 = -(c0 / 6.0);
        const double span2 = span * span;
        const double bound = span2 * span2 * 0.0417 + 0x1p-48;
        for (int k = 0; k < count; ++k) {
            const double d = (start + k) * double{step} - a0;
            const double y = s0 + d * (c0 + d * (halfS0 + d * sixthC0));
            out[k] = {y - bound, y + bound};
        }
        return;
    }
    for (int k = 0; k < count; ++k) {
        out[k] = sinEnclosure((start + k) * double{step});
    }
}

} // namespace kilosynth::maths
