#pragma once

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace kilosynth::test {

// Keeps a test from hanging on a FIFO. While it lives, a thread keeps trying
// to open the FIFO's writing end without blocking, which succeeds only while
// someone has the reading end open or waits to open it, and closes it at
// once. So a reader that should have refused the FIFO but blocked on it
// reads an empty file instead, and the test fails on what it got rather than
// waiting for ever.
class FifoUnblocker {
public:
    explicit FifoUnblocker(std::filesystem::path fifo)
        : fifo_(std::move(fifo)), thread_([this] { run(); }) {}
    ~FifoUnblocker() {
        stop_ = true;
        thread_.join();
    }
    FifoUnblocker(const FifoUnblocker&) = delete;
    FifoUnblocker& operator=(const FifoUnblocker&) = delete;

private:
    void run() {
        while (!stop_) {
            const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::filesystem::path fifo_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace kilosynth::test
