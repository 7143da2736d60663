#pragma once

#include "ui/services/DialogService.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace kilosynth {

// The dialogs as the user sees them: QFileDialog, QMessageBox, exec().
class QtDialogService final : public DialogService {
public:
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
    QPointer<QWidget> parentWidget;
};

// `fileName` with ".suffix" appended when its last component has no
// extension, as a file chooser with a default extension does: "drum" becomes
// "drum.wav", "drum.wav" and "drum.raw" stay.
QString withDefaultSuffix(const QString& fileName, const QString& suffix);

} // namespace kilosynth
