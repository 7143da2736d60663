#include "editor/PatchFileCommands.h"

#include "editor/Dialogs.h"
#include "editor/EditorModel.h"
#include "storage/PatchFile.h"

#include <string>
#include <vector>

namespace kilosynth {

namespace {

using MessageKind = Dialogs::MessageKind;

Dialogs::FileRequest patchFileRequest(const std::string& title) {
    return {title, "TRQ files", "*.trq", "trq"};
}

// The path as the system writes it, in UTF-8.
std::string displayPath(std::filesystem::path path) {
    const std::u8string text = path.make_preferred().u8string();
    return {text.begin(), text.end()};
}

// `text` in double quotes. Appended piece by piece: `"\"" + text` trips a
// false -Wrestrict in GCC 12 at -O3.
std::string quoted(const std::string& text) {
    std::string result(1, '"');
    result += text;
    result += '"';
    return result;
}

// "folder/kick.trq: file ends after 39 bytes; its header announces 46"
std::string failureDetails(const std::filesystem::path& path, const std::string& reason) {
    return displayPath(path) + ": " + reason;
}

} // namespace

PatchFileCommands::PatchFileCommands(EditorModel& editorModel, Dialogs& editorDialogs)
    : model(editorModel), dialogs(editorDialogs) {}

void PatchFileCommands::load() {
    if (!offerToSaveChanges()) {
        return;
    }
    if (const auto path = dialogs.askOpenFileName(patchFileRequest("Load TRQ"))) {
        loadFile(*path);
    }
}

void PatchFileCommands::open(const std::filesystem::path& path) {
    if (offerToSaveChanges()) {
        loadFile(path);
    }
}

void PatchFileCommands::openPreset(const std::string& name, std::span<const std::uint8_t> bytes) {
    if (!offerToSaveChanges()) {
        return;
    }
    const FileResult result = model.loadPreset(name, bytes);
    if (!result.ok()) {
        dialogs.showMessage(MessageKind::Warning, "Load Error", "Can't load preset",
                            name + ": " + result.error);
    }
}

void PatchFileCommands::loadFile(const std::filesystem::path& path) {
    // A file that is refused leaves the Patch and every view as they were.
    const FileResult result = model.load(path);
    if (!result.ok()) {
        const std::string text =
            result.status == FileResult::Status::CannotOpen ? "Can't open file" : "Can't load file";
        dialogs.showMessage(MessageKind::Warning, "Load Error", text,
                            failureDetails(path, result.error));
    }
}

bool PatchFileCommands::save() {
    if (!confirmUnstorableFields()) {
        return false;
    }
    // No name is remembered: each save asks anew.
    const auto path = dialogs.askSaveFileName(patchFileRequest("Save TRQ"));
    if (!path) {
        return false;
    }
    const FileResult result = model.save(*path);
    if (!result.ok()) {
        // The writer replaces the file only once the new one is complete.
        dialogs.showMessage(MessageKind::Warning, "Save Error", "Can't save file",
                            failureDetails(*path, result.error) +
                                "\n\nNothing was written; an existing file is unchanged.");
        return false;
    }
    return true;
}

bool PatchFileCommands::confirmUnstorableFields() {
    const std::vector<std::string> fields = unstorableFields(model.patch());
    if (fields.empty()) {
        return true;
    }
    std::string details;
    bool namesOsc8 = false;
    bool namesPartsThatAreOff = false;
    for (const std::string& field : fields) {
        details += "\u2022 ";
        details += field;
        details += '\n';
        namesOsc8 = namesOsc8 || field.ends_with("(osc8)");
        namesPartsThatAreOff = namesPartsThatAreOff || field.find(" (off):") != std::string::npos;
    }
    details += "\n";
    if (namesOsc8) {
        details += "A modulation source of osc8 is saved as none. ";
    }
    if (namesPartsThatAreOff) {
        details += "The settings of a part that is off are not saved. ";
    }
    details += "Save anyway?";
    return dialogs.askToProceed("Save TRQ",
                                "The patch file can't store these settings as they are:", details);
}

bool PatchFileCommands::offerToSaveChanges() {
    if (!model.hasUnsavedChanges()) {
        return true;
    }
    const std::string text =
        model.fileName().empty()
            ? std::string("The patch has changes that are not saved.")
            : quoted(displayPath(model.fileName().filename())) + " has changes that are not saved.";
    switch (dialogs.askToSaveChanges("Unsaved Changes", text, "Do you want to save them first?")) {
    case Dialogs::SaveChangesAnswer::Save:
        return save();
    case Dialogs::SaveChangesAnswer::Discard:
        return true;
    case Dialogs::SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

void PatchFileCommands::newPatch() {
    if (offerToSaveChanges()) {
        model.newPatch();
    }
}

void PatchFileCommands::exportWav() {
    const auto path = dialogs.askSaveFileName({"Save WAV", "WAV files", "*.wav", "wav"});
    if (!path) {
        return;
    }
    const FileResult result = model.exportWav(*path);
    if (!result.ok()) {
        dialogs.showMessage(MessageKind::Warning, "Save WAV",
                            "The sample could not be saved as " + quoted(displayPath(*path)) +
                                ".\n\n" + result.error,
                            std::string());
    }
}

} // namespace kilosynth
