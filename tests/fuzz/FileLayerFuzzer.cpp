// libFuzzer target for the file layer and what reads a loaded file. Each
// input is written to disk and loaded back through loadPatchFile, which must
// agree with readPatch on the same bytes; some inputs are first padded
// around the 64 KiB cap. An accepted file goes through the float WAV
// encoder, whose every header field and sample is checked, and
// through `info`, whose JSON an independent parser must accept and whose text
// must keep its one-fact-per-line shape. The bytes after the patch, which the
// reader ignores, serve as the file name `info` shows, so names of any bytes
// are tried too. A broken promise is a trap, as is any sanitizer report.

#include "cli/PatchDescription.h"
#include "storage/FileIo.h"
#include "storage/LittleEndian.h"
#include "storage/PatchFile.h"
#include "storage/WavFile.h"
#include "tests/support/PatchState.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kilosynth::FileResult;
using kilosynth::MaxPatchFileBytes;
using kilosynth::Patch;
using Bytes = std::vector<std::uint8_t>;

void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// One scratch folder for the whole run, removed at exit.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "kilosynth-fuzz-XXXXXX").string();
        require(mkdtemp(pattern.data()) != nullptr);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writeFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    require(file != nullptr);
    require(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    require(std::fclose(file) == 0);
}

// The leading byte, which the reader skips, chooses a size around the cap
// for one input in four: the bytes followed by zeros up to 64 KiB less one,
// exactly 64 KiB, or one byte more.
Bytes fileContent(std::span<const std::uint8_t> input) {
    Bytes content(input.begin(), input.end());
    if (input.empty()) {
        return content;
    }
    const std::size_t sizes[] = {MaxPatchFileBytes - 1, MaxPatchFileBytes, MaxPatchFileBytes + 1};
    const unsigned choice = input[0] % 12u;
    if (choice < 3 && content.size() < sizes[choice]) {
        content.resize(sizes[choice], 0);
    }
    return content;
}

void checkFloatWav(const Patch& patch) {
    const Bytes wav = kilosynth::encodeFloatWav(patch);
    const auto n = static_cast<std::uint32_t>(patch.sampleCount());
    require(wav.size() == kilosynth::FloatWavHeaderSize + 4u * n);
    const auto text = [&wav](std::size_t at) {
        return std::string(wav.begin() + static_cast<std::ptrdiff_t>(at),
                           wav.begin() + static_cast<std::ptrdiff_t>(at + 4));
    };
    namespace le = kilosynth::le;
    const std::uint32_t rate = le::readU32(wav, 24);
    require(text(0) == "RIFF" && le::readU32(wav, 4) == 50 + 4 * n);
    require(text(8) == "WAVE" && text(12) == "fmt " && le::readU32(wav, 16) == 18);
    require(le::readU16(wav, 20) == 3 && le::readU16(wav, 22) == 1);
    // The rate truncated, within the field: a file's rate code may ask for more.
    const std::uint32_t expectedRate = !(patch.rate > 0.0f) ? 0u
                                       : patch.rate >= 4294967296.0f
                                           ? 0xFFFFFFFFu
                                           : static_cast<std::uint32_t>(patch.rate);
    require(rate == expectedRate);
    require(le::readU32(wav, 28) == rate * 4 && le::readU16(wav, 32) == 4);
    require(le::readU16(wav, 34) == 32 && le::readU16(wav, 36) == 0);
    require(text(38) == "fact" && le::readU32(wav, 42) == 4 && le::readU32(wav, 46) == n);
    require(text(50) == "data" && le::readU32(wav, 54) == 4 * n);
    for (std::uint32_t i = 0; i < n; ++i) {
        require(le::readU32(wav, 58 + 4 * std::size_t{i}) ==
                std::bit_cast<std::uint32_t>(patch.mix[i]));
    }
}

// "key: value", "key:" (nested lines follow) or "- item", indented by two
// spaces a level, each line ending in a newline and holding no other control
// character.
void checkInfoText(const std::string& text) {
    require(!text.empty() && text.back() == '\n');
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        for (const char c : line) {
            require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        }
        const std::size_t indent = line.find_first_not_of(' ');
        require(indent != std::string::npos && indent % 2 == 0);
        const std::string fact = line.substr(indent);
        if (fact.starts_with("- ")) {
            continue;
        }
        const std::size_t colon = fact.find(':');
        require(colon != std::string::npos && colon > 0);
        require(fact.find(' ') == std::string::npos || fact.find(' ') > colon);
        require(colon + 1 == fact.size() || fact[colon + 1] == ' ');
    }
}

void checkInfo(const std::string& name, const Bytes& content, const Patch& patch) {
    const kilosynth::cli::InfoNode info = kilosynth::cli::describePatchFile(name, content, patch);
    const std::string json = info.toJson();
    require(nlohmann::json::accept(json));
    const nlohmann::json facts = nlohmann::json::parse(json);
    require(facts.at("size") == content.size());
    require(facts.at("length") == patch.length);
    require(facts.at("samples") == patch.sampleCount());
    require(facts.at("trailingBytes") == content.size() - kilosynth::patchFileSize(patch));
    require(facts.at("file").is_string());
    checkInfoText(info.toText());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder folder;
    static const fs::path path = folder.path() / "input.trq";
    // Two Patches for the whole run (their buffers are large), put back to
    // their defaults for every input.
    static Patch fromFile;
    static Patch fromBytes;
    static const std::vector<std::uint32_t> defaults = kilosynth::test::patchState(fromFile);
    fromFile.restoreDefaults();
    fromBytes.restoreDefaults();

    const Bytes content = fileContent({data, size});
    writeFile(path, content);
    const FileResult loaded = kilosynth::loadPatchFile(path, fromFile);

    if (content.size() > MaxPatchFileBytes) {
        require(loaded.status == FileResult::Status::CannotOpen);
        require(loaded.error ==
                "the file is larger than 64 KiB; a patch file is at most 184 bytes");
        require(kilosynth::test::patchState(fromFile) == defaults);
        return 0;
    }
    const kilosynth::ReadResult read = kilosynth::readPatch(fromBytes, content);
    require(loaded.ok() == read.ok);
    if (!loaded.ok()) {
        require(loaded.status == FileResult::Status::Refused && loaded.error == read.error);
        require(kilosynth::test::patchState(fromFile) == defaults);
        return 0;
    }
    require(kilosynth::test::patchState(fromFile) == kilosynth::test::patchState(fromBytes));

    Bytes reread;
    require(kilosynth::readPatchFileBytes(path, reread).ok() && reread == content);

    // The float WAV holds the mix bit for bit, whatever its values: here the
    // file's bytes over and over, NaNs and infinities included. (The render
    // is the reader fuzzer's; leaving it out here makes this one fast.)
    for (std::size_t i = 0; i < static_cast<std::size_t>(fromFile.sampleCount()); ++i) {
        fromFile.mix[i] = std::bit_cast<float>(kilosynth::le::readU32(
            std::array{content[(4 * i) % content.size()], content[(4 * i + 1) % content.size()],
                       content[(4 * i + 2) % content.size()],
                       content[(4 * i + 3) % content.size()]},
            0));
    }
    checkFloatWav(fromFile);

    // The ignored bytes after the patch (at most 64 of them) as the file name.
    const std::size_t used = kilosynth::patchFileSize(fromFile);
    const std::size_t nameLength = std::min<std::size_t>(content.size() - used, 64);
    const std::string name(content.begin() + static_cast<std::ptrdiff_t>(used),
                           content.begin() + static_cast<std::ptrdiff_t>(used + nameLength));
    checkInfo(name, content, fromFile);
    return 0;
}
