// The window's sound-design features: the Generate and Presets menus, locks,
// File > Open Recent, the preview's rate, auditioning from the keyboard, the
// growing window, the sample view's zoom, pan, spectrum and playhead, and the
// settings that remember them.

#include "tests/support/Files.h"
#include "tests/support/PatchState.h"
#include "tests/support/SampleLevels.h"
#include "tests/support/TempDir.h"
#include "tests/ui/EditorTestCase.h"
#include "ui/FieldControls.h"
#include "ui/resources/EnvelopePageTemplate.h"
#include "ui/resources/MainDialogTemplate.h"
#include "ui/resources/MainMenuTemplate.h"
#include "ui/views/SampleView.h"
#include "ui/widgets/DialogBuilder.h"
#include "ui/widgets/StepList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <memory>

namespace kilosynth {

using Ids = MainDialogTemplate;

class SoundDesignTest : public test::EditorTestCase {
    Q_OBJECT

private slots:
    void generateMenuOffersEveryCategoryThenRandomizeAndMutate();
    void eachGeneratedSoundIsOneUndoStepThatPlays();
    void mutateUsesTheChosenStrength();
    void aLockFromTheContextMenuKeepsTheSettingThroughMutate();
    void onlyWhatMutateChangesOffersALock();
    void everyBuiltInPresetLoadsWithoutAFileAndRendersAudibly();
    void openRecentListsTheLastTenFilesAndOpensThem();
    void thePreviewRateOptionIsShownAndRemembered();
    void autoModesAndTheWindowAreRemembered();
    void keysAuditionTheSampleTransposedOutsideTypedFields();
    void theWindowGrowsIntoTheSampleView();
    void zoomAndPanChangeWhatIsDrawnNotThePatch();
    void theSpectrumReplacesTheWaveformAndIsRemembered();
    void thePlayheadFollowsThePreview();

private:
    QAction& action(const QString& name) {
        auto* found = window().findChild<QAction*>(name);
        if (found == nullptr) {
            qFatal("no action %s", qPrintable(name));
        }
        return *found;
    }
    QString statusText(const char* name) { return window().findChild<QLabel*>(name)->text(); }
    SampleView& sampleView() { return mainControl<SampleView>(Ids::SampleView); }
    QImage sampleSurface() { return sampleView().surface().copy(); }

    // A second editor on the same settings, as the next start of the program.
    std::unique_ptr<test::EditorHarness> restart() {
        return std::make_unique<test::EditorHarness>(app->settingsFolder);
    }

    // Right-clicks `control` and picks "Lock" in the menu that opens.
    static void pickLock(QWidget& control);
    static QStringList actionTexts(const QMenu& menu);
};

void SoundDesignTest::pickLock(QWidget& control) {
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* lock = menu != nullptr ? menu->findChild<QAction*>("lock") : nullptr;
        if (lock != nullptr) {
            menu->setActiveAction(lock);
            QTest::keyClick(menu, Qt::Key_Return);
        } else if (menu != nullptr) {
            menu->close();
        }
    });
    const QPoint at = control.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, control.mapToGlobal(at));
    QApplication::sendEvent(&control, &event);
}

QStringList SoundDesignTest::actionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* item : menu.actions()) {
        texts << (item->isSeparator() ? QString("-") : item->text());
    }
    return texts;
}

// -------------------------------------------------------------- generate

void SoundDesignTest::generateMenuOffersEveryCategoryThenRandomizeAndMutate() {
    auto* menu = window().findChild<QMenu*>("generateMenu");
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->title(), "&Generate");
    const QStringList expected{"Kick",
                               "Snare",
                               "Hi-hat",
                               "Clap",
                               "Tom",
                               "Bass",
                               "Lead",
                               "Pad",
                               "Pluck",
                               "Arpeggio",
                               "Laser",
                               "Explosion",
                               "Pickup",
                               "Blip",
                               "Riser",
                               "-",
                               "&Randomize",
                               "&Mutate",
                               "Mutation &Strength"};
    QCOMPARE(actionTexts(*menu), expected);
    QCOMPARE(action("randomize").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QCOMPARE(action("mutate").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
}

void SoundDesignTest::eachGeneratedSoundIsOneUndoStepThatPlays() {
    const auto startup = test::patchState(patch());
    int plays = player().plays;

    action("generate Kick").trigger(); // seed 1
    QCOMPARE(model().lastGenerated(), "Kick #1");
    QCOMPARE(statusText("generatedSound"), "Last generated: Kick #1");
    QCOMPARE(menuAction(MainMenuTemplate::Undo).text(), "&Undo Kick #1");
    QCOMPARE(player().plays, ++plays);
    QVERIFY(window().isWindowModified());

    action("randomize").trigger(); // seed 2
    const QString randomized = QString::fromStdString(model().lastGenerated());
    QVERIFY(randomized.endsWith(" #2"));
    QCOMPARE(player().plays, ++plays);

    action("mutate").trigger(); // seed 3, the default strength
    QCOMPARE(statusText("generatedSound"), "Last generated: " + randomized + ", Mutate #3 at 25 %");
    QCOMPARE(player().plays, ++plays);

    QCOMPARE(model().undoCount(), std::size_t{3});
    for (int i = 0; i < 3; ++i) {
        menuAction(MainMenuTemplate::Undo).trigger();
    }
    QCOMPARE(test::patchState(patch()), startup);
}

void SoundDesignTest::mutateUsesTheChosenStrength() {
    QVERIFY(action("strength 25").isChecked());
    action("strength 100").trigger();
    QVERIFY(action("strength 100").isChecked());
    QVERIFY(!action("strength 25").isChecked());
    QCOMPARE(app->settings.mutationStrength(), 100);
    action("mutate").trigger();
    QCOMPARE(model().undoLabel(), "Mutate #1 at 100 %");

    const auto next = restart();
    QVERIFY(next->window.findChild<QAction*>("strength 100")->isChecked());
}

// ----------------------------------------------------------------- locks

void SoundDesignTest::aLockFromTheContextMenuKeepsTheSettingThroughMutate() {
    action("generate Lead").trigger();
    auto& bar = mainControl<QScrollBar>(Ids::FrequencyBar);
    auto& field = mainControl<QWidget>(Ids::FrequencyText);
    const FieldAddress frequency1{FieldId::Frequency, 0};
    QVERIFY(!bar.property("locked").toBool());

    pickLock(bar);

    QVERIFY(model().isLocked(frequency1));
    // Both controls of the row show it, tinted.
    for (QWidget* control : {static_cast<QWidget*>(&bar), &field}) {
        QVERIFY(control->property("locked").toBool());
        QCOMPARE(control->palette().color(QPalette::Button).rgba(), FieldControls::LockedColour);
        QVERIFY(!control->toolTip().isEmpty());
    }
    // The lock is osc1's: another oscillator's row shows unlocked.
    pick(mainControl<QComboBox>(Ids::OscillatorCombo), 1);
    QVERIFY(!bar.property("locked").toBool());
    pick(mainControl<QComboBox>(Ids::OscillatorCombo), 0);
    QVERIFY(bar.property("locked").toBool());

    const double before = model().value(frequency1);
    action("strength 100").trigger();
    for (int i = 0; i < 10; ++i) {
        action("mutate").trigger();
        QCOMPARE(model().value(frequency1), before);
    }

    // Picking "Lock" again takes the lock off.
    pickLock(field);
    QVERIFY(!model().isLocked(frequency1));
    QVERIFY(!bar.property("locked").toBool());
}

void SoundDesignTest::onlyWhatMutateChangesOffersALock() {
    const auto offersLock = [](const QWidget& control) {
        return control.contextMenuPolicy() == Qt::CustomContextMenu;
    };
    QVERIFY(offersLock(mainControl<QScrollBar>(Ids::AmplitudeBar)));
    QVERIFY(offersLock(mainControl<QPushButton>(Ids::InvertFlag)));
    QVERIFY(offersLock(mainControl<QComboBox>(Ids::WaveTypeCombo)));
    QVERIFY(offersLock(pageControl<QScrollBar>(1, EnvelopePageTemplate::AttackBar)));
    // Mutate leaves these alone: which parts are on, the sources, the roles.
    QVERIFY(!offersLock(mainControl<QPushButton>(Ids::OscillatorOn)));
    QVERIFY(!offersLock(mainControl<QPushButton>(Ids::SequencedFlag)));
    QVERIFY(!offersLock(mainControl<QComboBox>(Ids::FrequencySourceCombo)));

    // The Invert switch locks its own bit only.
    pickLock(mainControl<QPushButton>(Ids::InvertFlag));
    QVERIFY(model().isLocked({FieldId::OscillatorFlags, 0}, Oscillator::Invert));
    QVERIFY(!model().isLocked({FieldId::OscillatorFlags, 0}, Oscillator::WaveTypeMask));
    QVERIFY(!mainControl<QComboBox>(Ids::WaveTypeCombo).property("locked").toBool());
}

// --------------------------------------------------------------- presets

void SoundDesignTest::everyBuiltInPresetLoadsWithoutAFileAndRendersAudibly() {
    auto* menu = window().findChild<QMenu*>("presetMenu");
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->title(), "Prese&ts");
    const QStringList groups = actionTexts(*menu);
    QCOMPARE(groups.size(), 16);
    QCOMPARE(groups.front(), "Kick");
    QCOMPARE(groups.back(), "Examples");

    int presets = 0;
    for (QAction* group : menu->actions()) {
        QCOMPARE(group->menu()->actions().size() >= 2, true);
        for (QAction* preset : group->menu()->actions()) {
            preset->trigger();
            const QString label = "Load " + group->text() + ": " + preset->text();
            QCOMPARE(QString::fromStdString(model().undoLabel()), label);
            QVERIFY(model().fileName().empty());
            QVERIFY(!window().isWindowModified());
            const test::SampleLevels levels = test::measureLevels(patch());
            QVERIFY2(levels.loudestRms > 0.01, qPrintable(label));
            QVERIFY2(levels.clippedShare <= 0.1, qPrintable(label));
            ++presets;
        }
    }
    QCOMPARE(presets, 15 * 2 + 8); // two per category, and the eight examples
    QVERIFY(dialogs().messages.empty());

    // A preset offers to save unsaved changes first; Cancel keeps them.
    model().set({FieldId::Frequency, 0}, 123.0);
    menu->actions().front()->menu()->actions().front()->trigger();
    QCOMPARE(dialogs().saveChangesQuestions.size(), std::size_t{1});
    QCOMPARE(model().value({FieldId::Frequency, 0}), 123.0);
}

// ----------------------------------------------------------- open recent

void SoundDesignTest::openRecentListsTheLastTenFilesAndOpensThem() {
    auto* recent = window().findChild<QMenu*>("recentFiles");
    QVERIFY(recent != nullptr);
    QCOMPARE(recent->title(), "Open &Recent");
    QVERIFY(!recent->isEnabled());

    const test::TempDir folder;
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 12; ++i) {
        model().set({FieldId::Amplitude, 0}, 100 + i);
        files.push_back(folder.path() / ("sound" + std::to_string(i) + ".trq"));
        dialogs().fileAnswers.push_back(files.back());
        menuAction(MainMenuTemplate::Save).trigger();
    }
    QVERIFY(recent->isEnabled());
    const QStringList entries = actionTexts(*recent);
    QCOMPARE(entries.size(), 10 + 2); // the files, a separator, "Clear Menu"
    QVERIFY(entries[0].startsWith("&1 sound11.trq"));
    QVERIFY(entries[9].startsWith("sound2.trq"));
    QCOMPARE(entries.back(), "&Clear Menu");

    // The third most recent, saved with amplitude 109, opens again.
    recent->actions()[2]->trigger();
    QCOMPARE(model().fileName(), files[9]);
    QCOMPARE(model().value({FieldId::Amplitude, 0}), 109.0);
    QVERIFY(actionTexts(*recent)[0].startsWith("&1 sound9.trq"));

    // The next start of the program has the same list.
    QCOMPARE(app->settings.recentFiles().size(), 10);
    QCOMPARE(app->settings.recentFiles().front(), QString::fromStdString(files[9].string()));

    window().findChild<QAction*>("clearRecent")->trigger();
    QVERIFY(!recent->isEnabled());
    QVERIFY(app->settings.recentFiles().isEmpty());
}

// ---------------------------------------------------------- preview rate

void SoundDesignTest::thePreviewRateOptionIsShownAndRemembered() {
    QAction& ownRate = action("previewAtOwnRate");
    QCOMPARE(ownRate.text(), "Preview at the Patch's own rate");
    QVERIFY(!ownRate.isChecked());
    QCOMPARE(statusText("previewRate"), "Preview: 22050 Hz (fixed)");
    mainControl<QPushButton>(Ids::PlayButton).click();
    QCOMPARE(player().lastPlayback.rate, 22050);

    ownRate.trigger();
    QVERIFY(model().previewAtOwnRate());
    QCOMPARE(statusText("previewRate"), "Preview: 44100 Hz, the Patch's own rate");
    mainControl<QPushButton>(Ids::PlayButton).click();
    QCOMPARE(player().lastPlayback.rate, 44100);

    const auto next = restart();
    QVERIFY(next->model.previewAtOwnRate());
    QVERIFY(next->window.findChild<QAction*>("previewAtOwnRate")->isChecked());
}

void SoundDesignTest::autoModesAndTheWindowAreRemembered() {
    mainControl<QPushButton>(Ids::AutoPlay).click();
    QVERIFY(!model().autoPlay());
    window().resize(window().size() + QSize(120, 80));
    const QSize grown = window().size();
    window().close();
    QVERIFY(!app->settings.windowGeometry().isEmpty());

    const auto next = restart();
    QVERIFY(!next->model.autoPlay());
    QVERIFY(next->model.autoRender());
    QVERIFY(!next->window.findChild<QPushButton*>(QString::number(Ids::AutoPlay))->isChecked());
    QCOMPARE(next->window.size(), grown);
}

// -------------------------------------------------------------- audition

void SoundDesignTest::keysAuditionTheSampleTransposedOutsideTypedFields() {
    const auto before = test::patchState(patch());
    const int rendersBefore = renders();
    mainControl<QScrollBar>(Ids::AmplitudeBar).setFocus();

    struct Key {
        Qt::Key key;
        int semitones;
    };
    for (const Key k : {Key{Qt::Key_Q, 0}, Key{Qt::Key_Z, -12}, Key{Qt::Key_M, -1},
                        Key{Qt::Key_2, 1}, Key{Qt::Key_U, 11}, Key{Qt::Key_I, 12}}) {
        const int plays = player().plays;
        press(k.key);
        QCOMPARE(player().plays, plays + 1);
        QCOMPARE(player().lastPlayback.semitones, k.semitones);
    }
    QCOMPARE(test::patchState(patch()), before);
    QCOMPARE(renders(), rendersBefore);
    QVERIFY(!model().canUndo());

    // Shortcuts, typed values and the step list keep their keys.
    const int plays = player().plays;
    press(Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    mainControl<QWidget>(Ids::FrequencyText).setFocus();
    press(Qt::Key_2);
    showTab(2);
    window().page(2).findChild<StepList*>()->setFocus();
    press(Qt::Key_I);
    QCOMPARE(player().plays, plays);
}

// ----------------------------------------------------------- sample view

void SoundDesignTest::theWindowGrowsIntoTheSampleView() {
    auto& tabs = mainControl<QWidget>(Ids::TabControl);
    auto& render = mainControl<QWidget>(Ids::RenderButton);
    auto& progress = mainControl<QWidget>(Ids::PlaybackProgress);
    const QRect tabsAt = tabs.geometry();
    const QRect renderAt = render.geometry();
    const QRect progressAt = progress.geometry();
    QCOMPARE(window().centralWidget()->size(), QSize(789, 544));

    window().resize(window().size() + QSize(200, 100));
    QTRY_COMPARE(window().centralWidget()->size(), QSize(989, 644));
    QCOMPARE(sampleView().size(), QSize(785, 214));
    QCOMPARE(sampleView().surface().size(), QSize(785, 214));
    QCOMPARE(tabs.geometry(), tabsAt);
    QCOMPARE(render.geometry(), renderAt.translated(200, 0));
    QCOMPARE(progress.geometry(), progressAt.translated(200, 100));
    // The whole sample over the wider view, drawn anew.
    QCOMPARE(sampleView().viewport().width(), 785);
    QVERIFY(sampleView().viewport().showsWhole());

    // Never below the template's size; back at it, every control is where
    // the template puts it.
    window().resize(400, 300);
    QTRY_COMPARE(window().centralWidget()->size(), QSize(789, 544));
    for (const ControlTemplate& item : MainDialogTemplate::get().controls) {
        if (item.id != ControlTemplate::NoId && item.kind != ControlKind::ComboBox) {
            QCOMPARE(mainControl<QWidget>(item.id).geometry(), dialogRectToPixels(item.rect));
        }
    }
}

void SoundDesignTest::zoomAndPanChangeWhatIsDrawnNotThePatch() {
    action("generate Pad").trigger();
    const auto settings = test::patchState(patch());
    const std::size_t steps = model().undoCount();
    const int rendersBefore = renders();
    const QImage whole = sampleSurface();

    const QPointF at(200, 57);
    QWheelEvent wheel(at, sampleView().mapToGlobal(at), {}, QPoint(0, 3 * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&sampleView(), &wheel);
    QVERIFY(!sampleView().viewport().showsWhole());
    const QImage zoomed = sampleSurface();
    QVERIFY(zoomed != whole);

    const double first = sampleView().viewport().firstSample();
    QTest::mousePress(&sampleView(), Qt::LeftButton, {}, QPoint(300, 50));
    QTest::mouseMove(&sampleView(), QPoint(200, 50));
    QTest::mouseRelease(&sampleView(), Qt::LeftButton, {}, QPoint(200, 50));
    QVERIFY(sampleView().viewport().firstSample() > first);
    QVERIFY(sampleSurface() != zoomed);

    QTest::mouseDClick(&sampleView(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(sampleView().viewport().showsWhole());
    QCOMPARE(sampleSurface(), whole);

    QCOMPARE(test::patchState(patch()), settings);
    QCOMPARE(model().undoCount(), steps);
    QCOMPARE(renders(), rendersBefore);
}

void SoundDesignTest::theSpectrumReplacesTheWaveformAndIsRemembered() {
    const QImage waveform = sampleSurface();
    QAction& spectrum = action("spectrum");
    QCOMPARE(spectrum.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    spectrum.trigger();
    QCOMPARE(sampleView().display(), SampleView::Display::Spectrum);
    QVERIFY(sampleSurface() != waveform);
    QVERIFY(app->settings.showsSpectrum());

    const auto next = restart();
    QCOMPARE(next->window.sampleDisplay().display(), SampleView::Display::Spectrum);
}

void SoundDesignTest::thePlayheadFollowsThePreview() {
    player().scriptedProgress = {1000, 38912, true};
    mainControl<QPushButton>(Ids::PlayButton).click();
    QCOMPARE(sampleView().playhead(), std::optional<int>(1000));
    player().scriptedProgress = {2000, 38912, true};
    window().updateProgress();
    QCOMPARE(sampleView().playhead(), std::optional<int>(2000));
    player().scriptedProgress = {38912, 38912, false};
    window().updateProgress();
    QCOMPARE(sampleView().playhead(), std::optional<int>());
}

} // namespace kilosynth

QTEST_MAIN(kilosynth::SoundDesignTest)
#include "SoundDesignTest.moc"
