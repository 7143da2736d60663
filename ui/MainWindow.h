#pragma once

#include "editor/EditorListener.h"
#include "editor/PatchFileCommands.h"
#include "ui/widgets/DialogWidgets.h"

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <filesystem>

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kilosynth {

class DialogService;
class EditorModel;
class FieldControls;
class SurfaceView;
class TabControl;
class TabPage;

// The main window, template 102 with menu 129: the main controls, the panel
// of the selected oscillator, the tab control with the three pages and the
// sample view. It shows the model and turns what the user does into the
// model's edits and commands; every command of the window (a button, a menu
// item, Enter, Escape) first renders and plays, as the model's
// renderAndPlay does.
class MainWindow final : public QMainWindow, private EditorListener {
public:
    static constexpr int PageCount = 3;

    MainWindow(EditorModel& model, DialogService& dialogs);
    ~MainWindow() override;

    // Shows page `index` of the tab control and hides the one shown before.
    void showPage(int index);

    // Loads a patch file named without a chooser (a drop, the command line),
    // after offering to save unsaved changes.
    void openPatchFile(const std::filesystem::path& path);

    // Follows the preview: the progress bar shows how far playback has got.
    void updateProgress();

    int currentPage() const { return visiblePage; }
    TabPage& page(int index) const { return *pages[static_cast<std::size_t>(index)]; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenu();
    void createFieldControls();
    void fillFixedCombos();
    void connectControls();
    void createPages();

    void onMenuCommand(int id);
    void showAbout();
    void showOscillator();
    void showFileState();
    void showHistory();

    // EditorListener
    void patchChanged(const PatchChange& change) override;
    void rendered(Redraw redraw) override;
    void playbackStarted() override;
    void oscillatorSelected(int index) override;
    void historyChanged() override;
    void fileStateChanged() override;
    void autoModesChanged() override;

    EditorModel& model;
    DialogService& dialogs;
    PatchFileCommands fileCommands;
    DialogWidgets controls;
    FieldControls* fields = nullptr;
    TabControl* tabControl = nullptr;
    SurfaceView* sampleView = nullptr;
    QComboBox* oscillatorCombo = nullptr;
    QComboBox* waveTypeCombo = nullptr;
    QPushButton* autoRender = nullptr;
    QPushButton* autoPlay = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* fileSizeText = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QTimer progressTimer;

    std::array<TabPage*, PageCount> pages{};
    int visiblePage = -1;
};

} // namespace kilosynth
