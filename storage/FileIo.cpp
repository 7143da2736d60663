#include "storage/FileIo.h"

#include "storage/AtomicWrite.h"
#include "storage/FileDescriptor.h"
#include "storage/FileType.h"
#include "storage/PatchFile.h"
#include "storage/WavFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kilosynth {

namespace {

FileResult cannotOpen(const std::string& what) {
    return {FileResult::Status::CannotOpen, what};
}

std::string lastErrorMessage() {
    return std::error_code(errno != 0 ? errno : EIO, std::generic_category()).message();
}

// Reads up to `limit` bytes, fewer only at the end of the file.
ssize_t readUpTo(int fd, std::uint8_t* data, std::size_t limit) {
    std::size_t count = 0;
    while (count < limit) {
        const ssize_t got = ::read(fd, data + count, limit - count);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        count += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(count);
}

} // namespace

FileResult readPatchFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    // Only a regular file is opened. A FIFO or a device could keep the
    // program waiting for ever; it is refused before it is opened, and, should
    // one take the file's place in between, at once after (the descriptor
    // never blocks).
    struct stat st {};
    errno = 0;
    if (stat(path.c_str(), &st) != 0) {
        return cannotOpen("cannot open the file: " + lastErrorMessage());
    }
    if (const auto reason = notARegularFile(st.st_mode)) {
        return cannotOpen(*reason);
    }
    errno = 0;
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen()) {
        return cannotOpen("cannot open the file: " + lastErrorMessage());
    }
    if (fstat(file.get(), &st) != 0) {
        return cannotOpen("cannot open the file: " + lastErrorMessage());
    }
    if (const auto reason = notARegularFile(st.st_mode)) {
        return cannotOpen(*reason);
    }

    // One byte more than the limit tells a file that is too large without
    // reading it whole (and works for files whose size is not known ahead).
    std::vector<std::uint8_t> data(MaxPatchFileBytes + 1);
    errno = 0;
    const ssize_t count = readUpTo(file.get(), data.data(), data.size());
    if (count < 0) {
        return cannotOpen("cannot read the file: " + lastErrorMessage());
    }
    if (static_cast<std::size_t>(count) > MaxPatchFileBytes) {
        return cannotOpen("the file is larger than 64 KiB; a patch file is at most 184 bytes");
    }
    data.resize(static_cast<std::size_t>(count));
    bytes = std::move(data);
    return {};
}

FileResult loadPatchFile(const std::filesystem::path& path, Patch& patch) {
    std::vector<std::uint8_t> bytes;
    if (FileResult result = readPatchFileBytes(path, bytes); !result.ok()) {
        return result;
    }
    const ReadResult result = readPatch(patch, bytes);
    if (!result) {
        return {FileResult::Status::Refused, result.error};
    }
    return {};
}

FileResult savePatchFile(const std::filesystem::path& path, const Patch& patch) {
    return writeFileAtomically(path, encodePatch(patch));
}

FileResult exportWav(const std::filesystem::path& path, const Patch& patch) {
    return writeFileAtomically(path, encodeWav(patch));
}

FileResult exportFloatWav(const std::filesystem::path& path, const Patch& patch) {
    return writeFileAtomically(path, encodeFloatWav(patch));
}

} // namespace kilosynth
