// What the atomic writer does with what it finds at the target: it writes
// only over a regular file, leaves everything else as it was, keeps the old
// file's permissions and owner, clears the leftovers of killed runs, and
// turns a file size limit into a plain write error.

#include "storage/AtomicWrite.h"
#include "storage/FileDescriptor.h"
#include "storage/TemporaryFileName.h"
#include "tests/support/AsUnprivilegedUser.h"
#include "tests/support/CaseName.h"
#include "tests/support/DiskState.h"
#include "tests/support/Files.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kilosynth {
namespace {

namespace fs = std::filesystem;
using test::bytesOf;
using test::TempDir;
using Lines = std::vector<std::string>;

const std::vector<std::uint8_t> NewContent = bytesOf("NEW");

void makeFile(const fs::path& path, const std::string& text) {
    test::writeBytes(path, bytesOf(text));
}

std::string errorText(std::errc error) {
    return std::make_error_code(error).message();
}

// File names at and around the longest a folder takes (255 bytes here).
const std::string Name250 = std::string(246, 'n') + ".wav";
const std::string Name255 = std::string(251, 'n') + ".wav";
const std::string Name256 = std::string(252, 'n') + ".wav";

struct TargetCase {
    const char* name;
    // Prepares the folder and returns the target; an empty path when this
    // system does not let the test make what it needs (a device node, a file
    // of another user).
    fs::path (*prepare)(const fs::path& dir);
    std::string message; // empty when the write succeeds
    Lines after;         // what is on disk afterwards (test::diskState)
    friend void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }
};

class AtomicWriteTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(AtomicWriteTarget, WritesOnlyOverARegularFile) {
    const auto& c = GetParam();
    const TempDir dir;
    const fs::path target = c.prepare(dir.path());
    if (target.empty()) {
        GTEST_SKIP() << "cannot make a device node or change an owner here (needs root)";
    }

    const FileResult result = writeFileAtomically(target, NewContent);

    if (c.message.empty()) {
        EXPECT_TRUE(result.ok()) << result.error;
    } else {
        EXPECT_EQ(result.status, FileResult::Status::WriteFailed);
    }
    EXPECT_EQ(result.error, c.message);
    EXPECT_EQ(test::diskState(dir.path()), c.after);
}

const std::string HiddenTemporary = ".out.wav.0123abcd.tmp";

const std::vector<TargetCase> TargetCases = {
    {"newFile", [](const fs::path& dir) { return dir / "out.wav"; }, "", {"out.wav = NEW"}},
    {"regularFile",
     [](const fs::path& dir) {
         makeFile(dir / "out.wav", "old");
         return dir / "out.wav";
     },
     "",
     {"out.wav = NEW"}},
    {"symlinkToARegularFile",
     [](const fs::path& dir) {
         makeFile(dir / "real.wav", "old");
         fs::create_symlink("real.wav", dir / "link.wav");
         return dir / "link.wav";
     },
     "",
     {"link.wav -> real.wav", "real.wav = NEW"}},
    {"symlinkIntoAnotherFolder",
     [](const fs::path& dir) {
         fs::create_directory(dir / "sub");
         makeFile(dir / "sub" / "real.wav", "old");
         fs::create_symlink("sub/real.wav", dir / "link.wav");
         return dir / "link.wav";
     },
     "",
     {"link.wav -> sub/real.wav", "sub/", "sub/real.wav = NEW"}},
    {"danglingSymlink",
     [](const fs::path& dir) {
         fs::create_symlink("missing.wav", dir / "link.wav");
         return dir / "link.wav";
     },
     "it is a symbolic link to a missing file",
     {"link.wav -> missing.wav"}},
    {"symlinkLoop",
     [](const fs::path& dir) {
         fs::create_symlink("b.wav", dir / "a.wav");
         fs::create_symlink("a.wav", dir / "b.wav");
         return dir / "a.wav";
     },
     "cannot follow the symbolic link: " + errorText(std::errc::too_many_symbolic_link_levels),
     {"a.wav -> b.wav", "b.wav -> a.wav"}},
    {"fifo",
     [](const fs::path& dir) { return test::makeFifo(dir / "out.wav"); },
     "it is a FIFO (named pipe), not a regular file",
     {"out.wav: FIFO"}},
    {"deviceNode",
     [](const fs::path& dir) { return test::makeDeviceNode(dir / "null"); },
     "it is a device, not a regular file",
     {"null: device 1,3"}},
    {"symlinkToADeviceNode",
     [](const fs::path& dir) {
         fs::create_symlink("null", dir / "out.wav");
         return test::makeDeviceNode(dir / "null").empty() ? fs::path() : dir / "out.wav";
     },
     "it is a device, not a regular file",
     {"null: device 1,3", "out.wav -> null"}},
    {"socket",
     [](const fs::path& dir) { return test::makeSocket(dir / "out.sock"); },
     "it is a socket, not a regular file",
     {"out.sock: socket"}},
    {"folder",
     [](const fs::path& dir) {
         fs::create_directory(dir / "sub");
         makeFile(dir / "sub" / "keep", "old");
         return dir / "sub";
     },
     "it is a folder, not a file",
     {"sub/", "sub/keep = old"}},
    {"readOnlyFile",
     [](const fs::path& dir) {
         makeFile(dir / "out.wav", "old");
         chmod((dir / "out.wav").c_str(), 0444);
         return dir / "out.wav";
     },
     "the file is read-only",
     {"out.wav = old"}},
    {"hardLinkedFile",
     [](const fs::path& dir) {
         makeFile(dir / "a.wav", "old");
         fs::create_hard_link(dir / "a.wav", dir / "b.wav");
         return dir / "b.wav";
     },
     "the file has 2 hard links; the other names would keep the old content",
     {"a.wav = old", "b.wav = old"}},
    {"name250Bytes", [](const fs::path& dir) { return dir / Name250; }, "", {Name250 + " = NEW"}},
    {"name255Bytes",
     [](const fs::path& dir) {
         makeFile(dir / Name255, "old");
         return dir / Name255;
     },
     "",
     {Name255 + " = NEW"}},
    {"nameTooLong",
     [](const fs::path& dir) { return dir / Name256; },
     "cannot create the file: " + errorText(std::errc::filename_too_long),
     {}},
    {"leftoversOfKilledRuns",
     [](const fs::path& dir) {
         makeFile(dir / "out.wav", "old");
         makeFile(dir / HiddenTemporary, "half");
         makeFile(dir / ".out.wav.ffffffff.tmp", "");
         return dir / "out.wav";
     },
     "",
     {"out.wav = NEW"}},
    {"leftoverOfALongName",
     [](const fs::path& dir) {
         makeFile(dir / TemporaryFileName(Name255, 255).make(0x1234), "half");
         return dir / Name255;
     },
     "",
     {Name255 + " = NEW"}},
    {"filesThatAreNotLeftovers",
     [](const fs::path& dir) {
         for (const char* name : {".other.wav.0123abcd.tmp", ".out.wav.0123ABCD.tmp",
                                  ".out.wav.0123abc.tmp", "out.wav.0123abcd.tmp", ".out.wav.tmp"}) {
             makeFile(dir / name, "keep");
         }
         fs::create_directory(dir / HiddenTemporary);
         return dir / "out.wav";
     },
     "",
     {".other.wav.0123abcd.tmp = keep", ".out.wav.0123ABCD.tmp = keep",
      ".out.wav.0123abc.tmp = keep", HiddenTemporary + "/", ".out.wav.tmp = keep", "out.wav = NEW",
      "out.wav.0123abcd.tmp = keep"}},
    {"leftoverOfAnotherUser",
     [](const fs::path& dir) {
         makeFile(dir / HiddenTemporary, "theirs");
         if (lchown((dir / HiddenTemporary).c_str(), 1234, 1234) != 0) {
             return fs::path();
         }
         return dir / "out.wav";
     },
     "",
     {HiddenTemporary + " = theirs", "out.wav = NEW"}},
};

INSTANTIATE_TEST_SUITE_P(Storage, AtomicWriteTarget, ::testing::ValuesIn(TargetCases),
                         test::CaseName{});

// A writer still at work holds its temporary file locked: a second writer of
// the same target leaves it alone.
TEST(AtomicWrite, LeavesATemporaryFileThatARunningWriterHolds) {
    const TempDir dir;
    makeFile(dir / HiddenTemporary, "in progress");
    const FileDescriptor held(::open((dir / HiddenTemporary).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(flock(held.get(), LOCK_EX), 0);

    ASSERT_TRUE(writeFileAtomically(dir / "out.wav", NewContent).ok());

    EXPECT_EQ(test::diskState(dir.path()),
              (Lines{HiddenTemporary + " = in progress", "out.wav = NEW"}));
}

struct ModeCase {
    const char* name;
    mode_t before;
    mode_t after;
    bool otherOwner; // the old file belongs to uid and gid 1234 (needs root)
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

// Stands in for the temporary file and notes its permissions and owner as
// the first byte is written.
struct FirstWriteWitness {
    struct stat atFirstWrite {};
    bool wrote = false;

    OutputFileFactory factory() {
        return [this](const fs::path& path, std::error_code& error) -> std::unique_ptr<OutputFile> {
            auto file = StdioOutputFile::create(path, error);
            if (file == nullptr) {
                return nullptr;
            }
            return std::make_unique<Witnessed>(std::move(file), path, *this);
        };
    }

    class Witnessed final : public OutputFile {
    public:
        Witnessed(std::unique_ptr<OutputFile> file, fs::path path, FirstWriteWitness& witness)
            : file_(std::move(file)), path_(std::move(path)), witness_(witness) {}
        std::error_code write(std::span<const std::uint8_t> bytes) override {
            if (!witness_.wrote) {
                witness_.wrote = lstat(path_.c_str(), &witness_.atFirstWrite) == 0;
            }
            return file_->write(bytes);
        }
        std::error_code sync() override { return file_->sync(); }
        std::error_code close() override { return file_->close(); }

    private:
        std::unique_ptr<OutputFile> file_;
        fs::path path_;
        FirstWriteWitness& witness_;
    };
};

class AtomicWriteMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(AtomicWriteMode, TheNewFileTakesTheOldOnesPermissionsBeforeItsContent) {
    const auto& c = GetParam();
    const TempDir dir;
    const auto target = dir / "out.trq";
    makeFile(target, "old");
    ASSERT_EQ(chmod(target.c_str(), c.before), 0);
    uid_t owner = geteuid();
    gid_t group = getegid();
    if (c.otherOwner) {
        owner = group = 1234;
        if (lchown(target.c_str(), owner, group) != 0) {
            GTEST_SKIP() << "cannot give a file to another user here (needs root)";
        }
    }
    FirstWriteWitness witness;

    ASSERT_TRUE(writeFileAtomically(target, NewContent, witness.factory()).ok());

    struct stat st {};
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    // Already so while the content was written: never open to more people.
    ASSERT_TRUE(witness.wrote);
    EXPECT_EQ(witness.atFirstWrite.st_mode & 07777, c.after);
    EXPECT_EQ(witness.atFirstWrite.st_uid, owner);
    EXPECT_EQ(witness.atFirstWrite.st_gid, group);
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    EXPECT_EQ(test::readBytes(target), NewContent);
}

INSTANTIATE_TEST_SUITE_P(Storage, AtomicWriteMode,
                         ::testing::Values(ModeCase{"ownerOnly", 0600, 0600, false},
                                           ModeCase{"groupReadable", 0640, 0640, false},
                                           ModeCase{"everyoneReadable", 0664, 0664, false},
                                           ModeCase{"writeOnly", 0200, 0200, false},
                                           ModeCase{"setIdBitsDropped", 06754, 0754, false},
                                           ModeCase{"anotherUsersFile", 0640, 0640, true}),
                         test::CaseName{});

// Sets the process's umask for the life of the object.
class Umask {
public:
    explicit Umask(mode_t mask) : saved_(umask(mask)) {}
    ~Umask() { umask(saved_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t saved_;
};

TEST(AtomicWrite, ANewFileGetsTheUsualPermissionsOfTheUmask) {
    for (const auto& [mask, expected] : {std::pair<mode_t, mode_t>{027, 0640}, {0, 0666}}) {
        const TempDir dir;
        const Umask scoped(mask);
        ASSERT_TRUE(writeFileAtomically(dir / "new.wav", NewContent).ok());
        struct stat st {};
        ASSERT_EQ(lstat((dir / "new.wav").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, expected) << "umask " << mask;
    }
}

// Lowers the largest file this process may write for the life of the
// object; SIGXFSZ keeps its default action, which ends the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

TEST(AtomicWrite, AFileSizeLimitIsAWriteErrorNotTheEndOfTheProgram) {
    ASSERT_EQ(std::signal(SIGXFSZ, SIG_DFL), SIG_DFL);
    const TempDir dir;
    const auto target = dir / "out.wav";
    makeFile(target, "old");
    const std::vector<std::uint8_t> large(100000, 0x5A);
    FileResult result;
    {
        const FileSizeLimit limit(4096);
        result = writeFileAtomically(target, large);
    }
    EXPECT_EQ(result.status, FileResult::Status::WriteFailed);
    EXPECT_NE(result.error.find(errorText(std::errc::file_too_large)), std::string::npos)
        << result.error;
    EXPECT_EQ(test::diskState(dir.path()), Lines{"out.wav = old"});
    // Nothing is left pending or blocked for later.
    sigset_t pending;
    sigset_t blocked;
    ASSERT_EQ(sigpending(&pending), 0);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &blocked), 0);
    EXPECT_EQ(sigismember(&pending, SIGXFSZ), 0);
    EXPECT_EQ(sigismember(&blocked, SIGXFSZ), 0);
}

TEST(AtomicWrite, RefusesAFileTheUserMayNotWrite) {
    // Writable by its group only; the writer is neither its owner nor in it.
    // The folder is open to all, so the refusal is about the file alone.
    const TempDir dir;
    const auto folder = dir / "shared";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::all);
    fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);
    makeFile(folder / "out.wav", "old");
    ASSERT_EQ(chmod((folder / "out.wav").c_str(), 0060), 0);

    const auto result = test::asUnprivilegedUser(
        [&folder] { return writeFileAtomically(folder / "out.wav", NewContent); });

    ASSERT_TRUE(result.has_value()) << "could not write as another user";
    EXPECT_EQ(result->status, FileResult::Status::WriteFailed);
    EXPECT_EQ(result->error, "cannot replace the file: " + errorText(std::errc::permission_denied));
    ASSERT_EQ(chmod((folder / "out.wav").c_str(), 0600), 0);
    EXPECT_EQ(test::diskState(folder), Lines{"out.wav = old"});
}

} // namespace
} // namespace kilosynth
