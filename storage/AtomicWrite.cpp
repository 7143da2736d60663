#include "storage/AtomicWrite.h"

#include "storage/FileDescriptor.h"
#include "storage/FileSizeSignalGuard.h"
#include "storage/FileType.h"
#include "storage/TemporaryFile.h"
#include "storage/TemporaryFileName.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kilosynth {

namespace {

namespace fs = std::filesystem;

FileResult writeFailed(std::string what) {
    return {FileResult::Status::WriteFailed, std::move(what)};
}

FileResult writeFailed(const std::string& what, std::error_code error) {
    return writeFailed(what + ": " + error.message());
}

std::error_code lastError() {
    // Some failures leave errno at 0; still report a failure.
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

// Where the new file goes, and what it replaces.
struct Target {
    fs::path path;                       // a symbolic link resolved to the file it names
    fs::path folder;                     // the folder holding `path`
    std::optional<struct stat> existing; // the file replaced; none for a new file
};

// Whether the file at `path` may be replaced by a new one: only a regular
// file that the user may write, as `cp` and shell redirection decide, and not
// one without any write permission even for root (editors leave a read-only
// file alone unless told otherwise). A file with several hard links is kept
// too: a new file would take this name away from the others, which would go
// on showing the old content. Nothing there yet is fine: a missing or
// unusable folder then shows when the temporary file is created.
FileResult checkReplaceable(const fs::path& path, std::optional<struct stat>& existing) {
    existing.reset();
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        if (errno == ENAMETOOLONG) {
            return writeFailed("cannot create the file", lastError());
        }
        return {};
    }
    if (const auto reason = notARegularFile(st.st_mode)) {
        return writeFailed(*reason);
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return writeFailed("the file is read-only");
    }
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return writeFailed("cannot replace the file", lastError());
    }
    if (st.st_nlink > 1) {
        return writeFailed("the file has " + std::to_string(st.st_nlink) +
                           " hard links; the other names would keep the old content");
    }
    existing = st;
    return {};
}

// Follows a symbolic link to the file it names, as editors do, so that the
// link stays and the file it names gets the new content.
FileResult resolveTarget(const fs::path& requested, Target& target) {
    fs::path path = requested;
    struct stat st {};
    if (lstat(requested.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (stat(requested.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                return writeFailed("it is a symbolic link to a missing file");
            }
            return writeFailed("cannot follow the symbolic link", lastError());
        }
        std::error_code error;
        path = fs::canonical(requested, error);
        if (error) {
            return writeFailed("cannot follow the symbolic link", error);
        }
    }
    target.path = path;
    target.folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    return checkReplaceable(path, target.existing);
}

std::size_t longestNameIn(const fs::path& folder) {
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

std::uint32_t randomNumber() {
    static thread_local std::mt19937 generator{std::random_device{}()};
    return static_cast<std::uint32_t>(generator());
}

constexpr mode_t PermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

// Gives the new file, while it is still empty, the owner (where permitted)
// and the permissions of the file it replaces, so that the new content is
// never open to anyone the old file was closed to. A group that cannot be
// kept takes its permission bits with it; set-id bits are never carried over.
FileResult takeOverOwnerAndMode(const fs::path& path, const struct stat& old) {
    if (lchown(path.c_str(), old.st_uid, old.st_gid) != 0) {
        // Not permitted (not root): the group may still be one of ours.
        [[maybe_unused]] const int ignored =
            lchown(path.c_str(), static_cast<uid_t>(-1), old.st_gid);
    }
    struct stat now {};
    if (lstat(path.c_str(), &now) != 0) {
        return writeFailed("cannot set the new file's permissions", lastError());
    }
    mode_t mode = old.st_mode & PermissionBits;
    if (now.st_gid != old.st_gid) {
        mode &= ~S_IRWXG;
    }
    std::error_code error;
    if (chmod(path.c_str(), mode) != 0) {
        error = lastError();
    }
    // Whatever the file system made of it, the result must be no wider.
    if (lstat(path.c_str(), &now) != 0 || (now.st_mode & PermissionBits & ~mode) != 0) {
        return writeFailed("cannot set the new file's permissions",
                           error ? error
                                 : std::make_error_code(std::errc::operation_not_permitted));
    }
    return {};
}

// Makes the rename itself durable. Best effort: the new file is complete and
// in place by now, and some file systems cannot sync a folder at all.
void syncFolder(const fs::path& folder) {
    const FileDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.isOpen()) {
        fsync(handle.get());
    }
}

} // namespace

FileResult writeFileAtomically(const fs::path& requested, std::span<const std::uint8_t> bytes,
                               const OutputFileFactory& create) {
    if (!requested.has_filename()) {
        return writeFailed("the path names a folder, not a file");
    }
    // A write beyond `ulimit -f` is a write error like any other.
    const FileSizeSignalGuard fileSizeSignal;

    Target target;
    if (FileResult result = resolveTarget(requested, target); !result.ok()) {
        return result;
    }
    const TemporaryFileName names(target.path.filename().string(), longestNameIn(target.folder));
    removeLeftoverTemporaryFiles(target.folder, names);

    // A name that is taken already is simply tried again with other digits.
    std::unique_ptr<OutputFile> file;
    TemporaryFile temporary;
    std::error_code error;
    constexpr int Attempts = 16;
    for (int attempt = 0; attempt < Attempts && file == nullptr; ++attempt) {
        const fs::path path = target.folder / names.make(randomNumber());
        file = create(path, error);
        if (file == nullptr) {
            if (error != std::errc::file_exists) {
                break;
            }
        } else if (temporary.claim(path) == TemporaryFile::Claim::Vanished) {
            file->close();
            file.reset();
            error = std::make_error_code(std::errc::file_exists);
        }
    }
    if (file == nullptr) {
        return writeFailed("cannot create the file", error);
    }
    if (target.existing) {
        if (FileResult result = takeOverOwnerAndMode(temporary.path(), *target.existing);
            !result.ok()) {
            file->close();
            return result;
        }
    }

    if ((error = file->write(bytes))) {
        file->close();
        return writeFailed("cannot write the file", error);
    }
    if ((error = file->sync())) {
        file->close();
        return writeFailed("cannot flush the file to disk", error);
    }
    if ((error = file->close())) {
        return writeFailed("cannot close the file", error);
    }

    // Whatever took the target's place meanwhile passes the same checks.
    std::optional<struct stat> replaced;
    if (FileResult result = checkReplaceable(target.path, replaced); !result.ok()) {
        return result;
    }
    if (std::rename(temporary.path().c_str(), target.path.c_str()) != 0) {
        return writeFailed("cannot put the finished file in place", lastError());
    }
    temporary.keep();
    syncFolder(target.folder);
    return {};
}

} // namespace kilosynth
