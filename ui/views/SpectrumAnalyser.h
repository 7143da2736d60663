#pragma once

#include <memory>
#include <span>
#include <vector>

namespace kilosynth {

// The magnitude spectrum of a stretch of samples: one real FFT (KissFFT) over
// the stretch under a Hann window, zero-padded to a length the FFT computes
// fast. Magnitudes are scaled so that a full-scale sine shows about 1 (0 dB)
// at its frequency. The FFT's plan is kept for the next stretch of the same
// length.
class SpectrumAnalyser {
public:
    SpectrumAnalyser();
    ~SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

    // Analyses `samples`; fewer than two give no bins. Returns magnitudes of
    // the bins 0 to fftSize() / 2, bin k at k * rate / fftSize() Hz.
    std::span<const float> analyse(std::span<const float> samples);

    // The length of the last FFT.
    int fftSize() const { return size; }

private:
    struct Plan;
    void prepare(int length);

    std::unique_ptr<Plan> plan;
    int size = 0;
    std::vector<float> input;
    std::vector<float> window;
    std::vector<float> magnitudes;
};

} // namespace kilosynth
