#pragma once

#include "tests/support/Files.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace kilosynth::test {

// Everything in a folder and its subfolders, one sorted line per entry, so a
// test compares what is left on disk in one go:
//   "out.wav = text"        a regular file and its content
//   "link.wav -> real.wav"  a symbolic link and where it points
//   "pipe: FIFO", "null: device 1,3", "sock: socket", "sub/"
inline std::vector<std::string> diskState(const std::filesystem::path& folder) {
    std::vector<std::string> lines;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        struct stat st {};
        lstat(entry.path().c_str(), &st);
        if (S_ISREG(st.st_mode)) {
            const auto bytes = readBytes(entry.path());
            lines.push_back(name + " = " + std::string(bytes.begin(), bytes.end()));
        } else if (S_ISLNK(st.st_mode)) {
            lines.push_back(name + " -> " + std::filesystem::read_symlink(entry.path()).string());
        } else if (S_ISDIR(st.st_mode)) {
            lines.push_back(name + "/");
        } else if (S_ISFIFO(st.st_mode)) {
            lines.push_back(name + ": FIFO");
        } else if (S_ISCHR(st.st_mode)) {
            lines.push_back(name + ": device " + std::to_string(major(st.st_rdev)) + "," +
                            std::to_string(minor(st.st_rdev)));
        } else if (S_ISSOCK(st.st_mode)) {
            lines.push_back(name + ": socket");
        } else {
            lines.push_back(name + ": other");
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace kilosynth::test
