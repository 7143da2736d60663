#include "tests/oracle/RenderOracle.h"

#include "editor/StartupPatch.h"
#include "storage/PatchFile.h"
#include "tests/oracle/FieldEdit.h"
#include "tests/support/Files.h"
#include "tests/support/PatchFixtures.h"
#include "tests/support/RandomPatchFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kilosynth::test {

namespace {

namespace fs = std::filesystem;

// Where the seeds of the edit sequences start: the starting files of "edits/K"
// are random patch files of their own, and each kind of sequence draws its
// edits from a stream of its own.
constexpr std::uint64_t EditFileSeeds = 1'000'000;
constexpr std::uint64_t EditStreams = std::uint64_t{1} << 32;
constexpr std::uint64_t HeavyEditStreams = std::uint64_t{2} << 32;
constexpr std::uint64_t StartupEditStreams = std::uint64_t{3} << 32;

std::string hexOf(std::span<const std::uint8_t> bytes) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += Hex[byte >> 4];
        text += Hex[byte & 0xF];
    }
    return text;
}

bool isHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::vector<std::uint8_t> bytesOfHex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

std::vector<fs::path> patchFilesUnder(const fs::path& folder, bool recursive) {
    std::vector<fs::path> files;
    const auto collect = [&](const fs::directory_entry& entry) {
        if (entry.is_regular_file() && entry.path().extension() == ".trq") {
            files.push_back(entry.path());
        }
    };
    if (recursive) {
        std::for_each(fs::recursive_directory_iterator(folder), fs::recursive_directory_iterator(),
                      collect);
    } else {
        std::for_each(fs::directory_iterator(folder), fs::directory_iterator(), collect);
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::string formatLine(const OracleLine& line) {
    const RenderDigests& d = line.digests;
    std::string text =
        line.name + ' ' + d.settings + ' ' + d.samples + ' ' + d.mix + ' ' + d.generators;
    if (!line.file.empty()) {
        text += ' ' + hexOf(line.file);
    }
    return text;
}

std::optional<OracleLine> parseLine(std::string_view text) {
    if (text.empty() || text.front() == '#') {
        return std::nullopt;
    }
    std::istringstream in{std::string(text)};
    OracleLine line;
    std::string file;
    RenderDigests& d = line.digests;
    in >> line.name >> d.settings >> d.samples >> d.mix >> d.generators >> file;
    const bool wellFormed = d.settings.size() == 16 && d.samples.size() == 64 &&
                            d.mix.size() == 64 && d.generators.size() == 64 &&
                            file.size() % 2 == 0 &&
                            isHex(d.settings + d.samples + d.mix + d.generators + file);
    if (!wellFormed || !(in >> std::ws).eof()) {
        throw std::runtime_error("not a line of the render oracle: " + std::string(text));
    }
    line.file = bytesOfHex(file);
    return line;
}

std::map<std::string, OracleLine> readOracleTable(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read the render oracle " + path.string());
    }
    std::map<std::string, OracleLine> table;
    std::string text;
    while (std::getline(in, text)) {
        if (std::optional<OracleLine> line = parseLine(text)) {
            const std::string name = line->name;
            if (!table.emplace(name, std::move(*line)).second) {
                throw std::runtime_error("the render oracle names " + name + " twice");
            }
        }
    }
    return table;
}

CaseRenderer::CaseRenderer() : patch_(std::make_unique<Patch>()) {}

void CaseRenderer::load(std::span<const std::uint8_t> bytes) {
    patch_->restoreDefaults();
    if (const ReadResult read = readPatch(*patch_, bytes); !read) {
        throw std::runtime_error("the patch reader refuses the file: " + read.error);
    }
}

RenderDigests CaseRenderer::renderOnce() {
    RenderDigest digest;
    digest.addSettings(*patch_);
    patch_->render();
    digest.addRender(*patch_);
    return digest.finish();
}

RenderDigests CaseRenderer::renderEdits(std::uint64_t seed) {
    SplitMix64 random(seed);
    RenderDigest digest;
    for (int render = 0; render < 2 + EditsPerSequence; ++render) {
        // The second render has nothing changed: what the first left behind
        // (a generator read before it renders) shows in it.
        if (render >= 2) {
            randomEdit(random, *patch_).applyTo(*patch_);
        }
        digest.addSettings(*patch_);
        patch_->render();
        digest.addRender(*patch_);
    }
    return digest.finish();
}

RenderDigests CaseRenderer::file(std::span<const std::uint8_t> bytes) {
    load(bytes);
    return renderOnce();
}

RenderDigests CaseRenderer::startup() {
    makeStartupPatch(*patch_);
    return renderOnce();
}

RenderDigests CaseRenderer::heavy() {
    makeHeavyPatch(*patch_);
    return renderOnce();
}

RenderDigests CaseRenderer::randomFile(int k) {
    load(randomPatchFile(static_cast<std::uint64_t>(k)));
    return renderOnce();
}

RenderDigests CaseRenderer::editSequence(int k) {
    const auto at = static_cast<std::uint64_t>(k);
    load(randomPatchFile(EditFileSeeds + at));
    return renderEdits(EditStreams + at);
}

RenderDigests CaseRenderer::heavyEditSequence(int k) {
    makeHeavyPatch(*patch_);
    return renderEdits(HeavyEditStreams + static_cast<std::uint64_t>(k));
}

RenderDigests CaseRenderer::startupEditSequence(int k) {
    makeStartupPatch(*patch_);
    return renderEdits(StartupEditStreams + static_cast<std::uint64_t>(k));
}

std::vector<OracleLine> renderEveryCase(const fs::path& examples, const fs::path& presets) {
    CaseRenderer renderer;
    std::vector<OracleLine> lines;
    lines.push_back({"start-up", renderer.startup(), {}});
    lines.push_back({"heavy", renderer.heavy(), {}});
    for (const auto& [prefix, folder, recursive] :
         {std::tuple("example/", examples, false), std::tuple("preset/", presets, true)}) {
        for (const fs::path& path : patchFilesUnder(folder, recursive)) {
            const std::vector<std::uint8_t> bytes = readBytes(path);
            const fs::path name = path.lexically_relative(folder).replace_extension();
            lines.push_back({prefix + name.generic_string(), renderer.file(bytes), bytes});
        }
    }
    const auto add = [&](const std::string& kind, int count,
                         RenderDigests (CaseRenderer::*render)(int)) {
        for (int k = 0; k < count; ++k) {
            lines.push_back({kind + '/' + std::to_string(k), (renderer.*render)(k), {}});
        }
    };
    add("random", RandomFileCases, &CaseRenderer::randomFile);
    add("edits", EditSequenceCases, &CaseRenderer::editSequence);
    add("heavy-edits", HeavyEditSequenceCases, &CaseRenderer::heavyEditSequence);
    add("start-up-edits", StartupEditSequenceCases, &CaseRenderer::startupEditSequence);
    return lines;
}

} // namespace kilosynth::test
