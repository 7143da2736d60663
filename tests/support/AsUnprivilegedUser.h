#pragma once

#include "storage/FileIo.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kilosynth::test {

// The user and group "nobody", whom permission bits stop.
inline constexpr uid_t NobodyId = 65534;

// Runs `write` the way an ordinary user would: when this process is root
// (tests often run as root, and permission bits do not stop root), in a
// child process that has become nobody; otherwise right here. Nothing when
// root cannot become nobody.
inline std::optional<FileResult> asUnprivilegedUser(const std::function<FileResult()>& write) {
    if (geteuid() != 0) {
        return write();
    }
    int channel[2];
    if (pipe(channel) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(channel[0]);
        // The status as one digit, then the message; nothing if the change failed.
        std::string report;
        if (setgid(NobodyId) == 0 && setuid(NobodyId) == 0) {
            const FileResult result = write();
            report = std::to_string(static_cast<int>(result.status)) + result.error;
        }
        [[maybe_unused]] const auto written = ::write(channel[1], report.data(), report.size());
        _exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    waitpid(child, nullptr, 0);
    if (report.empty()) {
        return std::nullopt;
    }
    return FileResult{static_cast<FileResult::Status>(report[0] - '0'), report.substr(1)};
}

} // namespace kilosynth::test
