#pragma once

#include "editor/EditorListener.h"
#include "editor/PatchFileCommands.h"
#include "ui/widgets/DialogWidgets.h"

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kilosynth {

class DialogService;
class EditorModel;
class EditorSettings;
class FieldControls;
class GenerateMenu;
class GrowingDialog;
class RecentFilesMenu;
class SampleView;
class TabControl;
class TabPage;

// The main window, template 102 with menu 129: the main controls, the panel
// of the selected oscillator, the tab control with the three pages and the
// sample view. It shows the model and turns what the user does into the
// model's edits and commands; every command of the original menu (a button,
// a menu item, Enter, Escape) first renders and plays, as the model's
// renderAndPlay does. The sound-design menus (Generate, Presets), File >
// "Open Recent", the View and Options menus and the keys that audition the
// sample were added to it; the window grows, the room going to the sample
// view; the status bar says at which rate the preview plays and what the last
// generated sound was. What the user chose is kept in the settings.
class MainWindow final : public QMainWindow, private EditorListener {
public:
    static constexpr int PageCount = 3;

    // `seeds` gives the generators their seeds (fresh random ones by default).
    MainWindow(EditorModel& model, DialogService& dialogs, EditorSettings& settings,
               std::function<std::uint32_t()> seeds = {});
    ~MainWindow() override;

    // Shows page `index` of the tab control and hides the one shown before.
    void showPage(int index);

    // Loads a patch file named without a chooser (a drop, the command line),
    // after offering to save unsaved changes.
    void openPatchFile(const std::filesystem::path& path);

    // Follows the preview: the progress bar shows how far playback has got.
    void updateProgress();

    int currentPage() const { return visiblePage; }
    SampleView& sampleDisplay() const { return *sampleView; }
    TabPage& page(int index) const { return *pages[static_cast<std::size_t>(index)]; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenu(std::function<std::uint32_t()> seeds);
    void buildViewMenus();
    void anchorGrowingControls();
    void restoreSettings();
    void createFieldControls();
    void fillFixedCombos();
    void connectControls();
    void createPages();

    void onMenuCommand(int id);
    void showAbout();
    void showOscillator();
    void showFileState();
    void showHistory();
    void showPreviewRate();
    void showGenerated();

    // EditorListener
    void patchChanged(const PatchChange& change) override;
    void rendered(Redraw redraw) override;
    void playbackStarted() override;
    void oscillatorSelected(int index) override;
    void historyChanged() override;
    void fileStateChanged() override;
    void autoModesChanged() override;
    void previewRateChanged() override;
    void soundGenerated() override;

    EditorModel& model;
    DialogService& dialogs;
    EditorSettings& settings;
    PatchFileCommands fileCommands;
    DialogWidgets controls;
    GrowingDialog* central = nullptr;
    FieldControls* fields = nullptr;
    TabControl* tabControl = nullptr;
    SampleView* sampleView = nullptr;
    QComboBox* oscillatorCombo = nullptr;
    QComboBox* waveTypeCombo = nullptr;
    QPushButton* autoRender = nullptr;
    QPushButton* autoPlay = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* fileSizeText = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* spectrumAction = nullptr;
    QAction* ownRateAction = nullptr;
    RecentFilesMenu* recentFiles = nullptr;
    QLabel* previewRateText = nullptr;
    QLabel* generatedText = nullptr;
    QTimer progressTimer;

    std::array<TabPage*, PageCount> pages{};
    int visiblePage = -1;
};

} // namespace kilosynth
