#pragma once

#include <QMenu>
#include <filesystem>
#include <functional>

namespace kilosynth {

class EditorSettings;

// File > "Open Recent": the last files loaded or saved, the most recent
// first (at most ten, kept in the settings), and "Clear Menu". A pick opens
// the file through `open`; the menu is greyed while it has no files.
class RecentFilesMenu final : public QMenu {
public:
    using Open = std::function<void(const std::filesystem::path&)>;

    RecentFilesMenu(EditorSettings& settings, Open open, QWidget* parent);

    // Puts a file loaded or saved at the top.
    void add(const std::filesystem::path& path);

private:
    void rebuild();

    EditorSettings& settings;
    Open open;
};

} // namespace kilosynth
