#pragma once

// Contract for the audio preview. Implemented in audio/Preview.cpp on SDL2.

#include "engine/Patch.h"

#include <string>

namespace kilosynth {

// The rate the preview has always played at, whatever the Patch's rate: a
// 44100 Hz Patch sounds an octave lower and twice as long here as in its WAV
// export. It stays the default; playing at the Patch's own rate is a choice.
inline constexpr int FixedPreviewRate = 22050;

// The semitones a playback can be transposed by, either way.
inline constexpr int MaxTransposition = 48;

// How one playback sounds: the device plays `rate` samples per second, and
// the sample is resampled by 2^(semitones / 12) on the way (a tracker's
// transposition: higher and shorter, or lower and longer). With 0 semitones
// the samples reach the device unchanged.
struct PreviewPlayback {
    int rate = FixedPreviewRate;
    int semitones = 0;
};

// The device rate for a Patch's `rate`: rounded to whole samples per second
// (5512.5 plays at 5513); FixedPreviewRate for a rate outside 1000 to 192000
// or not a number.
int playableRate(double rate);

// Opens the default output device for 16-bit signed mono at 22050 samples
// per second. Never blocks or crashes without a device: returns false and
// keeps SDL's reason for previewError().
bool initPreview();

// True after a successful initPreview() (until shutdownPreview()).
bool previewReady();

// Why initPreview() failed; empty when it succeeded or was not called.
const std::string& previewError();

// Plays the Patch's first length * 1024 samples once, from the start, as
// `playback` says. Stops whatever was playing first; copies the samples, so
// later renders cannot change what is heard. A playback at another rate than
// the device's reopens the device at playableRate(playback.rate).
// Returns at once. Does nothing when the preview is not ready.
void playSample(const Patch& patch, const PreviewPlayback& playback = {});

// The rate the device plays at now; 0 when the preview is not ready.
int previewDeviceRate();

// Stops playback at once.
void stopPreview();

// How far the current playback has got, in samples of the Patch (a
// transposed playback goes through them faster or slower).
struct PreviewProgress {
    int played = 0; // samples delivered to the device so far
    int total = 0;  // samples of the current playback
    bool playing = false;
};
PreviewProgress previewProgress();

// Closes the device and the SDL audio subsystem (at exit, and in tests).
void shutdownPreview();

} // namespace kilosynth
