#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kilosynth {

// The names the atomic writer gives its temporary files beside a target:
// ".NAME.1a2b3c4d.tmp", hidden on Unix, or ".kilosynth-HASH.1a2b3c4d.tmp"
// (HASH: 16 hex digits of the name's FNV-1a hash) where the first would be
// longer than the folder allows. So any name that fits has a temporary name
// that fits, and the temporary files of one target can be told apart from
// every other file.
class TemporaryFileName {
public:
    // `nameMax`: the longest file name the folder takes, in bytes.
    TemporaryFileName(const std::string& targetName, std::size_t nameMax);

    // A temporary name; `random` gives its eight hex digits.
    std::string make(std::uint32_t random) const;

    // Whether `name` is a temporary name of this target (by any run).
    bool isOneOf(const std::string& name) const;

private:
    std::string prefix_; // ".NAME." or ".kilosynth-HASH."
};

} // namespace kilosynth
