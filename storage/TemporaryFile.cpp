#include "storage/TemporaryFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <vector>

namespace kilosynth {

namespace {

int openWithoutFollowing(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the file at `path` if it is a regular file of this user that no
// writer holds locked: its writer was killed, or it would hold the lock.
void removeIfUnheld(const std::filesystem::path& path) {
    const FileDescriptor file(openWithoutFollowing(path));
    struct stat opened {};
    if (!file.isOpen() || fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_uid != geteuid() || flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    // Still the file that was checked, not one that took its name meanwhile.
    struct stat named {};
    if (lstat(path.c_str(), &named) == 0 && sameFile(named, opened)) {
        ::unlink(path.c_str());
    }
}

} // namespace

TemporaryFile::~TemporaryFile() {
    if (!path_.empty()) {
        ::unlink(path_.c_str());
    }
}

TemporaryFile::Claim TemporaryFile::claim(const std::filesystem::path& path) {
    path_.clear();
    lock_.reset();
    FileDescriptor file(openWithoutFollowing(path));
    if (!file.isOpen()) {
        if (errno == ENOENT) {
            return Claim::Vanished;
        }
        // Unreadable (a umask of 0777, say): it cannot be locked, but then no
        // clean-up can open it either. It is still ours to remove.
        path_ = path;
        return Claim::Held;
    }
    if (flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return Claim::Vanished; // a clean-up holds it and removes it
    }
    // Locked, or locks are not supported here (then nothing is ever removed
    // as a leftover either). Make sure the name still leads to our file.
    struct stat opened {};
    struct stat named {};
    if (fstat(file.get(), &opened) != 0 || lstat(path.c_str(), &named) != 0 ||
        !sameFile(opened, named)) {
        return Claim::Vanished;
    }
    path_ = path;
    lock_ = std::move(file);
    return Claim::Held;
}

void TemporaryFile::keep() {
    path_.clear();
    lock_.reset();
}

void removeLeftoverTemporaryFiles(const std::filesystem::path& folder,
                                  const TemporaryFileName& names) {
    std::error_code error;
    std::filesystem::directory_iterator entries(
        folder, std::filesystem::directory_options::skip_permission_denied, error);
    std::vector<std::filesystem::path> leftovers;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (names.isOneOf(entries->path().filename().string())) {
            leftovers.push_back(entries->path());
        }
    }
    for (const auto& path : leftovers) {
        removeIfUnheld(path);
    }
}

} // namespace kilosynth
