#include "cli/Commands.h"
#include "engine/Patch.h"
#include "generators/SoundGenerator.h"
#include "storage/FileIo.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace kilosynth::cli {

namespace {

// The word that asks for any category, as the editor's Randomize does.
constexpr std::string_view RandomWord = "random";

std::string categoryList() {
    std::string list;
    for (const SoundCategory category : allSoundCategories()) {
        list += std::string(categoryName(category)) + ", ";
    }
    return list + "Random";
}

bool isRandomWord(const std::string& word) {
    return std::equal(
        word.begin(), word.end(), RandomWord.begin(), RandomWord.end(),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A seed nobody chose: the clock's nanoseconds, folded to 32 bits.
std::uint32_t seedFromClock() {
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

class GenerateCommand final : public Command {
public:
    explicit GenerateCommand(CLI::App* subcommand) : Command(subcommand) {
        subcommand
            ->add_option("category", category_,
                         "Kind of sound, in any case: " + categoryList() + " (any of the others)")
            ->required()
            ->check(CLI::Validator(
                [](std::string& word) {
                    return categoryFromName(word) || isRandomWord(word)
                               ? std::string()
                               : "unknown category \"" + word + "\"; choose one of " +
                                     categoryList();
                },
                "CATEGORY"));
        seed_ = subcommand->add_option(
            "--seed", seedValue_,
            "Seed from 0 to 4294967295: the same category and seed make the same patch "
            "(default: one from the clock, printed)");
        subcommand->add_option("-o,--output", output_, "Patch file (.trq) to write")->required();
    }

    int run() override {
        const std::uint32_t seed = seed_->count() > 0 ? seedValue_ : seedFromClock();
        const auto patchOwner = std::make_unique<Patch>();
        Patch& patch = *patchOwner;
        const std::optional<SoundCategory> category = categoryFromName(category_);
        const GeneratedSound sound =
            category ? generatePatch(*category, seed, patch) : randomizePatch(seed, patch);
        if (const FileResult saved = savePatchFile(output_, patch); !saved.ok()) {
            reportError(output_, saved.error);
            return ExitFileError;
        }
        // What makes this patch again, e.g. "Kick #1234".
        std::cout << sound.label() << '\n';
        return ExitSuccess;
    }

private:
    std::string category_;
    std::uint32_t seedValue_ = 0;
    CLI::Option* seed_ = nullptr;
    std::string output_;
};

} // namespace

std::unique_ptr<Command> addGenerateCommand(CLI::App& app) {
    CLI::App* subcommand = app.add_subcommand(
        "generate", "Make a new patch file of a kind of sound (a kick, a pad, a laser...) from a "
                    "seed");
    return std::make_unique<GenerateCommand>(subcommand);
}

} // namespace kilosynth::cli
