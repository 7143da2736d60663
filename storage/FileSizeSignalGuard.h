#pragma once

#include <csignal>

namespace kilosynth {

// While it lives, a write beyond the largest file size the process may write
// (RLIMIT_FSIZE, `ulimit -f`) fails with EFBIG like any other write error,
// instead of ending the whole program by SIGXFSZ. The signal is blocked for
// the calling thread only, and a SIGXFSZ that a write raised meanwhile is
// taken back before the thread's old signal mask returns.
class FileSizeSignalGuard {
public:
    FileSizeSignalGuard();
    ~FileSizeSignalGuard();
    FileSizeSignalGuard(const FileSizeSignalGuard&) = delete;
    FileSizeSignalGuard& operator=(const FileSizeSignalGuard&) = delete;

private:
    sigset_t previousMask_{};
    bool blocked_ = false;
    bool wasPending_ = false;
};

} // namespace kilosynth
