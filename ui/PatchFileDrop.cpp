#include "ui/PatchFileDrop.h"

#include <QMimeData>
#include <QUrl>

namespace kilosynth {

std::optional<std::filesystem::path> patchFileIn(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return std::nullopt;
    }
    const QString file = urls.front().toLocalFile();
    if (!file.endsWith(".trq", Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    return std::filesystem::path(file.toStdU16String());
}

} // namespace kilosynth
