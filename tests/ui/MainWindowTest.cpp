#include "ui/MainWindow.h"

#include "tests/ui/EditorTestCase.h"
#include "ui/AboutDialog.h"
#include "ui/TabPage.h"
#include "ui/resources/MainDialogTemplate.h"
#include "ui/resources/MainMenuTemplate.h"
#include "ui/views/SampleView.h"
#include "ui/views/SurfaceView.h"
#include "ui/views/ViewDrawing.h"
#include "ui/widgets/DialogBuilder.h"
#include "ui/widgets/TabControl.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>

namespace kilosynth {

using Ids = MainDialogTemplate;

// The main window's wiring: its controls reach the model and the model's
// changes reach its controls; the menus, buttons and keys run their
// commands. What the edits themselves do is the model's, tested there.
class MainWindowTest : public test::EditorTestCase {
    Q_OBJECT

private slots:
    void startupState();
    void everyTemplateControlIsBuiltAtItsPlace();
    void choosingAnOscillatorShowsItWithoutRendering();
    void scrollBarActionsReachTheModel_data();
    void scrollBarActionsReachTheModel();
    void mouseOnTheArrowAndThumb();
    void switchesSourcesAndWaveTypeReachTheModel();
    void modelChangesReachTheControls();
    void sampleRateAndBaseNoteChangeNothing();
    void enterAndEscapeRunTheGenericStep_data();
    void enterAndEscapeRunTheGenericStep();
    void switchingTabsShowsOnePage();
    void autoRenderAndAutoPlayGateRenderAndPlay();
    void renderPlayAndStopButtons();
    void progressBarFollowsPlayback();
    void fileMenuCommandsRunTheGenericStepFirst();
    void editMenuNamesTheEditAndUndoesIt();
    void undoAndRedoShortcuts_data();
    void undoAndRedoShortcuts();
    void exitAndAltF4Close();
    void aboutBoxShowsTheProgram();
    void aboutBoxIgnoresEscape();
    void repaintsCopyTheSurfaceWithoutRedrawing();
    void failedPreviewIsToldOnceInTheWindow();

private:
    QString text(int id) { return mainControl<QLineEdit>(id).text(); }
    QString comboText(int id) { return mainControl<QComboBox>(id).currentText(); }
    bool checked(int id) { return mainControl<QPushButton>(id).isChecked(); }
};

void MainWindowTest::startupState() {
    // One render at start-up, nothing played.
    QCOMPARE(renders(), 1);
    QCOMPARE(player().plays, 0);
    QCOMPARE(player().inits, 1);

    QVERIFY(checked(Ids::OscillatorOn));
    QCOMPARE(text(Ids::FrequencyText), "5.000");
    QCOMPARE(text(Ids::AmplitudeText), "252");
    QCOMPARE(text(Ids::SampleLengthText), "38");
    QCOMPARE(mainControl<QScrollBar>(Ids::FrequencyBar).value(), 5);
    QCOMPARE(mainControl<QScrollBar>(Ids::FrequencyBar).maximum(), 22050);
    QCOMPARE(mainControl<QScrollBar>(Ids::AmplitudeBar).maximum(), 255);
    QCOMPARE(mainControl<QScrollBar>(Ids::SampleLengthBar).maximum(), 38);
    QCOMPARE(comboText(Ids::WaveTypeCombo), "Sine");
    QCOMPARE(mainControl<QComboBox>(Ids::WaveTypeCombo).itemText(4), "Noice");
    for (const int id :
         {Ids::FrequencySourceCombo, Ids::AmplitudeSourceCombo, Ids::PulseSourceCombo}) {
        QCOMPARE(mainControl<QComboBox>(id).count(), 17);
        QCOMPARE(comboText(id), "none");
        QCOMPARE(mainControl<QComboBox>(id).itemText(16), "osc8");
    }
    QCOMPARE(comboText(Ids::SampleRateCombo), "44100");
    QCOMPARE(comboText(Ids::BaseNoteCombo), "A-1");
    QCOMPARE(comboText(Ids::OscillatorCombo), "osc1");
    QCOMPARE(mainControl<QComboBox>(Ids::OscillatorCombo).itemText(7), "osc8");
    QVERIFY(!checked(Ids::InvertFlag));
    QVERIFY(checked(Ids::AutoRender));
    QVERIFY(checked(Ids::AutoPlay));
    QCOMPARE(mainControl<QProgressBar>(Ids::PlaybackProgress).value(), 0);
    QVERIFY(!mainControl<QComboBox>(Ids::PulseSourceCombo).isEnabled());

    // The "Filters" page is the one shown.
    QCOMPARE(window().currentPage(), 0);
    QTabBar& tabs = mainControl<TabControl>(Ids::TabControl).tabBar();
    QCOMPARE(tabs.count(), 3);
    QCOMPARE(tabs.tabText(0), "Filters");
    QCOMPARE(tabs.tabText(1), "Envelopes");
    QCOMPARE(tabs.tabText(2), "Sequencer");
    QVERIFY(window().page(0).isVisible());
    QVERIFY(!window().page(1).isVisible());
    QVERIFY(!window().page(2).isVisible());

    // The caption names the program, its version, its authors and the year;
    // "[*]" is where Qt shows the unsaved-changes mark, absent at start-up.
    QVERIFY(window().windowTitle().startsWith("[*]Kilosynth " KILOSYNTH_VERSION));
    QVERIFY(window().windowTitle().contains("2026"));
    QVERIFY(!window().isWindowModified());
    QVERIFY(!window().windowIcon().isNull());
    QVERIFY(window().findChild<QLabel*>("previewNotice") == nullptr);
    // Nothing to undo yet.
    QCOMPARE(menuAction(MainMenuTemplate::Undo).text(), "&Undo");
    QVERIFY(!menuAction(MainMenuTemplate::Undo).isEnabled());
    QVERIFY(!menuAction(MainMenuTemplate::Redo).isEnabled());
}

void MainWindowTest::everyTemplateControlIsBuiltAtItsPlace() {
    for (const ControlTemplate& item : MainDialogTemplate::get().controls) {
        if (item.id == ControlTemplate::NoId) {
            continue;
        }
        const QWidget& widget = mainControl<QWidget>(item.id);
        const QRect expected = dialogRectToPixels(item.rect);
        QCOMPARE(widget.pos(), expected.topLeft());
        QCOMPARE(widget.width(), expected.width());
        if (item.kind != ControlKind::ComboBox) { // the template gives the open list's height
            QCOMPARE(widget.height(), expected.height());
        }
        QCOMPARE(widget.isEnabled(), (item.style & ControlTemplate::Disabled) == 0);
    }
    // 390 x 70 dialog units.
    QCOMPARE(mainControl<SurfaceView>(Ids::SampleView).size(), QSize(585, 114));
    QCOMPARE(mainControl<SurfaceView>(Ids::SampleView).surface().size(), QSize(585, 114));
    QCOMPARE(window().centralWidget()->size(), QSize(789, 544));
    for (int i = 0; i < MainWindow::PageCount; ++i) {
        QCOMPARE(window().page(i).geometry(), QRect(2, 22, 769, 245));
        QCOMPARE(window().page(i).parentWidget(), &mainControl<TabControl>(Ids::TabControl));
    }
}

void MainWindowTest::choosingAnOscillatorShowsItWithoutRendering() {
    model().editPatch("osc3", [](Patch& p) {
        Oscillator& osc3 = p.oscillators[2];
        osc3.frequency = 123.5f;
        osc3.amplitude = 17;
        osc3.flags = Oscillator::Invert | Oscillator::Sequenced |
                     static_cast<std::uint8_t>(Oscillator::WaveType::Saw);
        osc3.frequencySource = 9; // osc2
        osc3.amplitudeSource = 1; // env2
    });
    const int rendersBefore = renders();

    pick(mainControl<QComboBox>(Ids::OscillatorCombo), 2);

    QCOMPARE(model().selectedOscillator(), 2);
    QCOMPARE(text(Ids::FrequencyText), "123.500");
    QCOMPARE(mainControl<QScrollBar>(Ids::FrequencyBar).value(), 123);
    QCOMPARE(text(Ids::AmplitudeText), "17");
    QVERIFY(!checked(Ids::OscillatorOn));
    QVERIFY(checked(Ids::InvertFlag));
    QVERIFY(checked(Ids::SequencedFlag));
    QVERIFY(!checked(Ids::ModulatorFlag));
    QCOMPARE(comboText(Ids::WaveTypeCombo), "Saw");
    QCOMPARE(comboText(Ids::FrequencySourceCombo), "osc2");
    QCOMPARE(comboText(Ids::AmplitudeSourceCombo), "env2");
    QCOMPARE(text(Ids::SampleLengthText), "38");
    QCOMPARE(renders(), rendersBefore);
    QCOMPARE(player().plays, 0);

    // The panel now edits oscillator 3.
    mainControl<QPushButton>(Ids::OscillatorOn).click();
    QCOMPARE(int{patch().oscillators[2].enabled}, 1);
    QCOMPARE(int{patch().oscillators[0].enabled}, 1);
}

void MainWindowTest::scrollBarActionsReachTheModel_data() {
    QTest::addColumn<int>("barId");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("position");
    using A = QAbstractSlider;
    // Each action of the bar as its scroll message; the End key's action is
    // the thumb dragged to the end.
    QTest::newRow("line") << Ids::FrequencyBar << int{A::SliderSingleStepAdd} << "6.000" << 6;
    QTest::newRow("line left") << Ids::FrequencyBar << int{A::SliderSingleStepSub} << "4.000" << 4;
    QTest::newRow("page") << Ids::FrequencyBar << int{A::SliderPageStepAdd} << "15.000" << 15;
    QTest::newRow("page left stops at 0")
        << Ids::FrequencyBar << int{A::SliderPageStepSub} << "0.000" << 0;
    QTest::newRow("to the maximum")
        << Ids::FrequencyBar << int{A::SliderToMaximum} << "22050.000" << 22050;
    QTest::newRow("amplitude page stops at 255")
        << Ids::AmplitudeBar << int{A::SliderPageStepAdd} << "255" << 255;
    QTest::newRow("length page left")
        << Ids::SampleLengthBar << int{A::SliderPageStepSub} << "28" << 28;
    QTest::newRow("length to the minimum")
        << Ids::SampleLengthBar << int{A::SliderToMinimum} << "0" << 0;
}

void MainWindowTest::scrollBarActionsReachTheModel() {
    QFETCH(int, barId);
    QFETCH(int, action);
    QFETCH(QString, shown);
    QFETCH(int, position);
    const int textId = barId == Ids::FrequencyBar   ? Ids::FrequencyText
                       : barId == Ids::AmplitudeBar ? Ids::AmplitudeText
                                                    : Ids::SampleLengthText;
    const FieldId field = barId == Ids::FrequencyBar   ? FieldId::Frequency
                          : barId == Ids::AmplitudeBar ? FieldId::Amplitude
                                                       : FieldId::Length;
    QScrollBar& bar = mainControl<QScrollBar>(barId);

    bar.triggerAction(static_cast<QAbstractSlider::SliderAction>(action));

    QCOMPARE(QString::fromStdString(model().valueText({field, 0})), shown);
    QCOMPARE(text(textId), shown);
    QCOMPARE(bar.value(), position);
    QCOMPARE(bar.sliderPosition(), position);
    QCOMPARE(renders(), 2);
    QCOMPARE(player().plays, 1);
}

namespace {

QRect subControlRect(QScrollBar& bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.state |= QStyle::State_Horizontal;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

} // namespace

void MainWindowTest::mouseOnTheArrowAndThumb() {
    QScrollBar& bar = mainControl<QScrollBar>(Ids::AmplitudeBar);
    model().set({FieldId::Amplitude, 0}, 100);
    QCOMPARE(bar.value(), 100);
    const int rendersBefore = renders();

    QTest::mouseClick(&bar, Qt::LeftButton, {},
                      subControlRect(bar, QStyle::SC_ScrollBarAddLine).center());
    QCOMPARE(int{patch().oscillators[0].amplitude}, 101);
    QCOMPARE(renders(), rendersBefore + 1);

    const QPoint thumb = subControlRect(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(&bar, thumb + QPoint(40, 0));
    const int afterFirstMove = patch().oscillators[0].amplitude;
    QVERIFY(afterFirstMove > 101);
    QTest::mouseMove(&bar, thumb + QPoint(80, 0));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, thumb + QPoint(80, 0));

    QVERIFY(patch().oscillators[0].amplitude > afterFirstMove);
    QCOMPARE(text(Ids::AmplitudeText), QString::number(patch().oscillators[0].amplitude));
    QCOMPARE(bar.value(), int{patch().oscillators[0].amplitude});
    // The arrow click, two moves and the release each render.
    QCOMPARE(renders(), rendersBefore + 4);

    // The drag is one undo step, the click another.
    QCOMPARE(menuAction(MainMenuTemplate::Undo).text(), "&Undo Amplitude");
    menuAction(MainMenuTemplate::Undo).trigger();
    QCOMPARE(int{patch().oscillators[0].amplitude}, 101);
    QCOMPARE(text(Ids::AmplitudeText), "101");
    QCOMPARE(bar.value(), 101);
}

void MainWindowTest::switchesSourcesAndWaveTypeReachTheModel() {
    // Each click toggles one bit of the selected oscillator and renders once.
    struct Case {
        int id;
        int enabled;
        int flags;
    };
    const Case cases[] = {{Ids::OscillatorOn, 0, 0x01},  {Ids::InvertFlag, 0, 0x81},
                          {Ids::SequencedFlag, 0, 0xC1}, {Ids::ModulatorFlag, 0, 0xE1},
                          {Ids::InvertFlag, 0, 0x61},    {Ids::OscillatorOn, 1, 0x61}};
    int clicks = 0;
    for (const Case& c : cases) {
        QTest::mouseClick(&mainControl<QPushButton>(c.id), Qt::LeftButton);
        ++clicks;
        QCOMPARE(int{patch().oscillators[0].enabled}, c.enabled);
        QCOMPARE(int{patch().oscillators[0].flags}, c.flags);
        QCOMPARE(renders(), 1 + clicks);
        QCOMPARE(player().plays, clicks);
    }
    QVERIFY(!checked(Ids::InvertFlag));
    QVERIFY(checked(Ids::SequencedFlag));
    QVERIFY(checked(Ids::ModulatorFlag));

    pick(mainControl<QComboBox>(Ids::WaveTypeCombo), 3); // "Square"
    QCOMPARE(int{patch().oscillators[0].flags}, 0x64);
    pick(mainControl<QComboBox>(Ids::FrequencySourceCombo), 16); // "osc8"
    QCOMPARE(int{patch().oscillators[0].frequencySource}, 15);
    pick(mainControl<QComboBox>(Ids::AmplitudeSourceCombo), 1); // "env1"
    QCOMPARE(int{patch().oscillators[0].amplitudeSource}, 0);
    QCOMPARE(renders(), 1 + clicks + 3);
    QCOMPARE(player().plays, clicks + 3);
}

void MainWindowTest::modelChangesReachTheControls() {
    model().editPatch("file", [](Patch& p) {
        Oscillator& osc1 = p.oscillators[0];
        osc1.frequency = 100.25f;
        osc1.flags = Oscillator::Invert | static_cast<std::uint8_t>(Oscillator::WaveType::Noise);
        osc1.amplitudeSource = 12; // osc5
        p.length = 7;
    });
    QCOMPARE(text(Ids::FrequencyText), "100.250");
    QCOMPARE(mainControl<QScrollBar>(Ids::FrequencyBar).value(), 100);
    QCOMPARE(text(Ids::SampleLengthText), "7");
    QVERIFY(checked(Ids::InvertFlag));
    QCOMPARE(comboText(Ids::WaveTypeCombo), "Noice");
    QCOMPARE(comboText(Ids::AmplitudeSourceCombo), "osc5");
    // A change of the whole Patch redraws the sample view from its render.
    QImage expected(mainControl<SurfaceView>(Ids::SampleView).surface().size(),
                    QImage::Format_RGB32);
    drawSampleView(expected, patch());
    QCOMPARE(mainControl<SurfaceView>(Ids::SampleView).surface(), expected);
    QVERIFY(window().isWindowModified());

    // One field: only it is shown anew.
    model().set({FieldId::Amplitude, 0}, 33);
    QCOMPARE(text(Ids::AmplitudeText), "33");
    // A field of another oscillator is not the panel's.
    model().set({FieldId::Amplitude, 3}, 44);
    QCOMPARE(text(Ids::AmplitudeText), "33");
}

void MainWindowTest::sampleRateAndBaseNoteChangeNothing() {
    pick(mainControl<QComboBox>(Ids::SampleRateCombo), 1); // "22050"
    pick(mainControl<QComboBox>(Ids::BaseNoteCombo), 4);
    QCOMPARE(patch().rate, 44100.0f);
    QCOMPARE(comboText(Ids::SampleRateCombo), "22050");
    QCOMPARE(renders(), 1);
    QCOMPARE(player().plays, 0);
}

void MainWindowTest::enterAndEscapeRunTheGenericStep_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int{Qt::Key_Escape};
    QTest::newRow("Return") << int{Qt::Key_Return};
    QTest::newRow("keypad Enter") << int{Qt::Key_Enter};
}

void MainWindowTest::enterAndEscapeRunTheGenericStep() {
    QFETCH(int, key);
    const std::uint8_t flagsBefore = patch().oscillators[0].flags;
    // Also with the keyboard focus on a check button: Enter does not click it.
    mainControl<QPushButton>(Ids::InvertFlag).setFocus();
    press(static_cast<Qt::Key>(key));
    QCOMPARE(renders(), 2);
    QCOMPARE(player().plays, 1);
    QCOMPARE(patch().oscillators[0].flags, flagsBefore);
    QVERIFY(window().isVisible());
}

void MainWindowTest::switchingTabsShowsOnePage() {
    showTab(1);
    QCOMPARE(window().currentPage(), 1);
    QVERIFY(!window().page(0).isVisible());
    QCOMPARE(window().page(1).objectName(), "135");
    showTab(1);
    QCOMPARE(window().currentPage(), 1);
    showTab(2);
    QVERIFY(!window().page(1).isVisible());
    QCOMPARE(window().page(2).objectName(), "136");
    QCOMPARE(renders(), 1);
    QCOMPARE(player().plays, 0);
}

void MainWindowTest::autoRenderAndAutoPlayGateRenderAndPlay() {
    QPushButton& autoRender = mainControl<QPushButton>(Ids::AutoRender);
    QPushButton& autoPlay = mainControl<QPushButton>(Ids::AutoPlay);

    // Unchecking "Auto Render" is itself a command: it plays, no longer renders.
    autoRender.click();
    QVERIFY(!autoRender.isChecked());
    QVERIFY(!model().autoRender());
    QCOMPARE(renders(), 1);
    QCOMPARE(player().plays, 1);

    mainControl<QScrollBar>(Ids::FrequencyBar).triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(patch().oscillators[0].frequency, 15.0f); // the edit is stored all the same
    QCOMPARE(renders(), 1);
    QCOMPARE(player().plays, 2);

    autoRender.click();
    autoPlay.click();
    QCOMPARE(renders(), 3);
    QCOMPARE(player().plays, 3);
    QVERIFY(model().autoRender());
    QVERIFY(!model().autoPlay());
    QVERIFY(!autoPlay.isChecked());
    mainControl<QScrollBar>(Ids::FrequencyBar).triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(renders(), 4);
    QCOMPARE(player().plays, 3);

    // A mode set elsewhere shows on its button.
    model().setAutoPlay(true);
    QVERIFY(autoPlay.isChecked());
}

void MainWindowTest::renderPlayAndStopButtons() {
    model().setAutoRender(false);
    model().setAutoPlay(false);
    model().set({FieldId::Amplitude, 0}, 0); // a change no render has heard yet

    QTest::mouseClick(&mainControl<QPushButton>(Ids::RenderButton), Qt::LeftButton);
    QCOMPARE(renders(), 2);
    QCOMPARE(player().plays, 0);
    QCOMPARE(patch().mix[100], 0.0f);

    QTest::mouseClick(&mainControl<QPushButton>(Ids::PlayButton), Qt::LeftButton);
    QCOMPARE(renders(), 2);
    QCOMPARE(player().plays, 1);

    QTest::mouseClick(&mainControl<QPushButton>(Ids::StopButton), Qt::LeftButton);
    QCOMPARE(renders(), 2);
    QCOMPARE(player().plays, 1);
    QCOMPARE(player().stops, 1);
}

void MainWindowTest::progressBarFollowsPlayback() {
    QProgressBar& bar = mainControl<QProgressBar>(Ids::PlaybackProgress);
    player().scriptedProgress = {11025, 38912, true};
    QTest::mouseClick(&mainControl<QPushButton>(Ids::PlayButton), Qt::LeftButton);
    QCOMPARE(bar.maximum(), 38912);
    QCOMPARE(bar.value(), 11025);

    player().scriptedProgress = {30000, 38912, true};
    window().updateProgress();
    QCOMPARE(bar.value(), 30000);

    player().scriptedProgress = {38912, 38912, false};
    window().updateProgress();
    QCOMPARE(bar.value(), 0);
}

void MainWindowTest::fileMenuCommandsRunTheGenericStepFirst() {
    // Each file command renders and plays the Patch as it stands, then opens
    // its chooser (cancelled here), and changes nothing else.
    for (const int id : {MainMenuTemplate::Load, MainMenuTemplate::Save, MainMenuTemplate::SaveAs,
                         MainMenuTemplate::SaveWav}) {
        const int rendersBefore = renders();
        const int playsBefore = player().plays;
        const std::size_t requestsBefore = dialogs().fileRequests.size();
        menuAction(id).trigger();
        QCOMPARE(renders(), rendersBefore + 1);
        QCOMPARE(player().plays, playsBefore + 1);
        QCOMPARE(dialogs().fileRequests.size(), requestsBefore + 1);
    }
    QVERIFY(!model().canUndo());
    QVERIFY(window().isVisible());
    QVERIFY(dialogs().modals.empty());
    QVERIFY(dialogs().messages.empty());

    // "New" offers to save an edit first, then shows the start-up Patch.
    model().set({FieldId::Frequency, 0}, 100.0);
    dialogs().saveChangesAnswers.push_back(Dialogs::SaveChangesAnswer::Discard);
    menuAction(MainMenuTemplate::New).trigger();
    QCOMPARE(dialogs().saveChangesQuestions.size(), std::size_t{1});
    QCOMPARE(text(Ids::FrequencyText), "5.000");
    QVERIFY(!window().isWindowModified());
}

void MainWindowTest::editMenuNamesTheEditAndUndoesIt() {
    QAction& undo = menuAction(MainMenuTemplate::Undo);
    QAction& redo = menuAction(MainMenuTemplate::Redo);
    // After "&File"; "&Help" stays last.
    const QList<QAction*> menus = window().menuBar()->actions();
    QCOMPARE(menus[0]->text(), "&File");
    QCOMPARE(menus.back()->text(), "&Help");
    QCOMPARE(menus[1]->text(), "&Edit");
    QCOMPARE(menus[1]->menu()->actions(), (QList<QAction*>{&undo, &redo}));
    mainControl<QScrollBar>(Ids::FrequencyBar).triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(undo.text(), "&Undo Frequency");
    QVERIFY(undo.isEnabled());
    QVERIFY(window().isWindowModified());
    const int plays = player().plays;
    const int rendersBefore = renders();

    undo.trigger();

    // Undo renders what it restores, redraws and plays nothing.
    QCOMPARE(text(Ids::FrequencyText), "5.000");
    QCOMPARE(mainControl<QScrollBar>(Ids::FrequencyBar).value(), 5);
    QCOMPARE(renders(), rendersBefore + 1);
    QCOMPARE(player().plays, plays);
    QVERIFY(!window().isWindowModified());
    QCOMPARE(undo.text(), "&Undo");
    QVERIFY(!undo.isEnabled());
    QCOMPARE(redo.text(), "&Redo Frequency");
    QVERIFY(redo.isEnabled());

    redo.trigger();
    QCOMPARE(text(Ids::FrequencyText), "15.000");
    QVERIFY(window().isWindowModified());
    QCOMPARE(redo.text(), "&Redo");
}

void MainWindowTest::undoAndRedoShortcuts_data() {
    QTest::addColumn<QKeySequence>("undoKey");
    QTest::addColumn<QKeySequence>("redoKey");
    QTest::newRow("Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::Key_Z)
                                  << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Z)
                            << QKeySequence(Qt::CTRL | Qt::Key_Y);
}

void MainWindowTest::undoAndRedoShortcuts() {
    QFETCH(QKeySequence, undoKey);
    QFETCH(QKeySequence, redoKey);
    mainControl<QPushButton>(Ids::InvertFlag).click();
    QVERIFY(checked(Ids::InvertFlag));
    mainControl<QComboBox>(Ids::OscillatorCombo).setFocus();

    QTest::keySequence(&window(), undoKey);
    QVERIFY(!checked(Ids::InvertFlag));
    QCOMPARE(int{patch().oscillators[0].flags}, 0x01);
    QTest::keySequence(&window(), redoKey);
    QVERIFY(checked(Ids::InvertFlag));
    QCOMPARE(int{patch().oscillators[0].flags}, 0x81);
}

void MainWindowTest::exitAndAltF4Close() {
    menuAction(MainMenuTemplate::Exit).trigger();
    QVERIFY(!window().isVisible());
    QCOMPARE(renders(), 2);

    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    QTest::keyClick(&window(), Qt::Key_F4, Qt::AltModifier);
    QVERIFY(!window().isVisible());
    QCOMPARE(renders(), 2);
}

void MainWindowTest::aboutBoxShowsTheProgram() {
    menuAction(MainMenuTemplate::About).trigger();
    QCOMPARE(renders(), 2);
    QCOMPARE(dialogs().modals.size(), std::size_t{1});
    const test::ScriptedUiDialogs::ModalDialog& about = dialogs().modals.front();
    QCOMPARE(about.title, "About");
    QVERIFY(about.labels.contains("Kilosynth " KILOSYNTH_VERSION));
    QVERIFY(about.labels.contains("Special for 64k intro using"));
    QVERIFY(about.labels.filter("2026").size() == 1);
}

void MainWindowTest::aboutBoxIgnoresEscape() {
    AboutDialog about(&window());
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::keyClick(&about, Qt::Key_Escape);
    QVERIFY(about.isVisible());
    auto* ok = about.findChild<QPushButton*>("1");
    QVERIFY(ok != nullptr);
    QVERIFY(ok->isDefault());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int{QDialog::Accepted});
}

void MainWindowTest::repaintsCopyTheSurfaceWithoutRedrawing() {
    SurfaceView& view = mainControl<SurfaceView>(Ids::SampleView);
    // A picture the Patch never drew: a repaint shows it as it is, under the
    // time axis drawn over its bottom rows.
    view.surface().fill(Qt::white);
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), view.surface().size());
    const QRect picture(0, 0, view.width(), view.height() - SampleView::AxisStrip);
    QCOMPARE(shown.copy(picture), view.surface().copy(picture));
}

void MainWindowTest::failedPreviewIsToldOnceInTheWindow() {
    restartWithoutSound("no audio device here");

    auto* notice = window().findChild<QLabel*>("previewNotice");
    QVERIFY(notice != nullptr);
    QVERIFY(notice->text().contains("no audio device here"));
    QVERIFY(notice->isVisible());
    // Edits go on as usual, without any box.
    mainControl<QScrollBar>(Ids::FrequencyBar).triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(text(Ids::FrequencyText), "6.000");
    QCOMPARE(renders(), 2);
    QVERIFY(dialogs().messages.empty());
    QCOMPARE(window().findChildren<QLabel*>("previewNotice").size(), 1);
}

} // namespace kilosynth

QTEST_MAIN(kilosynth::MainWindowTest)
#include "MainWindowTest.moc"
