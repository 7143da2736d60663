#include "storage/TemporaryFileName.h"

#include <algorithm>
#include <cstdio>

namespace kilosynth {

namespace {

constexpr std::size_t RandomDigits = 8;
constexpr const char* Extension = ".tmp";
constexpr std::size_t ExtensionLength = 4;

// 64-bit FNV-1a: stable across runs and builds, so a later run recognises an
// earlier one's names.
std::uint64_t nameHash(const std::string& name) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

bool isLowerHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

TemporaryFileName::TemporaryFileName(const std::string& targetName, std::size_t nameMax) {
    prefix_ = "." + targetName + ".";
    if (prefix_.size() + RandomDigits + ExtensionLength > nameMax) {
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx",
                      static_cast<unsigned long long>(nameHash(targetName)));
        prefix_ = std::string(".kilosynth-") + hash + ".";
    }
}

std::string TemporaryFileName::make(std::uint32_t random) const {
    char digits[RandomDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random));
    return prefix_ + digits + Extension;
}

bool TemporaryFileName::isOneOf(const std::string& name) const {
    if (name.size() != prefix_.size() + RandomDigits + ExtensionLength ||
        !name.starts_with(prefix_) || !name.ends_with(Extension)) {
        return false;
    }
    const auto digits = name.begin() + static_cast<std::ptrdiff_t>(prefix_.size());
    return std::all_of(digits, digits + RandomDigits, isLowerHexDigit);
}

} // namespace kilosynth
