#include "ui/services/PresetLibrary.h"

#include "generators/SoundCategory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kilosynth {

namespace {

// "punchy-click" becomes "Punchy click".
QString displayName(const QString& baseName) {
    QString name = baseName;
    name.replace('-', ' ').replace('_', ' ');
    if (!name.isEmpty()) {
        name[0] = name[0].toUpper();
    }
    return name;
}

PresetGroup groupIn(const QString& folder, const QString& title) {
    PresetGroup group{title, {}};
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList({"*.trq"}, QDir::Files, QDir::Name)) {
        group.presets.push_back({displayName(file.completeBaseName()), file.filePath()});
    }
    return group;
}

} // namespace

QByteArray Preset::bytes() const {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

std::vector<PresetGroup> builtInPresets() {
    std::vector<PresetGroup> groups;
    for (const SoundCategory category : allSoundCategories()) {
        const QString name = QString::fromUtf8(
            categoryName(category).data(), static_cast<qsizetype>(categoryName(category).size()));
        PresetGroup group = groupIn(":/presets/" + name.toLower(), name);
        if (!group.presets.empty()) {
            groups.push_back(std::move(group));
        }
    }
    PresetGroup examples = groupIn(":/examples", "Examples");
    if (!examples.presets.empty()) {
        groups.push_back(std::move(examples));
    }
    return groups;
}

} // namespace kilosynth
