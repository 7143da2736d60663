#include "ui/services/SdlPreviewPlayer.h"

namespace kilosynth {

SdlPreviewPlayer::~SdlPreviewPlayer() {
    shutdownPreview();
}

bool SdlPreviewPlayer::init() {
    return initPreview();
}

std::string SdlPreviewPlayer::initError() const {
    return previewError();
}

void SdlPreviewPlayer::play(const Patch& patch, const PreviewPlayback& playback) {
    playSample(patch, playback);
}

void SdlPreviewPlayer::stop() {
    stopPreview();
}

PreviewProgress SdlPreviewPlayer::progress() const {
    return previewProgress();
}

} // namespace kilosynth
