#include "ui/RecentFilesMenu.h"

#include "ui/services/EditorSettings.h"

#include <QDir>
#include <QFileInfo>

namespace kilosynth {

namespace {

QString pathText(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

} // namespace

RecentFilesMenu::RecentFilesMenu(EditorSettings& editorSettings, Open openFile, QWidget* parent)
    : QMenu("Open &Recent", parent), settings(editorSettings), open(std::move(openFile)) {
    setObjectName("recentFiles");
    rebuild();
}

void RecentFilesMenu::add(const std::filesystem::path& path) {
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    settings.addRecentFile(pathText(absolute.empty() ? path : absolute));
    rebuild();
}

void RecentFilesMenu::rebuild() {
    clear();
    const QStringList files = settings.recentFiles();
    int number = 1;
    for (const QString& file : files) {
        // "1 kick.trq  (~/sounds)": the name first, the folder to tell
        // files of the same name apart; the first nine have a number key.
        const QFileInfo info(file);
        const QString key = number <= 9 ? QString("&%1 ").arg(number) : QString();
        QAction* action =
            addAction(key + info.fileName() + "  (" + QDir::toNativeSeparators(info.path()) + ")");
        action->setData(file);
        action->setObjectName("recent " + QString::number(number));
        connect(action, &QAction::triggered, this,
                [this, file] { open(std::filesystem::path(file.toStdU16String())); });
        ++number;
    }
    addSeparator();
    QAction* clearAll = addAction("&Clear Menu");
    clearAll->setObjectName("clearRecent");
    connect(clearAll, &QAction::triggered, this, [this] {
        settings.clearRecentFiles();
        rebuild();
    });
    setEnabled(!files.isEmpty());
}

} // namespace kilosynth
