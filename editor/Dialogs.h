#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kilosynth {

// The file choosers, message boxes and questions of the editor's commands.
// The toolkit shows real ones; tests answer them from a script. Texts are
// UTF-8.
class Dialogs {
public:
    // What a file chooser offers: its title, one filter and the suffix added
    // to a name typed without one.
    struct FileRequest {
        std::string title;
        std::string filterName;    // "WAV files"
        std::string filterPattern; // "*.wav"
        std::string defaultSuffix; // "wav"
        friend bool operator==(const FileRequest&, const FileRequest&) = default;
    };

    enum class MessageKind { Information, Warning };

    // The answers to "save the changes first?".
    enum class SaveChangesAnswer { Save, Discard, Cancel };

    virtual ~Dialogs() = default;

    // The chosen file, starting from an empty name; nothing when cancelled.
    virtual std::optional<std::filesystem::path> askSaveFileName(const FileRequest& request) = 0;
    virtual std::optional<std::filesystem::path> askOpenFileName(const FileRequest& request) = 0;

    // A message box with a single OK button; `details`, when not empty, is
    // shown under the text (the file and the reason of a failure).
    virtual void showMessage(MessageKind kind, const std::string& title, const std::string& text,
                             const std::string& details) = 0;

    // Asks whether to save changes before they would be lost. Closing the
    // box is Cancel.
    virtual SaveChangesAnswer askToSaveChanges(const std::string& title, const std::string& text,
                                               const std::string& details) = 0;

    // A warning with Yes and Cancel; true only for Yes.
    virtual bool askToProceed(const std::string& title, const std::string& text,
                              const std::string& details) = 0;
};

} // namespace kilosynth
