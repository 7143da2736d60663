// The C API of player/kilosynth.h over the engine.

#include "engine/Patch.h"
#include "player/PatchLoader.h"
#include "player/kilosynth.h"

#include <new>

namespace {

using kilosynth::Patch;

// The Patch lives in the caller's ks_synth; `loaded_` says whether one was
// ever constructed there (zeroed storage holds none).
static_assert(sizeof(Patch) <= KS_SYNTH_SIZE, "KS_SYNTH_SIZE must hold the Patch");
static_assert(KS_SYNTH_SIZE - sizeof(Patch) < 1024, "KS_SYNTH_SIZE wastes space");
static_assert(alignof(Patch) <= alignof(ks_synth), "ks_synth must align the Patch");

Patch* patchIn(ks_synth* synth) {
    return std::launder(reinterpret_cast<Patch*>(synth->state_.bytes));
}

const Patch* loadedPatch(const ks_synth* synth) {
    if (synth == nullptr || synth->loaded_ == 0) {
        return nullptr;
    }
    return std::launder(reinterpret_cast<const Patch*>(synth->state_.bytes));
}

} // namespace

extern "C" {

int ks_load(ks_synth* synth, const void* data, size_t size) {
    if (synth == nullptr || (data == nullptr && size > 0)) {
        return KS_ERROR_ARGUMENT;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (const int result = kilosynth::player::checkPatchFile(bytes, size); result != KS_OK) {
        return result;
    }
    // A new Patch every time, so the samples depend on the file alone. The
    // Patch holds nothing to release, so the old one needs no destruction.
    Patch* patch = ::new (static_cast<void*>(synth->state_.bytes)) Patch();
    synth->loaded_ = 1;
    kilosynth::player::applyPatchFile(*patch, bytes);
    return KS_OK;
}

int ks_render(ks_synth* synth) {
    if (synth == nullptr) {
        return KS_ERROR_ARGUMENT;
    }
    if (synth->loaded_ == 0) {
        return KS_ERROR_NO_PATCH;
    }
    patchIn(synth)->render();
    return KS_OK;
}

const int16_t* ks_samples(const ks_synth* synth) {
    const Patch* patch = loadedPatch(synth);
    return patch != nullptr ? patch->sample.data() : nullptr;
}

const float* ks_mix(const ks_synth* synth) {
    const Patch* patch = loadedPatch(synth);
    return patch != nullptr ? patch->mix.data() : nullptr;
}

int ks_sample_count(const ks_synth* synth) {
    const Patch* patch = loadedPatch(synth);
    return patch != nullptr ? patch->sampleCount() : 0;
}

float ks_rate(const ks_synth* synth) {
    const Patch* patch = loadedPatch(synth);
    return patch != nullptr ? patch->rate : 0.0f;
}

} // extern "C"
