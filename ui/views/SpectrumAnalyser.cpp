#include "ui/views/SpectrumAnalyser.h"

#include <cmath>
#include <kiss_fftr.h>
#include <numbers>

namespace kilosynth {

struct SpectrumAnalyser::Plan {
    explicit Plan(int length) : config(kiss_fftr_alloc(length, 0, nullptr, nullptr)) {}
    ~Plan() { kiss_fftr_free(config); }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    kiss_fftr_cfg config;
    std::vector<kiss_fft_cpx> bins;
};

SpectrumAnalyser::SpectrumAnalyser() = default;
SpectrumAnalyser::~SpectrumAnalyser() = default;

void SpectrumAnalyser::prepare(int length) {
    const int fftLength = kiss_fftr_next_fast_size_real(length);
    if (fftLength != size) {
        plan = std::make_unique<Plan>(fftLength);
        plan->bins.resize(static_cast<std::size_t>(fftLength / 2 + 1));
        size = fftLength;
        input.assign(static_cast<std::size_t>(fftLength), 0.0f);
        magnitudes.resize(plan->bins.size());
    }
    if (window.size() != static_cast<std::size_t>(length)) {
        window.resize(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            const double phase = 2.0 * std::numbers::pi * i / (length - 1);
            window[static_cast<std::size_t>(i)] = static_cast<float>(0.5 - 0.5 * std::cos(phase));
        }
    }
}

std::span<const float> SpectrumAnalyser::analyse(std::span<const float> samples) {
    const auto length = static_cast<int>(samples.size());
    if (length < 2) {
        return {};
    }
    prepare(length);
    double windowSum = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A sample that is not a number counts as silence here.
        const float value = std::isfinite(samples[i]) ? samples[i] : 0.0f;
        input[i] = value * window[i];
        windowSum += window[i];
    }
    std::fill(input.begin() + length, input.end(), 0.0f);
    kiss_fftr(plan->config, input.data(), plan->bins.data());
    // A sine of amplitude A peaks at A * windowSum / 2.
    const double scale = windowSum > 0.0 ? 2.0 / windowSum : 0.0;
    for (std::size_t k = 0; k < plan->bins.size(); ++k) {
        const kiss_fft_cpx bin = plan->bins[k];
        magnitudes[k] = static_cast<float>(std::hypot(bin.r, bin.i) * scale);
    }
    return magnitudes;
}

} // namespace kilosynth
