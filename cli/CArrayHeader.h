#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kilosynth::cli {

// One patch file as a C array for embedding in an intro.
struct CArray {
    std::string name;   // a C identifier
    std::string source; // the file it came from, named in a comment
    std::vector<std::uint8_t> bytes;
};

// True for a name a C or C++ program can use for its own array: letters,
// digits and '_', not starting with a digit, not reserved, not a keyword.
bool isArrayName(const std::string& name);

// The array name for a file: its name without the extension, each character
// a C identifier cannot hold replaced by '_', with "patch_" in front when
// that is still no usable name ("808.trq" gives patch_808).
std::string arrayNameForFile(const std::string& path);

// C99 source text declaring each array as
//     static const unsigned char NAME[] = {...}; /* N bytes */
std::string cArrayHeader(const std::vector<CArray>& arrays);

} // namespace kilosynth::cli
