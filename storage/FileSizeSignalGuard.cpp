#include "storage/FileSizeSignalGuard.h"

#include <pthread.h>

namespace kilosynth {

namespace {

sigset_t fileSizeSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGXFSZ);
    return set;
}

bool fileSizeSignalPending() {
    sigset_t pending;
    return sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
}

} // namespace

FileSizeSignalGuard::FileSizeSignalGuard() {
    const sigset_t set = fileSizeSignal();
    blocked_ = pthread_sigmask(SIG_BLOCK, &set, &previousMask_) == 0;
    // One that was waiting before is not ours to take.
    wasPending_ = blocked_ && fileSizeSignalPending();
}

FileSizeSignalGuard::~FileSizeSignalGuard() {
    if (!blocked_) {
        return;
    }
    if (!wasPending_ && fileSizeSignalPending()) {
        const sigset_t set = fileSizeSignal();
        int signal = 0;
        sigwait(&set, &signal); // returns at once: the signal is pending
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

} // namespace kilosynth
