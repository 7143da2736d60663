#pragma once

#include "storage/FileDescriptor.h"
#include "storage/TemporaryFileName.h"

#include <filesystem>

namespace kilosynth {

// The atomic writer's temporary file, once created: removed again when the
// write does not get as far as the rename. While the write goes on the file
// is locked (flock, on a descriptor of its own), which tells a later writer
// of the same target that it is in use: only files that nobody holds, the
// leftovers of killed runs, are cleared away.
class TemporaryFile {
public:
    enum class Claim {
        Held,     // ours (locked, or on a file system without locks)
        Vanished, // another writer's clean-up took it first: try another name
    };

    TemporaryFile() = default;
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Takes charge of the file just created at `path`.
    Claim claim(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }

    // The file was renamed into place: nothing is removed, the lock goes.
    void keep();

private:
    std::filesystem::path path_;
    FileDescriptor lock_;
};

// Removes the temporary files of earlier runs for the target that `names`
// belongs to: regular files of this user in `folder` that no writer holds.
void removeLeftoverTemporaryFiles(const std::filesystem::path& folder,
                                  const TemporaryFileName& names);

} // namespace kilosynth
