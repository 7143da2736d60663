#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace kilosynth {

class Dialogs;
class EditorModel;

// The File menu's commands on the model, with their choosers, questions
// and messages: Load, Save (which "Save As" runs too), "Save WAV", the
// question before unsaved changes would be lost, and opening a file named
// without a chooser (a drop, the command line).
class PatchFileCommands {
public:
    PatchFileCommands(EditorModel& model, Dialogs& dialogs);

    // Offers to save unsaved changes, then asks for a patch file and loads it.
    void load();

    // Offers to save unsaved changes, then loads `path`.
    void open(const std::filesystem::path& path);

    // Offers to save unsaved changes, then loads a preset built into the
    // program: the Patch then belongs to no file.
    void openPreset(const std::string& name, std::span<const std::uint8_t> bytes);

    // Names what the file cannot hold and lets the user cancel, asks for a
    // file name and writes the Patch. True only when the file was written.
    bool save();

    // While the Patch has unsaved changes, asks whether to save them first.
    // True when the caller may go on: nothing to save, saved, or discarded.
    bool offerToSaveChanges();

    // "New": offers to save unsaved changes, then starts the start-up Patch.
    void newPatch();

    // Asks for a file name and writes the current sample as a WAV file.
    void exportWav();

private:
    void loadFile(const std::filesystem::path& path);
    bool confirmUnstorableFields();

    EditorModel& model;
    Dialogs& dialogs;
};

} // namespace kilosynth
