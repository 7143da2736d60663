#include "cli/CArrayHeader.h"
#include "cli/Commands.h"
#include "storage/AtomicWrite.h"
#include "storage/FileIo.h"
#include "storage/PatchFile.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kilosynth::cli {

namespace {

namespace fs = std::filesystem;

class ExportCCommand final : public Command {
public:
    explicit ExportCCommand(CLI::App* subcommand) : Command(subcommand) {
        subcommand->add_option("inputs", inputs_, "Patch files (.trq) to embed")->required();
        subcommand->add_option("-o,--output", output_,
                               "C header to write (standard output when not given)");
        subcommand->add_option("--name", name_,
                               "Name of the array, for a single input (default: the file's "
                               "name, e.g. kick for kick.trq)");
    }

    int run() override {
        std::vector<CArray> arrays;
        if (const int status = nameArrays(arrays); status != ExitSuccess) {
            return status;
        }
        // Every input is read and checked before anything is written: a file
        // the player would refuse never reaches an intro.
        bool allRead = true;
        for (std::size_t k = 0; k < inputs_.size(); ++k) {
            allRead = readChecked(inputs_[k], arrays[k].bytes) && allRead;
        }
        if (!allRead) {
            return ExitFileError;
        }

        const std::string header = cArrayHeader(arrays);
        if (output_.empty()) {
            std::cout << header;
            return ExitSuccess;
        }
        const std::vector<std::uint8_t> bytes(header.begin(), header.end());
        if (const FileResult written = writeFileAtomically(output_, bytes); !written.ok()) {
            reportError(output_, written.error);
            return ExitFileError;
        }
        return ExitSuccess;
    }

private:
    int nameArrays(std::vector<CArray>& arrays) const {
        if (!name_.empty()) {
            if (inputs_.size() > 1) {
                reportError("--name", "names the array of a single input; " +
                                          std::to_string(inputs_.size()) + " were given");
                return ExitUsage;
            }
            if (!isArrayName(name_)) {
                reportError("--name", "\"" + name_ + "\" is not a name a C program can use");
                return ExitUsage;
            }
        }
        std::set<std::string> names;
        for (const std::string& input : inputs_) {
            const std::string name = name_.empty() ? arrayNameForFile(input) : name_;
            if (!names.insert(name).second) {
                reportError(input, "another input is named " + name +
                                       " too; embed it with "
                                       "another command and --name");
                return ExitUsage;
            }
            std::error_code ignored;
            if (!output_.empty() && fs::equivalent(output_, input, ignored)) {
                reportError(output_, "refusing to overwrite an input");
                return ExitUsage;
            }
            arrays.push_back({name, fs::path(input).filename().string(), {}});
        }
        return ExitSuccess;
    }

    // The file's bytes, exactly as they are, once the reader accepts them.
    static bool readChecked(const std::string& input, std::vector<std::uint8_t>& bytes) {
        if (const FileResult read = readPatchFileBytes(input, bytes); !read.ok()) {
            reportError(input, read.error);
            return false;
        }
        const auto patch = std::make_unique<Patch>();
        if (const ReadResult applied = readPatch(*patch, bytes); !applied) {
            reportError(input, applied.error);
            return false;
        }
        return true;
    }

    std::vector<std::string> inputs_;
    std::string output_;
    std::string name_;
};

} // namespace

std::unique_ptr<Command> addExportCCommand(CLI::App& app) {
    CLI::App* subcommand = app.add_subcommand(
        "export-c", "Write patch files as C arrays to embed in an intro (see kilosynth.h)");
    return std::make_unique<ExportCCommand>(subcommand);
}

} // namespace kilosynth::cli
