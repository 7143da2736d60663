#include "cli/Commands.h"
#include "engine/Patch.h"
#include "storage/FileIo.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace kilosynth::cli {

namespace {

namespace fs = std::filesystem;

// What became of one input: nothing to say, an error line, or an exception
// that ends the batch (running out of memory), raised where the input would
// have been reported.
struct Outcome {
    std::optional<std::pair<std::string, std::string>> error; // subject, message
    std::exception_ptr exception;
};

// More threads than this only cost memory (a Patch each).
constexpr unsigned MaxJobs = 1024;

// The number of cores, or 1 where the system cannot tell.
unsigned coreCount() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, MaxJobs);
}

class RenderCommand final : public Command {
public:
    explicit RenderCommand(CLI::App* subcommand) : Command(subcommand) {
        subcommand->add_option("inputs", inputs_, "Patch files (.trq) to render")->required();
        subcommand
            ->add_option("-o,--output", output_,
                         "WAV file to write; with a folder (it must exist; a name ending in / "
                         "always names one) each input becomes FOLDER/NAME.wav. Several inputs "
                         "need a folder")
            ->required();
        subcommand->add_flag("--float", floatSamples_,
                             "Write 32-bit float samples of the mix instead of 16-bit PCM");
        subcommand
            ->add_option("-j,--jobs", jobs_,
                         "Inputs rendered at the same time (default: the number of cores); the "
                         "files, messages and exit status are those of one at a time")
            ->check(CLI::Range(1u, MaxJobs));
    }

    int run() override {
        std::vector<fs::path> targets;
        if (const int status = planTargets(targets); status != ExitSuccess) {
            return status;
        }
        int status = ExitSuccess;
        renderAll(targets, [&](Outcome& outcome) {
            if (outcome.exception) {
                std::rethrow_exception(outcome.exception);
            }
            if (outcome.error) {
                reportError(outcome.error->first, outcome.error->second);
                status = ExitFileError; // report it, and go on with the others
            }
        });
        return status;
    }

private:
    bool outputIsFolder() const {
        const char last = output_.empty() ? '\0' : output_.back();
        std::error_code ignored;
        return last == '/' || last == fs::path::preferred_separator ||
               fs::is_directory(output_, ignored);
    }

    // Works out every file to write before anything is written, so a usage
    // error never leaves half a batch behind.
    int planTargets(std::vector<fs::path>& targets) const {
        const bool toFolder = outputIsFolder();
        if (toFolder) {
            std::error_code ignored;
            if (!fs::is_directory(output_, ignored)) {
                reportError(output_, "no such folder");
                return ExitUsage;
            }
        } else if (inputs_.size() > 1) {
            reportError(output_, "several inputs need -o to name a folder");
            return ExitUsage;
        }

        // A target is an input when it is the same file, whatever the name
        // (a symbolic or hard link): the device and inode of every input
        // that exists, looked up once. A target that does not exist yet is
        // no input.
        std::set<std::pair<dev_t, ino_t>> inputFiles;
        for (const std::string& input : inputs_) {
            if (struct stat st{}; ::stat(input.c_str(), &st) == 0) {
                inputFiles.emplace(st.st_dev, st.st_ino);
            }
        }

        std::set<fs::path> seen;
        for (const fs::path input : inputs_) {
            fs::path target = output_;
            if (toFolder) {
                target = fs::path(output_) / input.stem();
                target += ".wav";
            }
            if (!seen.insert(target.lexically_normal()).second) {
                reportError(target.string(), "two inputs would be written to this file");
                return ExitUsage;
            }
            if (struct stat st{};
                ::stat(target.c_str(), &st) == 0 && inputFiles.contains({st.st_dev, st.st_ino})) {
                reportError(target.string(), "refusing to overwrite an input");
                return ExitUsage;
            }
            targets.push_back(std::move(target));
        }
        return ExitSuccess;
    }

    // Renders every input to its target on up to jobs_ threads and hands
    // each outcome to `report` on this thread, in input order, as soon as it
    // and every earlier one are there. An exception from `report` stops the
    // batch: inputs not yet begun are not rendered.
    template <class Report> void renderAll(const std::vector<fs::path>& targets, Report report) {
        const std::size_t count = inputs_.size();
        const std::size_t threadCount = std::min<std::size_t>(jobs_, count);
        if (threadCount <= 1) {
            for (std::size_t k = 0; k < count; ++k) {
                Outcome outcome = renderOne(inputs_[k], targets[k]);
                report(outcome);
            }
            return;
        }

        std::mutex mutex;
        std::condition_variable finished;
        std::vector<std::optional<Outcome>> outcomes(count);
        std::atomic<std::size_t> next{0};
        const auto work = [&](std::stop_token stop) {
            for (std::size_t k = next++; k < count && !stop.stop_requested(); k = next++) {
                Outcome outcome = renderOne(inputs_[k], targets[k]);
                {
                    const std::lock_guard lock(mutex);
                    outcomes[k] = std::move(outcome);
                }
                finished.notify_all();
            }
        };
        // Joined, after a stop request, when this function is left.
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < threadCount; ++t) {
            try {
                threads.emplace_back(work);
            } catch (const std::system_error&) {
                break; // no more threads to be had: those there do the work
            }
        }
        if (threads.empty()) {
            work(std::stop_token());
        }
        for (std::size_t k = 0; k < count; ++k) {
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return outcomes[k].has_value(); });
            Outcome outcome = std::move(*outcomes[k]);
            lock.unlock();
            report(outcome);
        }
    }

    // A fresh Patch for every input: defaults, zero-filled buffers, the file
    // applied, one render. The same file always gives the same samples.
    Outcome renderOne(const std::string& input, const fs::path& target) const {
        Outcome outcome;
        try {
            const auto patchOwner = std::make_unique<Patch>();
            Patch& patch = *patchOwner;
            if (const FileResult loaded = loadPatchFile(input, patch); !loaded.ok()) {
                outcome.error.emplace(input, loaded.error);
                return outcome;
            }
            patch.render();
            const FileResult written =
                floatSamples_ ? exportFloatWav(target, patch) : exportWav(target, patch);
            if (!written.ok()) {
                outcome.error.emplace(target.string(), written.error);
            }
        } catch (...) {
            outcome.exception = std::current_exception();
        }
        return outcome;
    }

    std::vector<std::string> inputs_;
    std::string output_;
    bool floatSamples_ = false;
    unsigned jobs_ = coreCount();
};

} // namespace

std::unique_ptr<Command> addRenderCommand(CLI::App& app) {
    CLI::App* subcommand = app.add_subcommand(
        "render", "Render patch files to WAV: 16-bit PCM at the patch's rate, or 32-bit float");
    return std::make_unique<RenderCommand>(subcommand);
}

} // namespace kilosynth::cli
