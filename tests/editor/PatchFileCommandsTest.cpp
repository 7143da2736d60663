#include "editor/PatchFileCommands.h"

#include "editor/StartupPatch.h"
#include "storage/PatchFile.h"
#include "tests/editor/ModelHarness.h"
#include "tests/support/CaseName.h"
#include "tests/support/EditorFixtures.h"
#include "tests/support/Files.h"
#include "tests/support/PatchState.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <sys/resource.h>
#include <tuple>

namespace kilosynth {
namespace {

using Answer = Dialogs::SaveChangesAnswer;
using Events = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;
using test::loadFixtureBytes;

constexpr FieldAddress Frequency1{FieldId::Frequency, 0};

// Lowers the largest file this process may write, so that writing any patch
// file fails (EFBIG), as on a full disk; restores the limit when it ends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

class FileCommandsTest : public test::ModelTest {
protected:
    std::filesystem::path writeFixture(const std::string& name, const Bytes& bytes) {
        test::writeBytes(folder / name, bytes);
        return folder / name;
    }
    // An edit the file stores.
    void editFrequency() { model.scroll(Frequency1, ScrollRequest::LineRight, 0); }

    test::TempDir folder;
    test::ScriptedDialogs<> dialogs;
    PatchFileCommands commands{model, dialogs};
};

// ------------------------------------------------------------------ load

TEST_F(FileCommandsTest, LoadAsksForAPatchFileAndShowsItEverywhereWithoutPlaying) {
    const auto path = writeFixture("fixture.trq", loadFixtureBytes());
    dialogs.fileAnswers.push_back(path);
    model.selectOscillator(1);
    model.pressStepKey({StepKey::Action::Note, 0}); // the sequencer is off: unsaved
    dialogs.saveChangesAnswers.push_back(Answer::Discard);
    listener.take();

    commands.load();

    EXPECT_EQ(dialogs.fileRequests,
              (std::vector<Dialogs::FileRequest>{{"Load TRQ", "TRQ files", "*.trq", "trq"}}));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.saveChangesQuestions.size(), 1u);

    const auto expected = std::make_unique<Patch>();
    makeStartupPatch(*expected);
    ASSERT_TRUE(readPatch(*expected, loadFixtureBytes()));
    EXPECT_EQ(test::patchState(model.patch()), test::patchState(*expected));
    // Every view brought up to date, both pictures drawn, nothing played;
    // the selections stay, the step cursor goes back to step 1.
    EXPECT_EQ(listener.take(),
              (Events{"cursor 0 hidden", "changed whole", "history", "rendered both", "file"}));
    EXPECT_EQ(player.plays, 0);
    EXPECT_EQ(model.selectedOscillator(), 1);
    EXPECT_EQ(model.stepCursor(), 0);
    EXPECT_FALSE(model.hasUnsavedChanges());
    EXPECT_EQ(model.fileName(), path);
    EXPECT_EQ(model.undoLabel(), "Load");
    EXPECT_EQ(model.fileSize(), loadFixtureBytes().size());
}

struct FailedLoadCase {
    const char* name;
    const char* fileName; // nothing chosen when empty
    Bytes content;        // nothing written when empty
    const char* boxText;  // no box when empty
    std::string reason;
    friend void PrintTo(const FailedLoadCase& c, std::ostream* out) { *out << c.name; }
};

class FailedLoadTest : public FileCommandsTest,
                       public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLoadTest, ChangesNothing) {
    const FailedLoadCase& c = GetParam();
    const std::string name = c.fileName;
    if (!c.content.empty()) {
        writeFixture(name, c.content);
    }
    if (!name.empty()) {
        dialogs.fileAnswers.push_back(folder / name);
    }
    editFrequency();
    dialogs.saveChangesAnswers.push_back(Answer::Discard);
    const auto before = test::patchState(model.patch());
    listener.take();

    commands.load();

    if (std::string(c.boxText).empty()) {
        EXPECT_TRUE(dialogs.messages.empty());
    } else {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const auto& box = dialogs.messages[0];
        EXPECT_EQ(box.kind, Dialogs::MessageKind::Warning);
        EXPECT_EQ(box.title, "Load Error");
        EXPECT_EQ(box.text, c.boxText);
        EXPECT_NE(box.details.find((folder / name).string() + ": "), std::string::npos)
            << box.details;
        EXPECT_NE(box.details.find(c.reason), std::string::npos) << box.details;
    }
    EXPECT_EQ(test::patchState(model.patch()), before);
    EXPECT_EQ(listener.take(), Events{});
    EXPECT_TRUE(model.hasUnsavedChanges());
    EXPECT_EQ(model.undoLabel(), "Frequency");
    EXPECT_TRUE(model.fileName().empty());
}

Bytes truncatedFixture() {
    Bytes bytes = loadFixtureBytes();
    bytes.pop_back();
    return bytes;
}

Bytes length39Fixture() {
    Bytes bytes = loadFixtureBytes();
    bytes[3] = static_cast<std::uint8_t>((bytes[3] & 0x80) | 39);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedLoadTest,
    ::testing::Values(
        FailedLoadCase{"Cancelled", "", {}, "", ""},
        FailedLoadCase{"Missing", "missing.trq", {}, "Can't open file", "No such file"},
        FailedLoadCase{"Truncated", "truncated.trq", truncatedFixture(), "Can't load file",
                       "file ends after " + std::to_string(truncatedFixture().size()) +
                           " bytes; its header announces " +
                           std::to_string(loadFixtureBytes().size())},
        FailedLoadCase{"Length39", "long.trq", length39Fixture(), "Can't load file",
                       "sample length 39 exceeds 38 blocks"}),
    test::CaseName{});

TEST_F(FileCommandsTest, ABrokenPresetIsToldAndChangesNothing) {
    editFrequency();
    dialogs.saveChangesAnswers.push_back(Answer::Discard);
    const auto before = test::patchState(model.patch());
    const Bytes truncated{0x26, 0x80, 0xC0};

    commands.openPreset("Kick: Broken", truncated);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Load Error");
    EXPECT_EQ(dialogs.messages[0].text, "Can't load preset");
    EXPECT_TRUE(dialogs.messages[0].details.starts_with("Kick: Broken: "));
    EXPECT_EQ(test::patchState(model.patch()), before);
    EXPECT_TRUE(model.hasUnsavedChanges());
}

TEST_F(FileCommandsTest, OpenLoadsANamedFileAfterOfferingToSave) {
    const auto path = writeFixture("dropped.TRQ", loadFixtureBytes());
    editFrequency();
    dialogs.saveChangesAnswers.push_back(Answer::Discard);

    commands.open(path);

    EXPECT_EQ(dialogs.saveChangesQuestions.size(), 1u);
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(model.value(Frequency1), 440.25);
    EXPECT_EQ(model.fileName(), path);
}

// ------------------------------------------------------------------ save

TEST_F(FileCommandsTest, SaveWritesThePatchAndAsksAnewEachTime) {
    editFrequency();
    const auto path = folder / "lead.trq";
    dialogs.fileAnswers.push_back(path);
    listener.take();

    EXPECT_TRUE(commands.save());

    EXPECT_EQ(dialogs.fileRequests,
              (std::vector<Dialogs::FileRequest>{{"Save TRQ", "TRQ files", "*.trq", "trq"}}));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.proceedQuestions.empty());
    EXPECT_EQ(test::readBytes(path), encodePatch(model.patch()));
    EXPECT_EQ(test::folderListing(folder.path()), std::vector<std::string>{"lead.trq"});
    EXPECT_FALSE(model.hasUnsavedChanges());
    EXPECT_EQ(model.fileName(), path);
    EXPECT_EQ(listener.take(), Events{"file"});

    // No name is remembered: the next save asks again, and cancelling it
    // writes nothing.
    const Bytes firstSave = test::readBytes(path);
    editFrequency();
    EXPECT_FALSE(commands.save());
    EXPECT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(test::readBytes(path), firstSave);
    EXPECT_TRUE(model.hasUnsavedChanges());
}

TEST_F(FileCommandsTest, SavingALoadedFileGivesItsBytesBack) {
    // A file written elsewhere: another leading byte and rate code 2.
    Bytes original = loadFixtureBytes();
    original[0] = 0x11;
    original[4] = 2;
    const auto loaded = writeFixture("other.trq", original);
    const auto saved = folder / "saved.trq";
    dialogs.fileAnswers = {loaded, saved};
    dialogs.proceedAnswers = {true};

    commands.load();
    EXPECT_EQ(model.patch().rate, 22050.0f);
    EXPECT_TRUE(commands.save());

    // The rate is the one setting the file cannot keep; the user was told.
    ASSERT_EQ(dialogs.proceedQuestions.size(), 1u);
    const std::string& details = dialogs.proceedQuestions[0].details;
    EXPECT_NE(details.find("sample rate 22050 Hz (stored as 44100 Hz)"), std::string::npos)
        << details;
    EXPECT_EQ(details.find("osc8"), std::string::npos) << details;
    Bytes expected = original;
    expected[0] = 38;
    expected[4] = 3;
    EXPECT_EQ(test::readBytes(saved), expected);
}

class FailedSaveTest : public FileCommandsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedSaveTest, KeepsTheOldFileAndTheUnsavedChanges) {
    const bool oldFileExists = GetParam();
    const Bytes oldBytes = loadFixtureBytes();
    std::filesystem::path path = folder / "missing" / "kick.trq";
    if (oldFileExists) {
        path = writeFixture("kick.trq", oldBytes);
    }
    dialogs.fileAnswers.push_back(path);
    editFrequency();
    const auto listingBefore = test::folderListing(folder.path());

    {
        // Every write of more than one byte fails, as on a full disk.
        const FileSizeLimit limit(1);
        EXPECT_FALSE(commands.save());
    }

    ASSERT_EQ(dialogs.messages.size(), 1u);
    const auto& box = dialogs.messages[0];
    EXPECT_EQ(box.kind, Dialogs::MessageKind::Warning);
    EXPECT_EQ(box.title, "Save Error");
    EXPECT_EQ(box.text, "Can't save file");
    EXPECT_NE(box.details.find(path.string() + ": cannot "), std::string::npos) << box.details;
    EXPECT_NE(box.details.find("Nothing was written"), std::string::npos) << box.details;
    // The old file is whole and nothing else was left behind.
    EXPECT_EQ(test::folderListing(folder.path()), listingBefore);
    if (oldFileExists) {
        EXPECT_EQ(test::readBytes(path), oldBytes);
    }
    EXPECT_TRUE(model.hasUnsavedChanges());
    EXPECT_TRUE(model.fileName().empty());
}

INSTANTIATE_TEST_SUITE_P(Targets, FailedSaveTest, ::testing::Values(true, false),
                         [](const auto& param) {
                             return param.param ? "DiskFullOldFile" : "MissingFolder";
                         });

// What the file cannot hold is named before the chooser; Cancel saves
// nothing, "Save anyway" writes what the file can hold.
struct UnstorableCase {
    const char* name;
    std::function<void(EditorModel&)> edit;
    std::vector<std::string> named; // each in the warning's details
    friend void PrintTo(const UnstorableCase& c, std::ostream* out) { *out << c.name; }
};

class UnstorableSettingsTest
    : public FileCommandsTest,
      public ::testing::WithParamInterface<std::tuple<UnstorableCase, bool>> {};

TEST_P(UnstorableSettingsTest, AreNamedAndTheUserMayCancel) {
    const auto& [c, goOn] = GetParam();
    c.edit(model);
    const auto path = folder / "patch.trq";
    dialogs.fileAnswers.push_back(path);
    dialogs.proceedAnswers.push_back(goOn);
    const auto settings = test::patchState(model.patch());

    EXPECT_EQ(commands.save(), goOn);

    ASSERT_EQ(dialogs.proceedQuestions.size(), 1u);
    const auto& warning = dialogs.proceedQuestions[0];
    EXPECT_EQ(warning.title, "Save TRQ");
    EXPECT_EQ(warning.text, "The patch file can't store these settings as they are:");
    for (const std::string& named : c.named) {
        EXPECT_NE(warning.details.find(named), std::string::npos) << warning.details;
    }
    EXPECT_TRUE(warning.details.ends_with("Save anyway?")) << warning.details;
    // The warning comes before the chooser; cancelling it asks for no file.
    EXPECT_EQ(dialogs.fileRequests.size(), goOn ? 1u : 0u);
    EXPECT_EQ(std::filesystem::exists(path), goOn);
    EXPECT_EQ(model.hasUnsavedChanges(), !goOn);
    // The Patch in the editor keeps every setting either way.
    EXPECT_EQ(test::patchState(model.patch()), settings);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UnstorableSettingsTest,
    ::testing::Combine(
        ::testing::Values(UnstorableCase{"Osc8Source",
                                         [](EditorModel& m) {
                                             m.toggle({FieldId::OscillatorEnabled, 1}, 1);
                                             m.pickSource({FieldId::FrequencySource, 1}, 16);
                                         },
                                         {"\u2022 osc2 frequency source (osc8)", "saved as none"}},
                          UnstorableCase{"StepsWhileTheSequencerIsOff",
                                         [](EditorModel& m) {
                                             m.pressStepKey({StepKey::Action::Note, 0});
                                         },
                                         {"\u2022 sequencer (off): steps", "part that is off"}},
                          UnstorableCase{
                              "SettingsOfAnEffectThatIsOff",
                              [](EditorModel& m) {
                                  m.scroll({FieldId::DelayTime, 0}, ScrollRequest::PageRight, 0);
                              },
                              {"\u2022 delay (off): delay time"}}),
        ::testing::Bool()),
    [](const auto& param) {
        return std::string(std::get<0>(param.param).name) +
               (std::get<1>(param.param) ? "SaveAnyway" : "Cancel");
    });

// ------------------------------------------------ the unsaved-changes offer

struct OfferCase {
    const char* name;
    bool edited;
    Answer answer;
    bool chooserAnswered; // for Save: a file name is given
    bool goesOn;
    friend void PrintTo(const OfferCase& c, std::ostream* out) { *out << c.name; }
};

class OfferToSaveTest : public FileCommandsTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferToSaveTest, AsksOnlyWhenThereIsSomethingToSave) {
    const OfferCase& c = GetParam();
    if (c.edited) {
        editFrequency();
    }
    dialogs.saveChangesAnswers.push_back(c.answer);
    const auto savedPath = folder / "changes.trq";
    dialogs.fileAnswers.push_back(c.chooserAnswered ? std::optional(savedPath) : std::nullopt);
    const Bytes editedBytes = encodePatch(model.patch());

    EXPECT_EQ(commands.offerToSaveChanges(), c.goesOn);

    EXPECT_EQ(dialogs.saveChangesQuestions.size(), c.edited ? 1u : 0u);
    if (c.edited) {
        const auto& question = dialogs.saveChangesQuestions[0];
        EXPECT_EQ(question.title, "Unsaved Changes");
        EXPECT_EQ(question.text, "The patch has changes that are not saved.");
        EXPECT_EQ(question.details, "Do you want to save them first?");
    }
    const bool saved = c.edited && c.answer == Answer::Save && c.chooserAnswered;
    EXPECT_EQ(std::filesystem::exists(savedPath), saved);
    if (saved) {
        EXPECT_EQ(test::readBytes(savedPath), editedBytes);
    }
    EXPECT_EQ(model.hasUnsavedChanges(), c.edited && !saved);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OfferToSaveTest,
    ::testing::Values(OfferCase{"NothingToSave", false, Answer::Cancel, false, true},
                      OfferCase{"Save", true, Answer::Save, true, true},
                      OfferCase{"SaveChooserCancelled", true, Answer::Save, false, false},
                      OfferCase{"Discard", true, Answer::Discard, false, true},
                      OfferCase{"Cancel", true, Answer::Cancel, false, false}),
    test::CaseName{});

TEST_F(FileCommandsTest, TheOfferNamesTheFileThePatchCameFrom) {
    const auto path = writeFixture("kick.trq", loadFixtureBytes());
    commands.open(path);
    editFrequency();
    commands.offerToSaveChanges();
    ASSERT_EQ(dialogs.saveChangesQuestions.size(), 1u);
    EXPECT_EQ(dialogs.saveChangesQuestions[0].text, "\"kick.trq\" has changes that are not saved.");
}

TEST_F(FileCommandsTest, NewGivesTheStartupPatchWithoutAFileAfterOffering) {
    const auto path = writeFixture("kick.trq", loadFixtureBytes());
    commands.open(path);
    editFrequency();
    dialogs.saveChangesAnswers = {Answer::Cancel, Answer::Discard};

    commands.newPatch();
    EXPECT_EQ(model.value(Frequency1), 441.25);

    commands.newPatch();
    const auto startup = std::make_unique<Patch>();
    makeStartupPatch(*startup);
    EXPECT_EQ(test::patchState(model.patch()), test::patchState(*startup));
    EXPECT_TRUE(model.fileName().empty());
    EXPECT_FALSE(model.hasUnsavedChanges());
    EXPECT_EQ(model.undoLabel(), "New");
    EXPECT_EQ(player.plays, 1); // the edit's; "New" plays nothing
}

// ------------------------------------------------------------------- WAV

TEST_F(FileCommandsTest, SaveWavWritesTheCurrentSample) {
    const auto path = folder / "kick.wav";
    dialogs.fileAnswers.push_back(path);

    commands.exportWav();

    EXPECT_EQ(dialogs.fileRequests,
              (std::vector<Dialogs::FileRequest>{{"Save WAV", "WAV files", "*.wav", "wav"}}));
    EXPECT_TRUE(dialogs.messages.empty());
    const Bytes bytes = test::readBytes(path);
    ASSERT_EQ(bytes.size(), 44u + 38u * 2048u);
    EXPECT_EQ(std::memcmp(bytes.data() + 44, model.patch().sample.data(), 38 * 2048), 0);

    commands.exportWav(); // nothing scripted: cancelled
    EXPECT_EQ(test::folderListing(folder.path()), std::vector<std::string>{"kick.wav"});
}

TEST_F(FileCommandsTest, SaveWavIntoAMissingFolderSaysWhyAndLeavesNoFile) {
    const auto path = folder / "missing" / "kick.wav";
    dialogs.fileAnswers.push_back(path);

    commands.exportWav();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    const auto& message = dialogs.messages[0];
    EXPECT_EQ(message.kind, Dialogs::MessageKind::Warning);
    EXPECT_EQ(message.title, "Save WAV");
    EXPECT_TRUE(
        message.text.starts_with("The sample could not be saved as \"" + path.string() + "\".\n\n"))
        << message.text;
    // The reason follows the file name.
    EXPECT_GT(message.text.size(), path.string().size() + 40);
    EXPECT_TRUE(test::folderListing(folder.path()).empty());
}

} // namespace
} // namespace kilosynth
