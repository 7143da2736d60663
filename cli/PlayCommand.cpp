#include "audio/Preview.h"
#include "cli/Commands.h"
#include "engine/Patch.h"
#include "storage/FileIo.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace kilosynth::cli {

namespace {

class PlayCommand final : public Command {
public:
    explicit PlayCommand(CLI::App* subcommand) : Command(subcommand) {
        subcommand->add_option("input", input_, "Patch file (.trq) to play")->required();
        // Someone at a terminal wants to hear it; a script usually does not wait.
        wait_ = isatty(STDOUT_FILENO) != 0;
        // Two plain flags, each with its own line of help; taken as they come,
        // so the last one given wins.
        subcommand
            ->add_flag_callback(
                "--wait", [this] { wait_ = true; },
                "Return only when the sample has played (the default at a terminal)")
            ->trigger_on_parse();
        subcommand
            ->add_flag_callback(
                "--no-wait", [this] { wait_ = false; },
                "Return at once, which ends the sound (the default when the "
                "output is not a terminal)")
            ->trigger_on_parse();
    }

    int run() override {
        const auto patchOwner = std::make_unique<Patch>();
        Patch& patch = *patchOwner;
        if (const FileResult loaded = loadPatchFile(input_, patch); !loaded.ok()) {
            reportError(input_, loaded.error);
            return ExitFileError;
        }
        patch.render();
        if (!initPreview()) {
            reportError("no audio device", previewError());
            return ExitNoAudio;
        }
        playSample(patch);
        if (wait_) {
            // The device plays on its own thread; look in now and then.
            while (previewProgress().playing) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        shutdownPreview();
        return ExitSuccess;
    }

private:
    std::string input_;
    bool wait_ = false;
};

} // namespace

std::unique_ptr<Command> addPlayCommand(CLI::App& app) {
    CLI::App* subcommand = app.add_subcommand(
        "play", "Render a patch file and play it through the preview (22050 samples per second, "
                "as in the editor)");
    return std::make_unique<PlayCommand>(subcommand);
}

} // namespace kilosynth::cli
