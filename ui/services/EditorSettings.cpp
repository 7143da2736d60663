#include "ui/services/EditorSettings.h"

#include "generators/PatchMutation.h"

#include <QSettings>
#include <algorithm>

namespace kilosynth {

namespace {

const QString AutoRenderKey = "preview/autoRender";
const QString AutoPlayKey = "preview/autoPlay";
const QString OwnRateKey = "preview/atPatchRate";
const QString SpectrumKey = "view/spectrum";
const QString StrengthKey = "generate/mutationStrength";
const QString GeometryKey = "window/geometry";
const QString FolderKey = "files/lastFolder";
const QString RecentKey = "files/recent";

} // namespace

EditorSettings::EditorSettings()
    : settings(std::make_unique<QSettings>("Kilosynth", "Kilosynth")) {}

EditorSettings::EditorSettings(const QString& fileName)
    : settings(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

EditorSettings::~EditorSettings() = default;

bool EditorSettings::autoRender() const {
    return settings->value(AutoRenderKey, true).toBool();
}
void EditorSettings::setAutoRender(bool on) {
    settings->setValue(AutoRenderKey, on);
}

bool EditorSettings::autoPlay() const {
    return settings->value(AutoPlayKey, true).toBool();
}
void EditorSettings::setAutoPlay(bool on) {
    settings->setValue(AutoPlayKey, on);
}

bool EditorSettings::previewAtOwnRate() const {
    return settings->value(OwnRateKey, false).toBool();
}
void EditorSettings::setPreviewAtOwnRate(bool on) {
    settings->setValue(OwnRateKey, on);
}

bool EditorSettings::showsSpectrum() const {
    return settings->value(SpectrumKey, false).toBool();
}
void EditorSettings::setShowsSpectrum(bool on) {
    settings->setValue(SpectrumKey, on);
}

int EditorSettings::mutationStrength() const {
    const int stored = settings->value(StrengthKey, DefaultMutationStrength).toInt();
    return std::clamp(stored, MinMutationStrength, MaxMutationStrength);
}
void EditorSettings::setMutationStrength(int percent) {
    settings->setValue(StrengthKey, std::clamp(percent, MinMutationStrength, MaxMutationStrength));
}

QByteArray EditorSettings::windowGeometry() const {
    return settings->value(GeometryKey).toByteArray();
}
void EditorSettings::setWindowGeometry(const QByteArray& geometry) {
    settings->setValue(GeometryKey, geometry);
}

QString EditorSettings::lastFolder() const {
    return settings->value(FolderKey).toString();
}
void EditorSettings::setLastFolder(const QString& folder) {
    settings->setValue(FolderKey, folder);
}

QStringList EditorSettings::recentFiles() const {
    QStringList files = settings->value(RecentKey).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    while (files.size() > MaxRecentFiles) {
        files.removeLast();
    }
    return files;
}

void EditorSettings::addRecentFile(const QString& path) {
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > MaxRecentFiles) {
        files.removeLast();
    }
    settings->setValue(RecentKey, files);
}

void EditorSettings::removeRecentFile(const QString& path) {
    QStringList files = recentFiles();
    files.removeAll(path);
    settings->setValue(RecentKey, files);
}

void EditorSettings::clearRecentFiles() {
    settings->remove(RecentKey);
}

} // namespace kilosynth
