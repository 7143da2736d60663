#include "audio/Preview.h"

#include "audio/AlsaErrorOutput.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kilosynth {

namespace {

// Samples per device callback: about 23 ms at the fixed preview rate, so a
// new edit is heard almost at once.
constexpr Uint16 CallbackSamples = 512;

// Rates a device is opened at; others fall back to the fixed rate.
constexpr double LowestRate = 1000.0;
constexpr double HighestRate = 192000.0;

// Playback positions count 2^-32 of a sample: a step of exactly one sample
// per device frame copies the samples unchanged.
constexpr int FractionBits = 32;
constexpr std::uint64_t OneSample = std::uint64_t{1} << FractionBits;

// What the audio thread plays. Every field but `device`, `deviceRate` and
// `error` is shared with SDL's audio thread and only touched under the
// device lock (the callback always runs with it held).
struct PreviewState {
    SDL_AudioDeviceID device = 0;
    int deviceRate = 0;
    std::vector<std::int16_t> samples; // MaxSamples, allocated once
    int total = 0;                     // samples of the current playback
    std::uint64_t position = 0;        // in 2^-32 samples
    std::uint64_t step = OneSample;    // per device frame
    std::string error;
};

PreviewState state;

int playedSamples(const PreviewState& preview) {
    const auto whole = static_cast<std::int64_t>(preview.position >> FractionBits);
    return static_cast<int>(std::min<std::int64_t>(whole, preview.total));
}

// The sample at `position`, linearly between its two neighbours; the last
// sample holds to the end.
std::int16_t sampleAt(const PreviewState& preview, std::uint64_t position) {
    const auto index = static_cast<std::size_t>(position >> FractionBits);
    const std::int64_t a = preview.samples[index];
    const auto fraction = static_cast<std::uint32_t>(position);
    if (fraction == 0 || index + 1 >= static_cast<std::size_t>(preview.total)) {
        return static_cast<std::int16_t>(a);
    }
    const std::int64_t b = preview.samples[index + 1];
    // 16 bits of the fraction are plenty, and keep the product in range.
    const std::int64_t weight = fraction >> 16;
    return static_cast<std::int16_t>(a + (((b - a) * weight) >> 16));
}

// Hands the device the next samples of the current playback, then silence:
// nothing of an earlier playback can follow the end of this one.
void fillDeviceBuffer(void* userdata, Uint8* stream, int bytes) {
    auto& preview = *static_cast<PreviewState*>(userdata);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(std::int16_t));
    const std::uint64_t end = static_cast<std::uint64_t>(preview.total) << FractionBits;
    int frame = 0;
    if (preview.step == OneSample) {
        // Unchanged samples: a plain copy.
        const int first = playedSamples(preview);
        const int count = std::min(frames, preview.total - first);
        std::memcpy(out, preview.samples.data() + first,
                    static_cast<std::size_t>(count) * sizeof(std::int16_t));
        preview.position += static_cast<std::uint64_t>(count) * OneSample;
        frame = count;
    } else {
        for (; frame < frames && preview.position < end; ++frame) {
            out[frame] = sampleAt(preview, preview.position);
            preview.position += preview.step;
        }
    }
    std::memset(out + frame, 0, static_cast<std::size_t>(frames - frame) * sizeof(std::int16_t));
}

// Gives the audio subsystem back. Audio is our only use of SDL, so once
// nothing else is initialised, SDL's own state is released too.
void releaseAudioSubsystem() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

// Opens the default device at `rate`; on failure keeps SDL's reason.
bool openDevice(int rate) {
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = CallbackSamples;
    wanted.callback = fillDeviceBuffer;
    wanted.userdata = &state;
    // No changes allowed: when the hardware differs, SDL converts for us and
    // the callback keeps getting exactly this format and rate.
    state.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (state.device == 0) {
        state.error = SDL_GetError();
        return false;
    }
    state.deviceRate = rate;
    state.error.clear();
    SDL_PauseAudioDevice(state.device, 0);
    return true;
}

void closeDevice() {
    SDL_CloseAudioDevice(state.device);
    state.device = 0;
    state.deviceRate = 0;
    state.total = 0;
    state.position = 0;
}

// Reopens the device at `rate` for the next playback. Should that rate fail,
// the fixed rate is tried again; without any device the preview is off, with
// SDL's reason.
void switchDeviceRate(int rate) {
    closeDevice();
    if (openDevice(rate) || (rate != FixedPreviewRate && openDevice(FixedPreviewRate))) {
        return;
    }
    releaseAudioSubsystem();
}

// 2^(semitones / 12) in 2^-32 samples per device frame.
std::uint64_t stepFor(int semitones) {
    const int bounded = std::clamp(semitones, -MaxTransposition, MaxTransposition);
    return static_cast<std::uint64_t>(
        std::llround(std::exp2(bounded / 12.0) * static_cast<double>(OneSample)));
}

} // namespace

int playableRate(double rate) {
    if (!(rate >= LowestRate && rate <= HighestRate)) {
        return FixedPreviewRate;
    }
    return static_cast<int>(std::lround(rate));
}

bool initPreview() {
    if (state.device != 0) {
        return true;
    }
    state.error.clear();
    // SDL would otherwise catch SIGINT and SIGTERM and turn them into events
    // that nobody reads here, and the program could no longer be stopped.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    silenceAlsaErrorOutput();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        state.error = SDL_GetError();
        releaseAudioSubsystem();
        return false;
    }
    state.samples.assign(MaxSamples, 0);
    state.total = 0;
    state.position = 0;
    if (!openDevice(FixedPreviewRate)) {
        releaseAudioSubsystem();
        return false;
    }
    return true;
}

bool previewReady() {
    return state.device != 0;
}

const std::string& previewError() {
    return state.error;
}

int previewDeviceRate() {
    return state.deviceRate;
}

void playSample(const Patch& patch, const PreviewPlayback& playback) {
    if (state.device == 0) {
        return;
    }
    const int rate = playableRate(playback.rate);
    if (rate != state.deviceRate) {
        switchDeviceRate(rate);
        if (state.device == 0) {
            return;
        }
    }
    const auto count =
        std::min<std::size_t>(static_cast<std::size_t>(patch.sampleCount()), patch.sample.size());
    SDL_LockAudioDevice(state.device);
    std::copy_n(patch.sample.begin(), count, state.samples.begin());
    state.total = static_cast<int>(count);
    state.position = 0;
    state.step = stepFor(playback.semitones);
    SDL_UnlockAudioDevice(state.device);
}

void stopPreview() {
    if (state.device == 0) {
        return;
    }
    SDL_LockAudioDevice(state.device);
    state.total = 0;
    state.position = 0;
    SDL_UnlockAudioDevice(state.device);
}

PreviewProgress previewProgress() {
    PreviewProgress progress;
    if (state.device == 0) {
        return progress;
    }
    SDL_LockAudioDevice(state.device);
    progress.played = playedSamples(state);
    progress.total = state.total;
    SDL_UnlockAudioDevice(state.device);
    progress.playing = progress.played < progress.total;
    return progress;
}

void shutdownPreview() {
    if (state.device == 0) {
        return;
    }
    closeDevice();
    releaseAudioSubsystem();
}

} // namespace kilosynth
