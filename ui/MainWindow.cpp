#include "ui/MainWindow.h"

#include "editor/EditorModel.h"
#include "storage/DisplayNames.h"
#include "ui/AboutDialog.h"
#include "ui/EffectsPage.h"
#include "ui/EnvelopePage.h"
#include "ui/FieldControls.h"
#include "ui/GenerateMenu.h"
#include "ui/PatchFileDrop.h"
#include "ui/PresetMenu.h"
#include "ui/RecentFilesMenu.h"
#include "ui/SequencerPage.h"
#include "ui/TabPage.h"
#include "ui/resources/MainDialogTemplate.h"
#include "ui/resources/MainMenuTemplate.h"
#include "ui/services/DialogService.h"
#include "ui/services/EditorSettings.h"
#include "ui/views/SampleView.h"
#include "ui/widgets/AuditionKeyMap.h"
#include "ui/widgets/DialogBuilder.h"
#include "ui/widgets/GrowingDialog.h"
#include "ui/widgets/StepList.h"
#include "ui/widgets/TabControl.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>

namespace kilosynth {

namespace {

using Ids = MainDialogTemplate;

// The tab texts, in tab order.
const std::array<const char*, MainWindow::PageCount> PageTitles{"Filters", "Envelopes",
                                                                "Sequencer"};

// Where the pages sit inside the tab control, in pixels.
constexpr QRect PageRect{2, 22, 769, 245};

// How often the progress bar follows a running playback, in milliseconds.
constexpr int ProgressInterval = 40;

// The usual shortcuts of a desktop editor's file and edit commands.
QList<QKeySequence> menuShortcuts(int id) {
    switch (id) {
    case MainMenuTemplate::Load:
        return {QKeySequence(Qt::CTRL | Qt::Key_O)};
    case MainMenuTemplate::Save:
        return {QKeySequence(Qt::CTRL | Qt::Key_S)};
    case MainMenuTemplate::Exit:
        return {QKeySequence(Qt::CTRL | Qt::Key_Q)};
    case MainMenuTemplate::Undo:
        return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
    case MainMenuTemplate::Redo:
        return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
    default:
        return {};
    }
}

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void fillCombo(QComboBox& combo, const QStringList& entries) {
    combo.addItems(entries);
    combo.setCurrentIndex(0);
}

} // namespace

MainWindow::MainWindow(EditorModel& editorModel, DialogService& dialogService,
                       EditorSettings& editorSettings, std::function<std::uint32_t()> seeds)
    : model(editorModel), dialogs(dialogService), settings(editorSettings),
      fileCommands(editorModel, dialogService) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    dialogs.setParentWidget(this);
    const DialogTemplate& dialog = MainDialogTemplate::get();
    setObjectName(QString::number(dialog.id));
    // A patch file dropped anywhere on the window is loaded.
    setAcceptDrops(true);
    central = new GrowingDialog(this);
    setCentralWidget(central);
    controls = buildDialog(dialog, *central);
    // The template's size is where the window starts and the least it takes.
    central->keepTemplateSize();
    setWindowIcon(QIcon(":/icon138.png"));

    tabControl = &controls.get<TabControl>(Ids::TabControl);
    sampleView = &controls.get<SampleView>(Ids::SampleView);
    oscillatorCombo = &controls.get<QComboBox>(Ids::OscillatorCombo);
    waveTypeCombo = &controls.get<QComboBox>(Ids::WaveTypeCombo);
    autoRender = &controls.get<QPushButton>(Ids::AutoRender);
    autoPlay = &controls.get<QPushButton>(Ids::AutoPlay);
    progressBar = &controls.get<QProgressBar>(Ids::PlaybackProgress);
    fileSizeText = &controls.get<QLabel>(Ids::FileSizeText);

    // Without sound the editor works on; the user is told once, here.
    if (!model.previewError().empty()) {
        auto* notice = new QLabel(
            "Sound preview unavailable: " + QString::fromStdString(model.previewError()), this);
        notice->setObjectName("previewNotice");
        statusBar()->addWidget(notice);
    }
    generatedText = new QLabel(this);
    generatedText->setObjectName("generatedSound");
    statusBar()->addPermanentWidget(generatedText);
    previewRateText = new QLabel(this);
    previewRateText->setObjectName("previewRate");
    statusBar()->addPermanentWidget(previewRateText);

    for (const char* title : PageTitles) {
        tabControl->tabBar().addTab(title);
    }
    createPages();
    showPage(0);

    fillFixedCombos();
    createFieldControls();
    showOscillator();
    anchorGrowingControls();
    buildMenu(std::move(seeds));
    restoreSettings();
    sampleView->showRender(model.patch());
    connectControls();
    autoModesChanged();
    showFileState();
    showHistory();
    showPreviewRate();
    showGenerated();
    model.addListener(*this);
}

MainWindow::~MainWindow() {
    model.removeListener(*this);
}

// ------------------------------------------------------------------ set-up

void MainWindow::anchorGrowingControls() {
    // Room the window gains goes to the sample view and its frame; the
    // buttons beside it keep to its right edge, the file size and progress
    // bar to its bottom right corner.
    for (QGroupBox* frame : central->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        if (frame->title() == "Sample Drawer :") {
            central->anchor(*frame, GrowingDialog::GrowsWide | GrowingDialog::GrowsTall);
        }
    }
    central->anchor(*sampleView, GrowingDialog::GrowsWide | GrowingDialog::GrowsTall);
    for (const int id :
         {Ids::RenderButton, Ids::PlayButton, Ids::StopButton, Ids::AutoRender, Ids::AutoPlay}) {
        central->anchor(controls.get<QWidget>(id), GrowingDialog::MovesRight);
    }
    for (const int id : {Ids::FileSizeText, Ids::PlaybackProgress}) {
        central->anchor(controls.get<QWidget>(id),
                        GrowingDialog::MovesRight | GrowingDialog::MovesDown);
    }
}

void MainWindow::restoreSettings() {
    model.setAutoRender(settings.autoRender());
    model.setAutoPlay(settings.autoPlay());
    model.setPreviewAtOwnRate(settings.previewAtOwnRate());
    ownRateAction->setChecked(model.previewAtOwnRate());
    spectrumAction->setChecked(settings.showsSpectrum());
    sampleView->setDisplay(settings.showsSpectrum() ? SampleView::Display::Spectrum
                                                    : SampleView::Display::Waveform);
    const QByteArray geometry = settings.windowGeometry();
    if (!geometry.isEmpty()) {
        restoreGeometry(geometry);
    }
}

void MainWindow::buildMenu(std::function<std::uint32_t()> seeds) {
    for (const MenuTemplate& menuTemplate : MainMenuTemplate::get()) {
        if (menuTemplate.items.front().id == MainMenuTemplate::About) {
            // The added menus come before Help, which stays last.
            menuBar()->addMenu(
                &(new GenerateMenu(model, settings, *this, std::move(seeds)))->menu());
            menuBar()->addMenu(new PresetMenu(fileCommands, this));
            buildViewMenus();
        }
        QMenu* menu = menuBar()->addMenu(qt(menuTemplate.title));
        for (const MenuTemplate::Item& item : menuTemplate.items) {
            if (item.id == MenuTemplate::Item::Separator) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(qt(item.text));
            action->setObjectName(QString::number(item.id));
            action->setShortcuts(menuShortcuts(item.id));
            connect(action, &QAction::triggered, this, [this, id = item.id] { onMenuCommand(id); });
            if (item.id == MainMenuTemplate::Undo) {
                undoAction = action;
            } else if (item.id == MainMenuTemplate::Redo) {
                redoAction = action;
            } else if (item.id == MainMenuTemplate::Load) {
                recentFiles = new RecentFilesMenu(
                    settings, [this](const auto& path) { openPatchFile(path); }, this);
                menu->addMenu(recentFiles);
            }
        }
    }
    // Alt+F4 closes like the close box, also where no window manager offers it.
    auto* closeAction = new QAction(this);
    closeAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    addAction(closeAction);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::buildViewMenus() {
    QMenu* view = menuBar()->addMenu("&View");
    spectrumAction = view->addAction("&Spectrum");
    spectrumAction->setObjectName("spectrum");
    spectrumAction->setCheckable(true);
    spectrumAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(spectrumAction, &QAction::toggled, this, [this](bool on) {
        settings.setShowsSpectrum(on);
        sampleView->setDisplay(on ? SampleView::Display::Spectrum : SampleView::Display::Waveform);
    });
    QAction* whole = view->addAction("&Whole Sample");
    whole->setObjectName("wholeSample");
    whole->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(whole, &QAction::triggered, sampleView, &SampleView::showWhole);

    QMenu* options = menuBar()->addMenu("&Options");
    ownRateAction = options->addAction("Preview at the Patch's own rate");
    ownRateAction->setObjectName("previewAtOwnRate");
    ownRateAction->setCheckable(true);
    connect(ownRateAction, &QAction::toggled, this, [this](bool on) {
        settings.setPreviewAtOwnRate(on);
        model.setPreviewAtOwnRate(on);
    });
    for (QAction* action : {spectrumAction, whole}) {
        addAction(action);
    }
}

void MainWindow::createFieldControls() {
    fields = new FieldControls(model, controls, this);
    fields->addRows(std::array<FieldControls::RowIds, 3>{{
        {FieldId::Frequency, Ids::FrequencyText, Ids::FrequencyBar},
        {FieldId::Amplitude, Ids::AmplitudeText, Ids::AmplitudeBar},
        {FieldId::Length, Ids::SampleLengthText, Ids::SampleLengthBar},
    }});
    fields->addSwitch(FieldId::OscillatorEnabled, 1, Ids::OscillatorOn);
    fields->addSwitch(FieldId::OscillatorFlags, Oscillator::Invert, Ids::InvertFlag);
    fields->addSwitch(FieldId::OscillatorFlags, Oscillator::Sequenced, Ids::SequencedFlag);
    fields->addSwitch(FieldId::OscillatorFlags, Oscillator::Modulator, Ids::ModulatorFlag);
    fields->addSource(FieldId::FrequencySource, Ids::FrequencySourceCombo);
    fields->addSource(FieldId::AmplitudeSource, Ids::AmplitudeSourceCombo);
    fields->addLockable(*waveTypeCombo, FieldId::OscillatorFlags, Oscillator::WaveTypeMask);
    // The pulse has no field: its source list always shows "none".
    fields->addNoSource(Ids::PulseSourceCombo);
}

void MainWindow::fillFixedCombos() {
    // The sample rate and the base note are shown and never read.
    fillCombo(controls.get<QComboBox>(Ids::SampleRateCombo), {"44100", "22050", "11025"});
    QStringList waveTypes;
    for (const std::string_view name : WaveTypeNames) {
        waveTypes << qt(name);
    }
    fillCombo(*waveTypeCombo, waveTypes);
    fillCombo(controls.get<QComboBox>(Ids::BaseNoteCombo),
              {"A-1", "A-2", "A-3", "A-4", "A-5", "A-6", "A-7", "A-8"});
    QStringList oscillators;
    for (int k = 0; k < OscillatorCount; ++k) {
        oscillators << QString::fromStdString(oscillatorName(k));
    }
    fillCombo(*oscillatorCombo, oscillators);
}

void MainWindow::connectControls() {
    // "Auto Render" and "Auto Play" switch their mode, then act as a command.
    connect(autoRender, &QPushButton::clicked, this, [this](bool checked) {
        model.setAutoRender(checked);
        settings.setAutoRender(checked);
        model.renderAndPlay();
    });
    connect(autoPlay, &QPushButton::clicked, this, [this](bool checked) {
        model.setAutoPlay(checked);
        settings.setAutoPlay(checked);
        model.renderAndPlay();
    });
    connect(&controls.get<QPushButton>(Ids::RenderButton), &QPushButton::clicked, this,
            [this] { model.renderNow(); });
    connect(&controls.get<QPushButton>(Ids::PlayButton), &QPushButton::clicked, this,
            [this] { model.play(); });
    connect(&controls.get<QPushButton>(Ids::StopButton), &QPushButton::clicked, this, [this] {
        model.stop();
        updateProgress();
    });

    // The lists cannot be edited, so a pick always names an entry; the model
    // ignores one that names none.
    connect(oscillatorCombo, &QComboBox::activated, this,
            [this](int entry) { model.selectOscillator(entry); });
    connect(waveTypeCombo, &QComboBox::activated, this,
            [this](int entry) { model.pickWaveType(entry); });

    connect(&tabControl->tabBar(), &QTabBar::currentChanged, this, &MainWindow::showPage);

    progressTimer.setInterval(ProgressInterval);
    connect(&progressTimer, &QTimer::timeout, this, &MainWindow::updateProgress);
}

void MainWindow::createPages() {
    pages = {new EffectsPage(model, tabControl), new EnvelopePage(model, tabControl),
             new SequencerPage(model, tabControl)};
    for (TabPage* page : pages) {
        page->setGeometry(PageRect);
        page->hide();
    }
}

// -------------------------------------------------------------- showing

void MainWindow::showPage(int index) {
    if (index == visiblePage) {
        return;
    }
    if (visiblePage >= 0) {
        page(visiblePage).hide();
    }
    visiblePage = index;
    page(visiblePage).show();
}

void MainWindow::showOscillator() {
    oscillatorCombo->setCurrentIndex(model.selectedOscillator());
    waveTypeCombo->setCurrentIndex(model.waveTypeEntry());
    fields->showAll();
}

void MainWindow::showFileState() {
    // "[*]" is where Qt shows the unsaved-changes mark; the file's name goes
    // after the program's, which stays first.
    QString title = "[*]" + qt(MainDialogTemplate::get().caption);
    if (!model.fileName().empty()) {
        title += " - " + QString::fromStdU16String(model.fileName().filename().u16string());
    }
    setWindowTitle(title);
    setWindowModified(model.hasUnsavedChanges());
    fileSizeText->setText(QString("Patch file: %1 bytes").arg(model.fileSize()));
}

void MainWindow::showHistory() {
    // "Undo Frequency": the menu names the edit it would take back.
    const auto text = [](const char* command, const std::string& label) {
        return label.empty() ? QString(command) : QString(command) + " " + qt(label);
    };
    undoAction->setText(text("&Undo", model.undoLabel()));
    undoAction->setEnabled(model.canUndo());
    redoAction->setText(text("&Redo", model.redoLabel()));
    redoAction->setEnabled(model.canRedo());
}

void MainWindow::showPreviewRate() {
    const int rate = model.previewRate();
    previewRateText->setText(model.previewAtOwnRate()
                                 ? QString("Preview: %1 Hz, the Patch's own rate").arg(rate)
                                 : QString("Preview: %1 Hz (fixed)").arg(rate));
}

void MainWindow::showGenerated() {
    const std::string generated = model.lastGenerated();
    generatedText->setText(
        generated.empty() ? QString() : "Last generated: " + QString::fromStdString(generated));
}

void MainWindow::updateProgress() {
    const PreviewProgress progress = model.progress();
    if (progress.playing && progress.total > 0) {
        progressBar->setRange(0, progress.total);
        progressBar->setValue(std::min(progress.played, progress.total));
        sampleView->setPlayhead(progress.played);
        return;
    }
    progressBar->setValue(progressBar->minimum());
    sampleView->setPlayhead(std::nullopt);
    progressTimer.stop();
}

// ------------------------------------------------------- model's news

void MainWindow::patchChanged(const PatchChange& change) {
    fields->show(change);
    if (change.touches(model.selected(FieldId::OscillatorFlags))) {
        waveTypeCombo->setCurrentIndex(model.waveTypeEntry());
    }
    showFileState();
    if (change.wholePatch) {
        showPreviewRate(); // a loaded file may hold another rate
    }
}

void MainWindow::rendered(Redraw) {
    sampleView->showRender(model.patch());
}

void MainWindow::playbackStarted() {
    updateProgress();
    progressTimer.start();
}

void MainWindow::oscillatorSelected(int) {
    showOscillator();
}

void MainWindow::historyChanged() {
    showHistory();
}

void MainWindow::fileStateChanged() {
    showFileState();
    if (!model.fileName().empty()) {
        recentFiles->add(model.fileName());
    }
}

void MainWindow::autoModesChanged() {
    autoRender->setChecked(model.autoRender());
    autoPlay->setChecked(model.autoPlay());
}

void MainWindow::previewRateChanged() {
    showPreviewRate();
}

void MainWindow::soundGenerated() {
    showGenerated();
}

// ------------------------------------------------------------ commands

void MainWindow::onMenuCommand(int id) {
    // Undo and Redo render what they restore; the others render and play
    // the Patch as it stands first, as every command of the window does.
    if (id == MainMenuTemplate::Undo) {
        model.undo();
        return;
    }
    if (id == MainMenuTemplate::Redo) {
        model.redo();
        return;
    }
    model.renderAndPlay();
    switch (id) {
    case MainMenuTemplate::New:
        fileCommands.newPatch();
        break;
    case MainMenuTemplate::Load:
        fileCommands.load();
        break;
    case MainMenuTemplate::Save:
    case MainMenuTemplate::SaveAs:
        fileCommands.save();
        break;
    case MainMenuTemplate::SaveWav:
        fileCommands.exportWav();
        break;
    case MainMenuTemplate::Exit:
        close();
        break;
    case MainMenuTemplate::About:
        showAbout();
        break;
    default:
        break;
    }
}

void MainWindow::showAbout() {
    AboutDialog about(this);
    dialogs.runModal(about);
}

void MainWindow::openPatchFile(const std::filesystem::path& path) {
    fileCommands.open(path);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Enter and Escape act like a click on nothing: the editor stays open.
        model.renderAndPlay();
        event->accept();
        return;
    default:
        break;
    }
    // Keys no control took audition the sample, transposed; the step list
    // keeps its own keyboard, typed fields and lists their letters.
    const auto semitones = auditionSemitones(event->key(), event->modifiers());
    QWidget* focus = QApplication::focusWidget();
    const bool typing =
        qobject_cast<StepList*>(focus) != nullptr || qobject_cast<QLineEdit*>(focus) != nullptr;
    if (semitones && !typing) {
        if (!event->isAutoRepeat()) {
            model.audition(*semitones);
        }
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!fileCommands.offerToSaveChanges()) {
        event->ignore();
        return;
    }
    progressTimer.stop();
    model.stop();
    settings.setWindowGeometry(saveGeometry());
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (patchFileIn(*event->mimeData())) {
        event->acceptProposedAction();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (patchFileIn(*event->mimeData())) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const auto path = patchFileIn(*event->mimeData());
    if (!path) {
        return;
    }
    event->acceptProposedAction();
    // The load may ask questions; the drag source is released first rather
    // than kept waiting behind a modal box.
    QMetaObject::invokeMethod(
        this, [this, file = *path] { openPatchFile(file); }, Qt::QueuedConnection);
}

} // namespace kilosynth
