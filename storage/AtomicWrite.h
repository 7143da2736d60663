#pragma once

#include "storage/FileIo.h"
#include "storage/OutputFile.h"
#include "storage/StdioOutputFile.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace kilosynth {

// Writes `bytes` to `target` through a temporary file in the target's folder,
// renamed over the target only once every byte is written, flushed and
// synced; the folder is synced after the rename. On any failure the
// temporary file is removed and an existing target keeps its old content;
// the result says what went wrong (status WriteFailed).
//
// Only a regular file is ever replaced: a symbolic link is followed to the
// file it names; a folder, device, FIFO or socket, a dangling link, a file
// the user may not write, one without any write permission (even for root)
// and one with several hard links are refused and left as they are. A
// replaced file's permissions (and owner, where permitted) carry over to the
// new one before any byte is written. Temporary files that killed runs left
// for the same target are removed first. A write beyond the process's file
// size limit fails like any other instead of raising SIGXFSZ.
//
// `create` makes the temporary file; tests pass one that fails on purpose.
FileResult writeFileAtomically(const std::filesystem::path& target,
                               std::span<const std::uint8_t> bytes,
                               const OutputFileFactory& create = StdioOutputFile::create);

} // namespace kilosynth
