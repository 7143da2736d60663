#include "generators/SoundGenerator.h"
#include "storage/PatchFile.h"
#include "tests/support/CaseName.h"
#include "tests/support/Files.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <regex>

namespace kilosynth {
namespace {

using test::TempDir;
using Bytes = std::vector<std::uint8_t>;

const std::string Cli = KILOSYNTH_CLI;

test::ProcessResult cli(const std::vector<std::string>& arguments) {
    return test::runProcess(Cli, arguments);
}

// The file the library makes for a category and seed.
Bytes generatedFile(SoundCategory category, std::uint32_t seed) {
    const auto patchOwner = std::make_unique<Patch>();
    generatePatch(category, seed, *patchOwner);
    return encodePatch(*patchOwner);
}

struct NameCase {
    std::string name;
    std::string word;
    SoundCategory category;
};

class CliGenerateName : public ::testing::TestWithParam<NameCase> {};

// Any case, with or without the hyphen: the library's file for that seed,
// and the name and seed that make it again on standard output.
TEST_P(CliGenerateName, WritesTheCategorysPatchAndPrintsItsName) {
    const auto& c = GetParam();
    const TempDir dir;
    const auto result =
        cli({"generate", c.word, "--seed", "4000000000", "-o", (dir / "x.trq").string()});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, std::string(categoryName(c.category)) + " #4000000000\n");
    EXPECT_EQ(test::readBytes(dir / "x.trq"), generatedFile(c.category, 4000000000u));
}

INSTANTIATE_TEST_SUITE_P(Cli, CliGenerateName,
                         ::testing::Values(NameCase{"lower", "kick", SoundCategory::Kick},
                                           NameCase{"upper", "PAD", SoundCategory::Pad},
                                           NameCase{"hyphen", "Hi-Hat", SoundCategory::HiHat},
                                           NameCase{"noHyphen", "hihat", SoundCategory::HiHat},
                                           NameCase{"last", "riser", SoundCategory::Riser}),
                         test::CaseName{});

TEST(CliGenerate, RandomPicksTheCategoryFromTheSeed) {
    const TempDir dir;
    const auto result = cli({"generate", "Random", "--seed", "77", "-o", (dir / "x.trq").string()});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const SoundCategory category = randomCategory(77);
    EXPECT_EQ(result.out, std::string(categoryName(category)) + " #77\n");
    EXPECT_EQ(test::readBytes(dir / "x.trq"), generatedFile(category, 77));
}

// Without --seed the tool picks one and prints it: that seed makes the same
// file again.
TEST(CliGenerate, APrintedClockSeedMakesTheSameFileAgain) {
    const TempDir dir;
    const auto first = cli({"generate", "laser", "-o", (dir / "first.trq").string()});
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    std::smatch match;
    ASSERT_TRUE(std::regex_match(first.out, match, std::regex("Laser #([0-9]+)\n"))) << first.out;
    const auto again =
        cli({"generate", "laser", "--seed", match[1].str(), "-o", (dir / "again.trq").string()});
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(test::readBytes(dir / "again.trq"), test::readBytes(dir / "first.trq"));
}

TEST(CliGenerate, ReplacesAnExistingFile) {
    const TempDir dir;
    test::writeBytes(dir / "x.trq", test::bytesOf("an older file, much longer than any patch"));
    const auto result = cli({"generate", "blip", "--seed", "3", "-o", (dir / "x.trq").string()});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(test::readBytes(dir / "x.trq"), generatedFile(SoundCategory::Blip, 3));
}

TEST(CliGenerate, HelpListsEveryCategory) {
    const auto result = cli({"generate", "--help"});
    ASSERT_EQ(result.exitStatus, 0);
    for (const SoundCategory category : allSoundCategories()) {
        EXPECT_NE(result.out.find(std::string(categoryName(category))), std::string::npos)
            << categoryName(category);
    }
}

struct ErrorCase {
    std::string name;
    std::vector<std::string> arguments; // @ stands for the test's folder
    int exitStatus;
    std::string message;
};

class CliGenerateError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CliGenerateError, PrintsOneLineAndWritesNothing) {
    const auto& c = GetParam();
    const TempDir dir;
    std::vector<std::string> arguments{"generate"};
    for (std::string argument : c.arguments) {
        if (const auto at = argument.find('@'); at != std::string::npos) {
            argument.replace(at, 1, dir.path().string());
        }
        arguments.push_back(argument);
    }
    const auto result = cli(arguments);
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(result.out, "");
    std::string message = c.message;
    if (const auto at = message.find('@'); at != std::string::npos) {
        message.replace(at, 1, dir.path().string());
    }
    EXPECT_EQ(result.err, "kilosynth-cli: " + message + "\n");
    EXPECT_TRUE(test::folderListing(dir.path()).empty());
}

const std::string NoSuchFile = std::make_error_code(std::errc::no_such_file_or_directory).message();

INSTANTIATE_TEST_SUITE_P(
    Cli, CliGenerateError,
    ::testing::Values(
        ErrorCase{"unknownCategory",
                  {"kik", "-o", "@/x.trq"},
                  1,
                  "category: unknown category \"kik\"; choose one of Kick, Snare, Hi-hat, Clap, "
                  "Tom, Bass, Lead, Pad, Pluck, Arpeggio, Laser, Explosion, Pickup, Blip, Riser, "
                  "Random (see --help)"},
        ErrorCase{"noCategory", {"-o", "@/x.trq"}, 1, "category is required (see --help)"},
        ErrorCase{"noOutput", {"kick"}, 1, "--output is required (see --help)"},
        ErrorCase{"seedTooLarge",
                  {"kick", "--seed", "4294967296", "-o", "@/x.trq"},
                  1,
                  "Could not convert: --seed = 4294967296 (see --help)"},
        ErrorCase{"seedNotANumber",
                  {"kick", "--seed", "12ab", "-o", "@/x.trq"},
                  1,
                  "Could not convert: --seed = 12ab (see --help)"},
        ErrorCase{"outputIntoAMissingFolder",
                  {"kick", "--seed", "1", "-o", "@/none/x.trq"},
                  2,
                  "@/none/x.trq: cannot create the file: " + NoSuchFile}),
    test::CaseName{});

} // namespace
} // namespace kilosynth
