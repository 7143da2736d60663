#include "tests/support/CaseName.h"
#include "tests/support/Files.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kilosynth {
namespace {

using test::ProcessResult;
using test::TempDir;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

const fs::path ExamplesDir = KILOSYNTH_EXAMPLES_DIR;
const std::vector<std::string> ExampleNames = {"arpeggio", "bass", "hat",   "kick",
                                               "lead",     "pad",  "snare", "zap"};

std::string example(const std::string& name) {
    return (ExamplesDir / (name + ".trq")).string();
}

ProcessResult cli(const std::vector<std::string>& arguments) {
    return test::runProcess(KILOSYNTH_CLI, arguments);
}

// The header compiles as C99 with every warning an error, and a program built
// from it writes each array back to a file: byte for byte the patch file.
TEST(CliExportC, TheHeaderCompilesAndEachArrayIsTheFile) {
    const TempDir dir;
    std::vector<std::string> arguments = {"export-c"};
    for (const auto& name : ExampleNames) {
        arguments.push_back(example(name));
    }
    arguments.insert(arguments.end(), {"-o", (dir / "patches.h").string()});
    const auto exported = cli(arguments);
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;
    EXPECT_EQ(exported.out, "");

    std::string program = "#include <stdio.h>\n#include \"patches.h\"\n"
                          "static int put(const char *name, const unsigned char *bytes,"
                          " size_t size) {\n"
                          "    FILE *file = fopen(name, \"wb\");\n"
                          "    return file != NULL && fwrite(bytes, 1, size, file) == size &&"
                          " fclose(file) == 0;\n}\n"
                          "int main(void) {\n    int ok = 1;\n";
    for (const auto& name : ExampleNames) {
        program += "    ok = put(\"" + name + ".out\", " + name + ", sizeof " + name + ") && ok;\n";
    }
    program += "    return ok ? 0 : 1;\n}\n";
    const Bytes source(program.begin(), program.end());
    test::writeBytes(dir / "embed.c", source);

    const auto built = test::runProcess(KILOSYNTH_C_COMPILER,
                                        {"-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror",
                                         "-I", dir.path().string(), (dir / "embed.c").string(),
                                         "-o", (dir / "embed").string()});
    ASSERT_EQ(built.exitStatus, 0) << built.err;
    const auto ran = test::runProcess(
        "sh", {"-c", "cd " + test::shellQuote(dir.path().string()) + " && ./embed"});
    ASSERT_EQ(ran.exitStatus, 0) << ran.err;
    for (const auto& name : ExampleNames) {
        EXPECT_EQ(test::readBytes(dir / (name + ".out")), test::readBytes(example(name))) << name;
    }
}

TEST(CliExportC, WritesTheDeclarationWithItsSize) {
    const auto result = cli({"export-c", example("kick")});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find("static const unsigned char kick[] = {\n    0x26, 0x80, 0xC0, 0x0A,"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\n}; /* 37 bytes */\n"), std::string::npos) << result.out;
}

TEST(CliExportC, NameNamesTheArray) {
    const auto result = cli({"export-c", example("kick"), "--name", "bass_drum"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find("static const unsigned char bass_drum[] = {"), std::string::npos);
    EXPECT_EQ(result.out.find(" kick[]"), std::string::npos);
}

struct NameCase {
    const char* name;
    const char* fileName;
    const char* arrayName;
};

const std::vector<NameCase> NameCases = {
    {"Plain", "snare.trq", "snare"},
    {"SpacesAndDashes", "my kick-2.trq", "my_kick_2"},
    {"LeadingDigit", "808.trq", "patch_808"},
    {"Keyword", "int.trq", "patch_int"},
    {"CxxKeyword", "class.trq", "patch_class"},
    {"LeadingUnderscore", "_x.trq", "patch__x"},
    {"NoExtension", "Hat", "Hat"},
};

class CliExportCName : public ::testing::TestWithParam<NameCase> {};

TEST_P(CliExportCName, ComesFromTheFileName) {
    const TempDir dir;
    const fs::path file = dir / GetParam().fileName;
    fs::copy_file(example("hat"), file);
    const auto result = cli({"export-c", file.string()});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find(std::string("static const unsigned char ") + GetParam().arrayName +
                              "[] = {"),
              std::string::npos)
        << result.out;
}

INSTANTIATE_TEST_SUITE_P(Names, CliExportCName, ::testing::ValuesIn(NameCases), test::CaseName{});

TEST(CliExportC, UsageErrorsWriteNothing) {
    const TempDir dir;
    fs::create_directory(dir / "other");
    fs::copy_file(example("kick"), dir / "other" / "kick.trq");
    const std::string out = (dir / "out.h").string();
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{example("kick"), example("hat"), "--name", "drums", "-o", out},
         "kilosynth-cli: --name: names the array of a single input; 2 were given\n"},
        {{example("kick"), "--name", "9lives", "-o", out},
         "kilosynth-cli: --name: \"9lives\" is not a name a C program can use\n"},
        {{example("kick"), (dir / "other" / "kick.trq").string(), "-o", out},
         "kilosynth-cli: " + (dir / "other" / "kick.trq").string() +
             ": another input is named kick too; embed it with another command and --name\n"},
        {{example("kick"), "-o", example("kick")},
         "kilosynth-cli: " + example("kick") + ": refusing to overwrite an input\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"export-c"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto result = cli(arguments);
        EXPECT_EQ(result.exitStatus, 1) << c.error;
        EXPECT_EQ(result.err, c.error);
        EXPECT_FALSE(fs::exists(out)) << c.error;
    }
    EXPECT_EQ(test::readBytes(example("kick")).size(), 37u) << "an input was overwritten";
}

// A file that cannot be read or that the reader refuses is reported, and no
// header is written, not even for the good inputs.
TEST(CliExportC, BadFilesAreReportedAndNothingIsWritten) {
    const TempDir dir;
    test::writeBytes(dir / "cut.trq", Bytes{0x26, 0x80, 0x00, 0x26, 0x03, 0x00});
    const std::string missing = (dir / "missing.trq").string();
    const std::string out = (dir / "out.h").string();
    const auto result =
        cli({"export-c", example("kick"), (dir / "cut.trq").string(), missing, "-o", out});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find("kilosynth-cli: " + (dir / "cut.trq").string() +
                              ": file ends after 6 bytes; its header announces 19\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("kilosynth-cli: " + missing + ": cannot open the file"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(out));

    const auto toStandardOutput = cli({"export-c", (dir / "cut.trq").string()});
    EXPECT_EQ(toStandardOutput.exitStatus, 2);
    EXPECT_EQ(toStandardOutput.out, "");
}

} // namespace
} // namespace kilosynth
