#pragma once

#include "ui/services/DialogService.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace kilosynth {

class EditorSettings;

// The dialogs as the user sees them: QFileDialog, QMessageBox, exec(). The
// file choosers start in the folder of the last file chosen.
class QtDialogService final : public DialogService {
public:
    explicit QtDialogService(EditorSettings& editorSettings) : settings(editorSettings) {}

    void setParentWidget(QWidget* parent) override { parentWidget = parent; }

    std::optional<std::filesystem::path> askSaveFileName(const FileRequest& request) override;
    std::optional<std::filesystem::path> askOpenFileName(const FileRequest& request) override;
    void showMessage(MessageKind kind, const std::string& title, const std::string& text,
                     const std::string& details) override;
    SaveChangesAnswer askToSaveChanges(const std::string& title, const std::string& text,
                                       const std::string& details) override;
    bool askToProceed(const std::string& title, const std::string& text,
                      const std::string& details) override;
    void runModal(QDialog& dialog) override;

private:
    std::optional<std::filesystem::path> askFileName(const FileRequest& request, bool save);

    EditorSettings& settings;
    QPointer<QWidget> parentWidget;
};

// `fileName` with ".suffix" appended when its last component has no
// extension, as a file chooser with a default extension does: "drum" becomes
// "drum.wav", "drum.wav" and "drum.raw" stay.
QString withDefaultSuffix(const QString& fileName, const QString& suffix);

} // namespace kilosynth
