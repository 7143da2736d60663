#include "ui/services/QtDialogService.h"

#include "ui/services/EditorSettings.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace kilosynth {

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

QString withDefaultSuffix(const QString& fileName, const QString& suffix) {
    const QString name = QFileInfo(fileName).fileName();
    // A dot after the first character starts an extension the user typed.
    if (suffix.isEmpty() || name.isEmpty() || name.lastIndexOf('.') > 0) {
        return fileName;
    }
    return fileName + "." + suffix;
}

std::optional<std::filesystem::path> QtDialogService::askFileName(const FileRequest& request,
                                                                  bool save) {
    QFileDialog dialog(parentWidget, qt(request.title), settings.lastFolder());
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(qt(request.filterName) + " (" + qt(request.filterPattern) + ")");
    dialog.setDefaultSuffix(qt(request.defaultSuffix));
    dialog.selectFile(QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // Native choosers may ignore the default suffix; add it here in any case.
    const QString chosen =
        withDefaultSuffix(dialog.selectedFiles().constFirst(), qt(request.defaultSuffix));
    settings.setLastFolder(QFileInfo(chosen).absolutePath());
    return std::filesystem::path(chosen.toStdU16String());
}

std::optional<std::filesystem::path> QtDialogService::askSaveFileName(const FileRequest& request) {
    return askFileName(request, true);
}

std::optional<std::filesystem::path> QtDialogService::askOpenFileName(const FileRequest& request) {
    return askFileName(request, false);
}

void QtDialogService::showMessage(MessageKind kind, const std::string& title,
                                  const std::string& text, const std::string& details) {
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information,
                    qt(title), qt(text), QMessageBox::Ok, parentWidget);
    box.setInformativeText(qt(details));
    box.exec();
}

Dialogs::SaveChangesAnswer QtDialogService::askToSaveChanges(const std::string& title,
                                                             const std::string& text,
                                                             const std::string& details) {
    QMessageBox box(QMessageBox::Warning, qt(title), qt(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parentWidget);
    box.setInformativeText(qt(details));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChangesAnswer::Save;
    case QMessageBox::Discard:
        return SaveChangesAnswer::Discard;
    default:
        return SaveChangesAnswer::Cancel;
    }
}

bool QtDialogService::askToProceed(const std::string& title, const std::string& text,
                                   const std::string& details) {
    QMessageBox box(QMessageBox::Warning, qt(title), qt(text),
                    QMessageBox::Yes | QMessageBox::Cancel, parentWidget);
    box.setInformativeText(qt(details));
    // Enter alone must not go ahead with something the user is warned about.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogService::runModal(QDialog& dialog) {
    dialog.exec();
}

} // namespace kilosynth
