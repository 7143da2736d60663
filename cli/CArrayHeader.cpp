#include "cli/CArrayHeader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string_view>

namespace kilosynth::cli {

namespace {

// The keywords of C (up to C23) and C++ (up to C++20), as the header may be
// included from either, and two names every C program already has.
constexpr std::string_view Keywords[] = {
    "alignas",
    "alignof",
    "and",
    "and_eq",
    "asm",
    "auto",
    "bitand",
    "bitor",
    "bool",
    "break",
    "case",
    "catch",
    "char",
    "char16_t",
    "char32_t",
    "char8_t",
    "class",
    "co_await",
    "co_return",
    "co_yield",
    "compl",
    "concept",
    "const",
    "const_cast",
    "consteval",
    "constexpr",
    "constinit",
    "continue",
    "decltype",
    "default",
    "delete",
    "do",
    "double",
    "dynamic_cast",
    "else",
    "enum",
    "explicit",
    "export",
    "extern",
    "false",
    "float",
    "for",
    "friend",
    "goto",
    "if",
    "inline",
    "int",
    "long",
    "mutable",
    "namespace",
    "new",
    "noexcept",
    "not",
    "not_eq",
    "nullptr",
    "operator",
    "or",
    "or_eq",
    "private",
    "protected",
    "public",
    "register",
    "reinterpret_cast",
    "requires",
    "restrict",
    "return",
    "short",
    "signed",
    "sizeof",
    "static",
    "static_assert",
    "static_cast",
    "struct",
    "switch",
    "template",
    "this",
    "thread_local",
    "throw",
    "true",
    "try",
    "typedef",
    "typeid",
    "typename",
    "typeof",
    "typeof_unqual",
    "union",
    "unsigned",
    "using",
    "virtual",
    "void",
    "volatile",
    "wchar_t",
    "while",
    "xor",
    "xor_eq",
    "main",
    "errno",
};

bool isIdentifierCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A file name as the text of a one-line comment: nothing that could end it.
std::string commentText(const std::string& text) {
    std::string safe = text;
    std::replace_if(
        safe.begin(), safe.end(),
        [](char c) { return c == '*' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
    return safe;
}

} // namespace

bool isArrayName(const std::string& name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9') || name[0] == '_') {
        return false; // a leading '_' may be reserved to the implementation
    }
    if (!std::all_of(name.begin(), name.end(), isIdentifierCharacter)) {
        return false;
    }
    return std::find(std::begin(Keywords), std::end(Keywords), name) == std::end(Keywords);
}

std::string arrayNameForFile(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !isIdentifierCharacter(c); }, '_');
    return isArrayName(name) ? name : "patch_" + name;
}

std::string cArrayHeader(const std::vector<CArray>& arrays) {
    std::string text = "/* Kilosynth patch files for an intro, written by kilosynth-cli export-c.\n"
                       " * Load one with ks_load(&synth, NAME, sizeof NAME) (kilosynth.h). */\n";
    for (const CArray& array : arrays) {
        text += "\n/* " + commentText(array.source) + " */\n";
        text += "static const unsigned char " + array.name + "[] = {";
        for (std::size_t k = 0; k < array.bytes.size(); ++k) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", unsigned{array.bytes[k]});
            text += k % 12 == 0 ? "\n    " : " ";
            text += byte;
            text += ",";
        }
        text += "\n}; /* " + std::to_string(array.bytes.size()) + " bytes */\n";
    }
    return text;
}

} // namespace kilosynth::cli
