#pragma once

#include <array>

namespace kilosynth {

class Patch;
struct StageCoefficients;

// The fixed master effects run in place over the MixBuffer: overdrive and wave
// folder, one-pole low-pass, resonance filter, feedback delay, flanger, volume.
// The delay line is held for its largest size, so a render never allocates;
// it is cleared at the start of every delay stage.
class MasterChain {
public:
    static constexpr int MaxDelayLength = 25 * 255 + 1;

    // The stages in their order; a stage whose effect is off leaves the mix.
    enum class Stage { OverdriveAndWrap, LowPass, Resonance, Delay, Flanger, Volume };
    static constexpr int StageCount = 6;

    // Rewrites mix[0..n-1] of the Patch (and mix[0] even when n is 0).
    void run(Patch& patch);
    // One stage of run, over the mix as it stands.
    void runStage(Patch& patch, Stage stage);
    // runStage that keeps what the resonance and the flanger compute from
    // their settings alone in `kept`, or, with `reuse`, takes it from there:
    // only when the stage's settings, sources, length and rate are those of
    // the run that kept it.
    void runStage(Patch& patch, Stage stage, StageCoefficients& kept, bool reuse);

private:
    std::array<float, MaxDelayLength> delayLine{};
};

} // namespace kilosynth
