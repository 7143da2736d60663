#include "storage/FileIo.h"
#include "storage/WavFile.h"
#include "tests/support/CaseName.h"
#include "tests/support/DiskState.h"
#include "tests/support/FifoUnblocker.h"
#include "tests/support/Files.h"
#include "tests/support/PatchFixtures.h"
#include "tests/support/RunProcess.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace kilosynth {
namespace {

using test::ProcessResult;
using test::TempDir;
using Bytes = std::vector<std::uint8_t>;

const std::string Cli = KILOSYNTH_CLI;
const std::filesystem::path ExamplesDir = KILOSYNTH_EXAMPLES_DIR;

std::string example(const std::string& name) {
    return (ExamplesDir / (name + ".trq")).string();
}

ProcessResult cli(const std::vector<std::string>& arguments) {
    return test::runProcess(Cli, arguments);
}

// The WAV the library makes of an example: the CLI must write exactly this.
Bytes renderedWav(const std::string& name, bool floatFormat = false) {
    const auto patchOwner = std::make_unique<Patch>();
    Patch& patch = *patchOwner;
    EXPECT_TRUE(loadPatchFile(example(name), patch).ok());
    patch.render();
    return floatFormat ? encodeFloatWav(patch) : encodeWav(patch);
}

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CliRender, WritesThe16BitWavOfAPatchFile) {
    const TempDir dir;
    const auto result = cli({"render", example("kick"), "-o", (dir / "kick.wav").string()});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(test::readBytes(dir / "kick.wav"), renderedWav("kick"));
}

TEST(CliRender, FloatWritesTheMixAs32BitFloat) {
    const TempDir dir;
    const auto result =
        cli({"render", example("pad"), "-o", (dir / "pad.wav").string(), "--float"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(test::readBytes(dir / "pad.wav"), renderedWav("pad", true));
    const auto info = test::runProcess("sox", {"--i", (dir / "pad.wav").string()});
    EXPECT_NE(info.out.find("32-bit Floating Point PCM"), std::string::npos) << info.out;
}

TEST(CliRender, BatchWritesEachInputIntoTheFolder) {
    const TempDir dir;
    std::filesystem::create_directory(dir / "out");
    // With and without the trailing slash, an existing folder takes the batch.
    for (const std::string& folder : {(dir / "out").string() + "/", (dir / "out").string()}) {
        const auto result = cli({"render", example("hat"), example("snare"), "-o", folder});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(test::folderListing(dir / "out"),
                  (std::vector<std::string>{"hat.wav", "snare.wav"}));
        EXPECT_EQ(test::readBytes(dir / "out" / "hat.wav"), renderedWav("hat"));
        EXPECT_EQ(test::readBytes(dir / "out" / "snare.wav"), renderedWav("snare"));
    }
}

TEST(CliRender, ABadFileInABatchIsReportedAndTheOthersAreWritten) {
    const TempDir dir;
    std::filesystem::create_directory(dir / "out");
    test::writeBytes(dir / "broken.trq", Bytes{0x26, 0, 0, 45, 3, 0, 0, 0, 0x7F, 0, 0, 0});
    const auto result = cli({"render", (dir / "broken.trq").string(), example("kick"), "-o",
                             (dir / "out").string() + "/"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err, "kilosynth-cli: " + (dir / "broken.trq").string() +
                              ": sample length 45 exceeds 38 blocks\n");
    EXPECT_EQ(test::folderListing(dir / "out"), std::vector<std::string>{"kick.wav"});
}

// Under `ulimit -f` a write beyond the limit is an error like a full disk,
// not a silent death by SIGXFSZ.
TEST(CliRender, AFileSizeLimitIsReportedAndTheOldFileKept) {
    const TempDir dir;
    test::writeBytes(dir / "out.wav", test::bytesOf("old"));
    const auto result =
        test::runProcess("sh", {"-c", "ulimit -f 8 && exec \"$0\" \"$@\"", Cli, "render",
                                example("kick"), "-o", (dir / "out.wav").string()});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err, "kilosynth-cli: " + (dir / "out.wav").string() +
                              ": cannot write the file: " +
                              std::make_error_code(std::errc::file_too_large).message() + "\n");
    EXPECT_EQ(test::diskState(dir.path()), std::vector<std::string>{"out.wav = old"});
}

TEST(CliRender, ReplacesAnExistingWav) {
    const TempDir dir;
    test::writeBytes(dir / "out.wav", Bytes(200000, 1));
    const auto result = cli({"render", example("hat"), "-o", (dir / "out.wav").string()});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(test::readBytes(dir / "out.wav"), renderedWav("hat"));
}

// Arguments and messages of the tables below name the test's folder as @.
std::string expand(const std::string& text, const std::string& dir) {
    std::string out;
    for (const char c : text) {
        out += c == '@' ? dir : std::string(1, c);
    }
    return out;
}

// A batch, and what it must give whatever the number of jobs: the exit
// status, the error lines in input order, and the files in @/out (each the
// WAV of its input). @ stands for the test's folder; "limited" runs the tool
// under `ulimit -f 8`, where writing a WAV of more than 4 KiB fails.
struct BatchCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitStatus;
    std::vector<std::string> messages;
    std::vector<std::string> written; // input names: "kick" wrote @/out/kick.wav
    bool limited = false;
    friend void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }
};

class CliBatch : public ::testing::TestWithParam<std::tuple<BatchCase, int>> {};

TEST_P(CliBatch, GivesTheFilesMessagesAndStatusOfOneAtATime) {
    const auto& [c, jobs] = GetParam();
    const TempDir dir;
    const std::string at = dir.path().string();
    // The slowest input comes first, so later ones finish before it on
    // other threads; their messages must still wait for its turn.
    {
        const auto heavy = std::make_unique<Patch>();
        test::makeHeavyPatch(*heavy);
        ASSERT_TRUE(savePatchFile(dir / "heavy.trq", *heavy).ok());
    }
    for (const std::string name : {"kick", "hat", "snare"}) {
        std::filesystem::copy_file(example(name), dir / (name + ".trq"));
    }
    test::writeBytes(dir / "long.trq", Bytes{0x26, 0, 0, 45, 3, 0, 0, 0, 0x7F, 0, 0, 0});
    test::writeBytes(dir / "short.trq", Bytes{0x26, 0, 0, 1, 3, 0, 0, 0, 0x7F, 0, 0, 0});
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "out");
    std::filesystem::create_directories(dir / "links");
    std::filesystem::create_symlink("../kick.trq", dir / "links" / "kick.wav");
    std::filesystem::create_directories(dir / "hard");
    std::filesystem::create_hard_link(dir / "kick.trq", dir / "hard" / "kick.wav");
    test::writeBytes(dir / "old.wav", test::bytesOf("old"));
    std::filesystem::create_symlink("../old.wav", dir / "out" / "hat.wav");
    const auto before = test::diskState(dir.path());

    std::vector<std::string> arguments;
    for (const auto& argument : c.arguments) {
        arguments.push_back(expand(argument, at));
    }
    arguments.insert(arguments.end(), {"-j", std::to_string(jobs)});
    std::vector<std::string> limited = {"-c", "ulimit -f 8 && exec \"$0\" \"$@\"", Cli};
    limited.insert(limited.end(), arguments.begin(), arguments.end());
    const auto result = c.limited ? test::runProcess("sh", limited) : cli(arguments);

    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(result.out, "");
    std::string messages;
    for (const auto& message : c.messages) {
        messages += "kilosynth-cli: " + expand(message, at) + "\n";
    }
    EXPECT_EQ(result.err, messages);
    if (c.written.empty()) {
        EXPECT_EQ(test::diskState(dir.path()), before);
        return;
    }
    std::vector<std::string> listing = {"hat.wav"}; // the link, whether written through or not
    for (const auto& name : c.written) {
        const std::filesystem::path wav = dir / "out" / (name + ".wav");
        if (name != "hat") {
            listing.push_back(name + ".wav");
        }
        const auto patch = std::make_unique<Patch>();
        ASSERT_TRUE(loadPatchFile(dir / (name + ".trq"), *patch).ok());
        patch->render();
        EXPECT_TRUE(test::readBytes(wav) == encodeWav(*patch)) << name << ".wav differs";
    }
    std::sort(listing.begin(), listing.end());
    EXPECT_EQ(test::folderListing(dir / "out"), listing);
}

const std::string FileTooLarge = std::make_error_code(std::errc::file_too_large).message();

INSTANTIATE_TEST_SUITE_P(
    Cli, CliBatch,
    ::testing::Combine(
        ::testing::Values(
            BatchCase{
                "everyInputWritten",
                {"render", "@/heavy.trq", "@/kick.trq", "@/hat.trq", "@/snare.trq", "-o", "@/out/"},
                0,
                {},
                {"heavy", "kick", "hat", "snare"}},
            // hat.wav is a link to a file that is no input: written through.
            BatchCase{"failuresInTheMiddle",
                      {"render", "@/heavy.trq", "@/long.trq", "@/kick.trq", "@/none.trq", "@/a",
                       "@/hat.trq", "-o", "@/out"},
                      2,
                      {"@/long.trq: sample length 45 exceeds 38 blocks",
                       "@/none.trq: cannot open the file: " +
                           std::make_error_code(std::errc::no_such_file_or_directory).message(),
                       "@/a: it is a folder, not a file"},
                      {"heavy", "kick", "hat"}},
            // Under a file size limit a write fails as on a full disk, in
            // whichever thread it happens, and the others are written.
            BatchCase{"aFileSizeLimit",
                      {"render", "@/heavy.trq", "@/kick.trq", "@/short.trq", "-o", "@/out/"},
                      2,
                      {"@/out/heavy.wav: cannot write the file: " + FileTooLarge,
                       "@/out/kick.wav: cannot write the file: " + FileTooLarge},
                      {"short"},
                      true},
            BatchCase{"aTargetIsAnInputThroughASymbolicLink",
                      {"render", "@/heavy.trq", "@/kick.trq", "-o", "@/links/"},
                      1,
                      {"@/links/kick.wav: refusing to overwrite an input"},
                      {}},
            BatchCase{"aTargetIsAnInputThroughAHardLink",
                      {"render", "@/heavy.trq", "@/kick.trq", "-o", "@/hard"},
                      1,
                      {"@/hard/kick.wav: refusing to overwrite an input"},
                      {}}),
        ::testing::Values(1, 2, 3, 16)),
    [](const ::testing::TestParamInfo<std::tuple<BatchCase, int>>& param) {
        return std::string(std::get<0>(param.param).name) + "_j" +
               std::to_string(std::get<1>(param.param));
    });

TEST(CliInfo, ShowsEveryFieldAsText) {
    const auto result = cli({"info", example("kick")});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    for (const char* line : {
             "size: 37\n",
             "leadingByte: 38\n",
             "length: 10\n",
             "samples: 10240\n",
             "rate: 44100\n",
             "sequencer: enabled false\n",
             "  env1: enabled true, delay 0, attack 0, hold 20, decay 200, sustain 0, level 0, "
             "release 0, amp 255, basePoint 0\n",
             "  env3: enabled false\n",
             "  osc1: enabled true, waveType Sine, modulator false, sequenced false, invert false, "
             "flags 1, frequency 300, frequencySource env2, amplitude 220, amplitudeSource env1\n",
             "master: volume 127, volumeSource none, limit 4, limitSource none, wrap 0, "
             "wrapSource none, cutoff 0, cutoffSource none\n",
             "resonance: enabled false\n",
             "unset: sequencer attack, decay and steps 1 to 16, sequencer steps 17 to 64 and "
             "stepCount, env3, env4, env5, env6, env7, env8, osc2, osc3, osc4, osc5, osc6, osc7, "
             "osc8, resonance, delay, flanger\n",
             "trailingBytes: 0\n",
         }) {
        EXPECT_NE(result.out.find(line), std::string::npos) << "missing: " << line << result.out;
    }
}

TEST(CliInfo, ShowsSequencerStepsAndTheUnknownByName) {
    const TempDir dir;
    // The arpeggio with a leading byte of 7, rate code 1 and two bytes after the end.
    Bytes bytes = test::readBytes(example("arpeggio"));
    bytes[0] = 7;
    bytes[4] = 1;
    bytes.push_back(0xAB);
    bytes.push_back(0xCD);
    test::writeBytes(dir / "odd.trq", bytes);

    const auto result = cli({"info", (dir / "odd.trq").string()});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    for (const char* line : {
             "leadingByte: 7\n",
             "rateCode: 1\n",
             "rate: 11025\n",
             "    - step 1, note 57, name A_ 4, flags 0, slide false\n",
             "    - step 16, note 59, name B_ 4, flags 0, slide false\n",
             "waveType Square, modulator false, sequenced true",
             "trailingBytes: 2\n",
         }) {
        EXPECT_NE(result.out.find(line), std::string::npos) << "missing: " << line << result.out;
    }
}

// jq reads the JSON independently and checks one fact per expression.
TEST(CliInfo, JsonIsReadByJq) {
    const TempDir dir;
    const auto result = cli({"info", example("zap"), "--json"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    test::writeBytes(dir / "zap.json", test::bytesOf(result.out));
    for (const char* fact : {
             ".size == 54",
             ".file | endswith(\"zap.trq\")",
             ".length == 38 and .rate == 44100 and .rateCode == 3",
             ".effects == 7",
             ".oscillators.osc1.frequencySource == \"env1\"",
             ".oscillators.osc2.waveType == \"Noice\"",
             ".oscillators.osc3 == {\"enabled\": false}",
             ".envelopes.env1.attack == 255 and .envelopes.env1.basePoint == 20",
             ".master.wrapSource == \"env1\" and .master.wrap == 120",
             ".resonance.resonanceFreq == 6000 and .resonance.reso == 40",
             ".delay == {\"enabled\": true, \"delayTime\": 150, \"delayLevel\": 90}",
             ".flanger.flangerRate == 100",
             ".unset | index(\"osc3\") != null",
             ".trailingBytes == 0",
         }) {
        const auto check = test::runProcess("jq", {"-e", fact, (dir / "zap.json").string()});
        EXPECT_EQ(check.exitStatus, 0) << fact << "\n" << check.err << result.out;
    }
}

// A file name is any bytes but '/' and NUL: the JSON escapes it and always
// parses (a byte that is not UTF-8 becomes U+FFFD), and the text keeps one
// fact a line (a control character shows as '?').
TEST(CliInfo, AFileNameOfAnyBytesKeepsBothFormsReadable) {
    struct NameCase {
        std::string name, inJson, inText;
    };
    for (const NameCase& c : std::vector<NameCase>{
             {"quote\"back\\slash.trq", "quote\"back\\slash.trq", "quote\"back\\slash.trq"},
             {"latin1-\xE9t\xE9.trq", "latin1-\uFFFDt\uFFFD.trq", "latin1-\xE9t\xE9.trq"},
             {"two\nlines\t.trq", "two\nlines\t.trq", "two?lines?.trq"},
             {"caf\u00E9.trq", "caf\u00E9.trq", "caf\u00E9.trq"}}) {
        const TempDir dir;
        const auto path = dir / c.name;
        std::filesystem::copy_file(example("hat"), path);

        const auto json = cli({"info", path.string(), "--json"});
        ASSERT_EQ(json.exitStatus, 0) << json.err;
        test::writeBytes(dir / "out.json", test::bytesOf(json.out));
        const auto check = test::runProcess("jq", {"-j", ".file", (dir / "out.json").string()});
        EXPECT_EQ(check.exitStatus, 0) << check.err;
        EXPECT_EQ(check.out, (dir / c.inJson).string());

        const auto text = cli({"info", path.string()});
        ASSERT_EQ(text.exitStatus, 0) << text.err;
        EXPECT_EQ(text.out.rfind("file: " + (dir / c.inText).string() + "\nsize: 42\n", 0), 0u)
            << text.out;
    }
}

TEST(CliPlay, HelpShowsEachWaitFlagOnALineOfItsOwn) {
    const auto result = cli({"play", "--help"});
    ASSERT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find("\n  --wait "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\n  --no-wait "), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find('{'), std::string::npos) << result.out;
}

TEST(Cli, HelpGoesToStandardOutputWithStatusZero) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"render", "--help"}, {"info", "--help"}, {"play", "--help"}}) {
        const auto result = cli(arguments);
        EXPECT_EQ(result.exitStatus, 0) << arguments[0];
        EXPECT_NE(result.out.find("Usage:"), std::string::npos) << result.out;
        EXPECT_EQ(result.err, "");
    }
}

// Runs the tool with SDL's audio driver chosen for the test: "disk" writes
// what the device would play into a file, "none" names no driver at all, and
// "alsa" with the device hw:99,0 tries a sound card that no machine has.
ProcessResult cliWithAudio(const std::string& driver, const std::filesystem::path& output,
                           const std::vector<std::string>& arguments) {
    std::vector<std::string> all{"SDL_AUDIODRIVER=" + driver, "AUDIODEV=hw:99,0",
                                 "SDL_DISKAUDIOFILE=" + output.string(), Cli};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return test::runProcess("env", all);
}

TEST(CliPlay, WaitPlaysTheRenderedSampleThenReturns) {
    // The last of --wait and --no-wait counts.
    for (const auto& flags :
         std::vector<std::vector<std::string>>{{"--wait"}, {"--no-wait", "--wait"}}) {
        const TempDir dir;
        std::vector<std::string> arguments{"play", example("hat")};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        const auto result = cliWithAudio("disk", dir / "device.raw", arguments);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        // The device received silence, the sample (the WAV's data), then silence.
        const Bytes wav = renderedWav("hat");
        const Bytes samples(wav.begin() + 44, wav.end());
        const Bytes played = test::readBytes(dir / "device.raw");
        const auto start =
            std::search(played.begin(), played.end(), samples.begin(), samples.end());
        ASSERT_NE(start, played.end()) << "the sample was not played whole";
        const auto isZero = [](std::uint8_t b) { return b == 0; };
        EXPECT_TRUE(std::all_of(played.begin(), start, isZero));
        EXPECT_TRUE(
            std::all_of(start + static_cast<std::ptrdiff_t>(samples.size()), played.end(), isZero));
    }
}

// One line of our own, and nothing from the audio libraries (ALSA prints
// eight lines of its own by default when it finds no card).
TEST(CliPlay, WithoutADeviceSaysSoInOneLineWithStatusThree) {
    for (const std::string driver : {"none", "alsa"}) {
        const TempDir dir;
        const auto result = cliWithAudio(driver, dir / "device.raw", {"play", example("hat")});
        EXPECT_EQ(result.exitStatus, 3) << driver;
        EXPECT_EQ(result.err.rfind("kilosynth-cli: no audio device: ", 0), 0u) << result.err;
        EXPECT_EQ(lineCount(result.err), 1u) << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "device.raw"));
    }
}

// An error case: arguments with @ standing for the test's folder, the exit
// status, and the one line the tool must print on stderr.
struct ErrorCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitStatus;
    std::string message;
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class CliError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CliError, PrintsOneLineAndWritesNothing) {
    const auto& c = GetParam();
    const TempDir dir;
    const std::string at = dir.path().string();
    test::writeBytes(dir / "long.trq", Bytes{0x26, 0, 0, 45, 3, 0, 0, 0, 0x7F, 0, 0, 0});
    std::filesystem::copy_file(example("kick"), dir / "kick.trq");
    std::filesystem::copy_file(example("kick"), dir / "song.wav"); // a patch with an odd name
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    std::filesystem::copy_file(example("kick"), dir / "a" / "kick.trq");
    std::filesystem::copy_file(example("snare"), dir / "b" / "kick.trq");
    test::writeBytes(dir / "locked.wav", test::bytesOf("old"));
    std::filesystem::permissions(dir / "locked.wav", std::filesystem::perms::owner_read);
    test::makeFifo(dir / "pipe.trq");
    // Should the tool wait on the FIFO, it reads an empty file instead of hanging.
    const test::FifoUnblocker unblocker(dir / "pipe.trq");
    const auto before = test::diskState(dir.path());

    std::vector<std::string> arguments;
    for (const auto& argument : c.arguments) {
        arguments.push_back(expand(argument, at));
    }
    const auto result = cli(arguments);

    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "kilosynth-cli: " + expand(c.message, at) + "\n");
    EXPECT_EQ(lineCount(result.err), 1u);
    EXPECT_EQ(test::diskState(dir.path()), before);
}

const std::string NoSuchFile = std::make_error_code(std::errc::no_such_file_or_directory).message();

INSTANTIATE_TEST_SUITE_P(
    Cli, CliError,
    ::testing::Values(ErrorCase{"noSubcommand", {}, 1, "A subcommand is required (see --help)"},
                      ErrorCase{"unknownSubcommand",
                                {"play-it"},
                                1,
                                "The following argument was not expected: play-it (see --help)"},
                      ErrorCase{"playRefusedFile",
                                {"play", "@/long.trq"},
                                2,
                                "@/long.trq: sample length 45 exceeds 38 blocks"},
                      ErrorCase{"renderWithoutOutput",
                                {"render", "@/kick.trq"},
                                1,
                                "--output is required (see --help)"},
                      ErrorCase{"renderWithoutInput",
                                {"render", "-o", "@/x.wav"},
                                1,
                                "inputs is required (see --help)"},
                      ErrorCase{"unknownOption",
                                {"render", "@/kick.trq", "-o", "@/x.wav", "--loud"},
                                1,
                                "The following argument was not expected: --loud (see --help)"},
                      ErrorCase{"severalInputsToAFile",
                                {"render", "@/kick.trq", "@/long.trq", "-o", "@/x.wav"},
                                1,
                                "@/x.wav: several inputs need -o to name a folder"},
                      ErrorCase{"missingOutputFolder",
                                {"render", "@/kick.trq", "-o", "@/none/"},
                                1,
                                "@/none/: no such folder"},
                      ErrorCase{"sameNameTwice",
                                {"render", "@/a/kick.trq", "@/b/kick.trq", "-o", "@/"},
                                1,
                                "@/kick.wav: two inputs would be written to this file"},
                      ErrorCase{"outputIsTheInput",
                                {"render", "@/kick.trq", "-o", "@/kick.trq"},
                                1,
                                "@/kick.trq: refusing to overwrite an input"},
                      ErrorCase{"batchTargetIsAnInput",
                                {"render", "@/song.wav", "-o", "@/"},
                                1,
                                "@/song.wav: refusing to overwrite an input"},
                      ErrorCase{"missingInput",
                                {"render", "@/none.trq", "-o", "@/x.wav"},
                                2,
                                "@/none.trq: cannot open the file: " + NoSuchFile},
                      ErrorCase{"folderAsInput",
                                {"render", "@/a", "-o", "@/x.wav"},
                                2,
                                "@/a: it is a folder, not a file"},
                      ErrorCase{"refusedInput",
                                {"render", "@/long.trq", "-o", "@/x.wav"},
                                2,
                                "@/long.trq: sample length 45 exceeds 38 blocks"},
                      ErrorCase{"outputIntoAMissingFolder",
                                {"render", "@/kick.trq", "-o", "@/none/x.wav"},
                                2,
                                "@/none/x.wav: cannot create the file: " + NoSuchFile},
                      ErrorCase{"infoWithoutInput", {"info"}, 1, "input is required (see --help)"},
                      ErrorCase{"infoUnknownOptionWithoutInput",
                                {"info", "-x"},
                                1,
                                "The following argument was not expected: -x (see --help)"},
                      ErrorCase{"renderUnknownOptionWithoutInput",
                                {"render", "--loud", "-o", "@/x.wav"},
                                1,
                                "The following argument was not expected: --loud (see --help)"},
                      ErrorCase{"fifoAsInput",
                                {"render", "@/pipe.trq", "-o", "@/x.wav"},
                                2,
                                "@/pipe.trq: it is a FIFO (named pipe), not a regular file"},
                      ErrorCase{"infoOfAFifo",
                                {"info", "@/pipe.trq"},
                                2,
                                "@/pipe.trq: it is a FIFO (named pipe), not a regular file"},
                      ErrorCase{"fifoAsOutput",
                                {"render", "@/kick.trq", "-o", "@/pipe.trq"},
                                2,
                                "@/pipe.trq: it is a FIFO (named pipe), not a regular file"},
                      ErrorCase{"readOnlyOutput",
                                {"render", "@/kick.trq", "-o", "@/locked.wav"},
                                2,
                                "@/locked.wav: the file is read-only"},
                      ErrorCase{"infoMissing",
                                {"info", "@/none.trq"},
                                2,
                                "@/none.trq: cannot open the file: " + NoSuchFile},
                      ErrorCase{"infoRefused",
                                {"info", "@/long.trq", "--json"},
                                2,
                                "@/long.trq: sample length 45 exceeds 38 blocks"}),
    test::CaseName{});

} // namespace
} // namespace kilosynth
