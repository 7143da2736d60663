#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace kilosynth {

// What the editor remembers between runs (QSettings): "Auto Render", "Auto
// Play", "Preview at the Patch's own rate", the window's size and place, the
// folder of the last file chosen, the recent files, Mutate's strength and
// whether the sample view shows the spectrum. Every setting is written when it
// changes.
class EditorSettings {
public:
    static constexpr int MaxRecentFiles = 10;
    static constexpr int DefaultMutationStrength = 25;

    // The user's settings, under the organisation and application "Kilosynth".
    EditorSettings();
    // Settings kept in an INI file of their own (tests use a scratch one).
    explicit EditorSettings(const QString& fileName);
    ~EditorSettings();
    EditorSettings(const EditorSettings&) = delete;
    EditorSettings& operator=(const EditorSettings&) = delete;

    bool autoRender() const;
    void setAutoRender(bool on);
    bool autoPlay() const;
    void setAutoPlay(bool on);
    bool previewAtOwnRate() const;
    void setPreviewAtOwnRate(bool on);
    bool showsSpectrum() const;
    void setShowsSpectrum(bool on);
    int mutationStrength() const;
    void setMutationStrength(int percent);

    // QWidget::saveGeometry's bytes; empty before the first close.
    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);

    // Where the file choosers start; empty for the current folder.
    QString lastFolder() const;
    void setLastFolder(const QString& folder);

    // The most recent first, at most MaxRecentFiles, each once.
    QStringList recentFiles() const;
    void addRecentFile(const QString& path);
    void removeRecentFile(const QString& path);
    void clearRecentFiles();

private:
    std::unique_ptr<QSettings> settings;
};

} // namespace kilosynth
