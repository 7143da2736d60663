#pragma once

// The render oracle: digests of what today's render leaves in a Patch, over
// the examples, the presets, the start-up and heavy Patches, thousands of
// random patch files and edit sequences, recorded once in a table
// (render-oracle.txt). A faster render must give every one of them again.

#include "engine/Patch.h"
#include "tests/oracle/RenderDigest.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kilosynth::test {

// How many of each generated case the table holds.
inline constexpr int RandomFileCases = 5000;
inline constexpr int EditSequenceCases = 300;       // from random patch files
inline constexpr int HeavyEditSequenceCases = 20;   // from the heavy Patch
inline constexpr int StartupEditSequenceCases = 40; // from the start-up Patch
// An edit sequence: two renders, then this many times an edit and a render.
inline constexpr int EditsPerSequence = 4;

// One line of the table: the case's name, its digests, and for the cases made
// from a file of examples/ or presets/ the file's bytes, kept with the line
// so that the case stays as it was recorded when that file changes.
struct OracleLine {
    std::string name;
    RenderDigests digests;
    std::vector<std::uint8_t> file;
};

// "NAME SETTINGS SAMPLES MIX GENERATORS [FILE]", the digests and the file in
// lowercase hex.
std::string formatLine(const OracleLine& line);
// Lines that start with '#' and empty lines are comments (nullopt); a line
// that cannot be read throws std::runtime_error naming it.
std::optional<OracleLine> parseLine(std::string_view text);
// The table by case name; throws std::runtime_error when the file cannot be
// read or holds a bad line.
std::map<std::string, OracleLine> readOracleTable(const std::filesystem::path& path);

// Renders the cases. Each starts from a Patch as new (defaults, buffers
// cleared); a file the reader refuses throws std::runtime_error.
class CaseRenderer {
public:
    CaseRenderer();

    // Loads the file and renders once: the examples and the presets.
    RenderDigests file(std::span<const std::uint8_t> bytes);
    // The start-up Patch of the editor, and the heavy benchmark Patch.
    RenderDigests startup();
    RenderDigests heavy();
    // "random/K": random patch file K (randomPatchFile), rendered once.
    RenderDigests randomFile(int k);
    // "edits/K", "heavy-edits/K", "start-up-edits/K": an edit sequence from a
    // random patch file, from the heavy Patch, from the start-up Patch.
    RenderDigests editSequence(int k);
    RenderDigests heavyEditSequence(int k);
    RenderDigests startupEditSequence(int k);

private:
    void load(std::span<const std::uint8_t> bytes);
    RenderDigests renderOnce();
    RenderDigests renderEdits(std::uint64_t seed);

    std::unique_ptr<Patch> patch_;
};

// Every case, in the table's order, rendered: the start-up and heavy Patches,
// the patch files under `examples` and `presets` ("example/kick",
// "preset/kick/deep-boom"), the random files and the edit sequences. What
// the switch that regenerates the table writes.
std::vector<OracleLine> renderEveryCase(const std::filesystem::path& examples,
                                        const std::filesystem::path& presets);

} // namespace kilosynth::test
