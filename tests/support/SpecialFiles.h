#pragma once

#include "storage/FileDescriptor.h"

#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

namespace kilosynth::test {

// Files that are not regular files, made in a test's folder. Each returns
// the path it made, or an empty path when this system does not allow it.

inline std::filesystem::path makeFifo(const std::filesystem::path& path) {
    return mkfifo(path.c_str(), 0644) == 0 ? path : std::filesystem::path();
}

// A socket bound to `path` (whose file stays when the socket is closed).
inline std::filesystem::path makeSocket(const std::filesystem::path& path) {
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (!socket.isOpen() || path.native().size() >= sizeof address.sun_path) {
        return {};
    }
    path.native().copy(address.sun_path, sizeof address.sun_path - 1);
    if (bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return {};
    }
    return path;
}

// A character device node like /dev/null (major 1, minor 3); making one needs
// root.
inline std::filesystem::path makeDeviceNode(const std::filesystem::path& path) {
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? path : std::filesystem::path();
}

} // namespace kilosynth::test
