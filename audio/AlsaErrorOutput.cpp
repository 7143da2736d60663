#include "audio/AlsaErrorOutput.h"

#include <dlfcn.h>

namespace kilosynth {

namespace {

// snd_lib_error_handler_t: file, line, function, error number, printf format.
extern "C" {
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}

bool installQuietHandler() {
    // Kept open for good: SDL opens the same library, and the handler is a
    // setting of that one loaded copy.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        return false;
    }
    const auto setHandler =
        reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    return setHandler != nullptr && setHandler(ignoreAlsaError) == 0;
}

} // namespace

void silenceAlsaErrorOutput() {
    [[maybe_unused]] static const bool silenced = installQuietHandler();
}

} // namespace kilosynth
