#include "editor/StartupPatch.h"
#include "storage/PatchFile.h"
#include "tests/support/EditorFixtures.h"
#include "tests/support/Files.h"
#include "tests/support/PatchState.h"
#include "tests/support/TempDir.h"
#include "tests/ui/EditorTestCase.h"
#include "ui/EditorCommandLine.h"
#include "ui/resources/EffectsPageTemplate.h"
#include "ui/resources/EnvelopePageTemplate.h"
#include "ui/resources/MainDialogTemplate.h"
#include "ui/resources/MainMenuTemplate.h"
#include "ui/resources/SequencerPageTemplate.h"
#include "ui/views/SurfaceView.h"
#include "ui/views/ViewDrawing.h"
#include "ui/widgets/StepList.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <memory>

namespace kilosynth {

using Ids = MainDialogTemplate;
using EffectsIds = EffectsPageTemplate;
using EnvelopeIds = EnvelopePageTemplate;
using SequencerIds = SequencerPageTemplate;
using Answer = Dialogs::SaveChangesAnswer;
using test::loadFixtureBytes;

namespace {

QString qPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

std::unique_ptr<QMimeData> dragOf(const QList<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

} // namespace

// The File menu, drops and the command line on the real window: every view
// shows what a load brings, the caption and the size follow the file state.
// The commands' own rules are the model's, tested there.
class PatchFileCommandsTest : public test::EditorTestCase {
    Q_OBJECT

private slots:
    void loadRefreshesEveryControlWithoutPlaying();
    void saveMarksTheCaption();
    void closingOffersToSaveChanges_data();
    void closingOffersToSaveChanges();
    void droppedPatchFileLoads();
    void onlyASinglePatchFileIsAcceptedForDropping_data();
    void onlyASinglePatchFileIsAcceptedForDropping();
    void commandLineArguments_data();
    void commandLineArguments();
    void fileNamedAtStartUp_data();
    void fileNamedAtStartUp();
    void byteCountFollowsEveryEdit();
    void shortcutsRunTheFileCommands_data();
    void shortcutsRunTheFileCommands();

private:
    void prepare() override { folder = std::make_unique<test::TempDir>(); }

    QString text(int id) { return mainControl<QLineEdit>(id).text(); }
    QString comboText(int id) { return mainControl<QComboBox>(id).currentText(); }
    QString fileSizeText() { return mainControl<QLabel>(Ids::FileSizeText).text(); }
    const QImage& sampleSurface() { return mainControl<SurfaceView>(Ids::SampleView).surface(); }
    std::filesystem::path writeFixture(const std::string& name) {
        test::writeBytes(*folder / name, loadFixtureBytes());
        return *folder / name;
    }
    void editFrequency() {
        mainControl<QScrollBar>(Ids::FrequencyBar)
            .triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }

    std::unique_ptr<test::TempDir> folder;
};

void PatchFileCommandsTest::loadRefreshesEveryControlWithoutPlaying() {
    dialogs().fileAnswers.push_back(writeFixture("fixture.trq"));
    // osc2 and env2 stay the ones shown; the step list's cursor goes back to
    // step 1, without a highlight.
    pick(mainControl<QComboBox>(Ids::OscillatorCombo), 1);
    showTab(1);
    pick(pageControl<QComboBox>(1, EnvelopeIds::EnvelopeCombo), 1);
    showTab(2);
    type("z");
    dialogs().saveChangesAnswers.push_back(Answer::Discard);

    menuAction(MainMenuTemplate::Load).trigger();

    QCOMPARE(dialogs().fileRequests.size(), std::size_t{1});
    QVERIFY(dialogs().messages.empty());
    // The generic step rendered and played the old Patch; the load rendered
    // the new one once and played nothing.
    QCOMPARE(renders(), 3);
    QCOMPARE(player().plays, 1);
    const auto expected = std::make_unique<Patch>();
    makeStartupPatch(*expected);
    QVERIFY(readPatch(*expected, loadFixtureBytes()).ok);
    QCOMPARE(test::patchState(patch()), test::patchState(*expected));

    // The main panel shows the loaded osc2.
    QCOMPARE(text(Ids::FrequencyText), "12.500");
    QCOMPARE(mainControl<QScrollBar>(Ids::FrequencyBar).value(), 12);
    QCOMPARE(text(Ids::AmplitudeText), "77");
    QVERIFY(mainControl<QPushButton>(Ids::OscillatorOn).isChecked());
    QVERIFY(mainControl<QPushButton>(Ids::SequencedFlag).isChecked());
    QVERIFY(mainControl<QPushButton>(Ids::ModulatorFlag).isChecked());
    QCOMPARE(comboText(Ids::WaveTypeCombo), "Square");
    QCOMPARE(comboText(Ids::AmplitudeSourceCombo), "env1");
    QCOMPARE(text(Ids::SampleLengthText), "20");

    // The effects page shows the loaded master chain and its sources.
    QCOMPARE(pageControl<QLineEdit>(0, EffectsIds::VolumeText).text(), "90");
    QCOMPARE(pageControl<QLineEdit>(0, EffectsIds::ResonanceFreqText).text(), "1234.500");
    QCOMPARE(pageControl<QLineEdit>(0, EffectsIds::FlangerRateText).text(), "3");
    for (const int id : {EffectsIds::ResonanceOn, EffectsIds::DelayOn, EffectsIds::FlangerOn}) {
        QVERIFY(pageControl<QAbstractButton>(0, id).isChecked());
    }
    QCOMPARE(pageControl<QComboBox>(0, EffectsIds::VolumeSourceCombo).currentText(), "env2");
    QCOMPARE(pageControl<QComboBox>(0, EffectsIds::CutoffSourceCombo).currentText(), "osc1");

    // The envelope page shows the loaded env2.
    QCOMPARE(pageControl<QComboBox>(1, EnvelopeIds::EnvelopeCombo).currentText(), "env2");
    QVERIFY(pageControl<QAbstractButton>(1, EnvelopeIds::EnvelopeOn).isChecked());
    QCOMPARE(pageControl<QLineEdit>(1, EnvelopeIds::AttackText).text(), "30");
    QCOMPARE(pageControl<QLineEdit>(1, EnvelopeIds::LevelText).text(), "200");

    // The sequencer page shows the loaded pattern.
    auto& steps = pageControl<StepList>(2, SequencerIds::StepList);
    QVERIFY(pageControl<QAbstractButton>(2, SequencerIds::SequencerOn).isChecked());
    QCOMPARE(pageControl<QLineEdit>(2, SequencerIds::AttackText).text(), "12");
    QCOMPARE(steps.item(0)->text(), "A_ 4     _ _ _   #1");
    QCOMPARE(steps.item(3)->text(), "E_ 5     S _ _   #4");
    QCOMPARE(model().stepCursor(), 0);
    QVERIFY(steps.selectedItems().isEmpty());

    // Both pictures show the render of the loaded Patch.
    expected->render();
    QImage expectedSample(sampleSurface().size(), sampleSurface().format());
    drawSampleView(expectedSample, *expected);
    QCOMPARE(sampleSurface(), expectedSample);
    const QImage& graph = pageControl<SurfaceView>(1, EnvelopeIds::EnvelopeGraph).surface();
    QImage expectedGraph(graph.size(), graph.format());
    drawEnvelopeGraph(expectedGraph, *expected, 1);
    QCOMPARE(graph, expectedGraph);

    // A Patch just loaded has no unsaved changes; the caption names its file.
    QVERIFY(!window().isWindowModified());
    QVERIFY(window().windowTitle().startsWith("[*]Kilosynth " KILOSYNTH_VERSION));
    QVERIFY(window().windowTitle().endsWith(" - fixture.trq"));
    QCOMPARE(fileSizeText(), QString("Patch file: %1 bytes").arg(loadFixtureBytes().size()));
    QCOMPARE(menuAction(MainMenuTemplate::Undo).text(), "&Undo Load");
}

void PatchFileCommandsTest::saveMarksTheCaption() {
    editFrequency();
    QVERIFY(window().isWindowModified());
    dialogs().fileAnswers.push_back(*folder / "lead.trq");
    menuAction(MainMenuTemplate::SaveAs).trigger();
    QCOMPARE(test::readBytes(*folder / "lead.trq"), encodePatch(patch()));
    QVERIFY(!window().isWindowModified());
    QVERIFY(window().windowTitle().endsWith(" - lead.trq"));
    // Back past the save is a change again.
    menuAction(MainMenuTemplate::Undo).trigger();
    QVERIFY(window().isWindowModified());
    QVERIFY(window().windowTitle().endsWith(" - lead.trq"));
}

void PatchFileCommandsTest::closingOffersToSaveChanges_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("discard") << static_cast<int>(Answer::Discard) << true;
    QTest::newRow("cancel") << static_cast<int>(Answer::Cancel) << false;
}

void PatchFileCommandsTest::closingOffersToSaveChanges() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    editFrequency();
    dialogs().saveChangesAnswers.push_back(static_cast<Answer>(answer));
    window().close();
    QCOMPARE(dialogs().saveChangesQuestions.size(), std::size_t{1});
    QCOMPARE(dialogs().saveChangesQuestions[0].title, "Unsaved Changes");
    QCOMPARE(window().isVisible(), !closes);
}

void PatchFileCommandsTest::droppedPatchFileLoads() {
    const auto path = writeFixture("dropped.TRQ");
    editFrequency(); // unsaved: the drop asks first
    dialogs().saveChangesAnswers.push_back(Answer::Discard);
    const int plays = player().plays;
    const auto data = dragOf({QUrl::fromLocalFile(qPath(path))});
    const QPointF where(400, 300);

    QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(&window(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QCoreApplication::sendEvent(&window(), &drop);
    QVERIFY(drop.isAccepted());
    // The load runs once the drop has returned to the drag source.
    QCOMPARE(patch().oscillators[0].frequency, 6.0f);
    QCoreApplication::sendPostedEvents();

    QCOMPARE(dialogs().saveChangesQuestions.size(), std::size_t{1});
    QVERIFY(dialogs().fileRequests.empty());
    QVERIFY(dialogs().messages.empty());
    QCOMPARE(text(Ids::FrequencyText), "440.250");
    QCOMPARE(comboText(Ids::WaveTypeCombo), "Saw");
    QCOMPARE(player().plays, plays);
    QVERIFY(!window().isWindowModified());
    QVERIFY(window().windowTitle().endsWith(" - dropped.TRQ"));
}

void PatchFileCommandsTest::onlyASinglePatchFileIsAcceptedForDropping_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("accepted");
    const QUrl kick = QUrl::fromLocalFile("/nonexistent-kilosynth-folder/kick.trq");
    QTest::newRow("one patch file") << QList<QUrl>{kick} << true;
    QTest::newRow("a WAV file") << QList<QUrl>{QUrl::fromLocalFile("/tmp/kick.wav")} << false;
    QTest::newRow("no suffix") << QList<QUrl>{QUrl::fromLocalFile("/tmp/trq")} << false;
    QTest::newRow("two patch files")
        << QList<QUrl>{kick, QUrl::fromLocalFile("/tmp/snare.trq")} << false;
    QTest::newRow("not a local file") << QList<QUrl>{QUrl("https://example.org/kick.trq")} << false;
    QTest::newRow("no file") << QList<QUrl>{} << false;
}

void PatchFileCommandsTest::onlyASinglePatchFileIsAcceptedForDropping() {
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, accepted);
    const auto data = dragOf(urls);
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(&window(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);

    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QCoreApplication::sendEvent(&window(), &drop);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(drop.isAccepted(), accepted);
    // Only an accepted drop tries to load (here a file that does not exist).
    QCOMPARE(dialogs().messages.size(), std::size_t{accepted ? 1u : 0u});
}

void PatchFileCommandsTest::commandLineArguments_data() {
    using Outcome = EditorCommandLine::Outcome;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("closeAfter");
    QTest::addColumn<QString>("message"); // contained in the message

    const int run = static_cast<int>(Outcome::RunEditor);
    const int error = static_cast<int>(Outcome::Error);
    QTest::newRow("nothing") << QStringList{} << run << QString() << -1 << QString();
    QTest::newRow("a file") << QStringList{"drums/kick.trq"} << run << "drums/kick.trq" << -1
                            << QString();
    QTest::newRow("a file and the smoke test's option")
        << QStringList{"--close-after-ms=250", "kick.trq"} << run << "kick.trq" << 250 << QString();
    QTest::newRow("two files") << QStringList{"kick.trq", "snare.trq"} << error << QString() << -1
                               << "Only one patch file";
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << error << QString() << -1 << "bogus";
    QTest::newRow("close-after-ms without a number")
        << QStringList{"--close-after-ms=soon"} << error << QString() << -1 << "milliseconds";
    QTest::newRow("version") << QStringList{"--version"} << static_cast<int>(Outcome::ShowVersion)
                             << QString() << -1 << "Kilosynth " KILOSYNTH_VERSION;
    QTest::newRow("help") << QStringList{"--help"} << static_cast<int>(Outcome::ShowHelp)
                          << QString() << -1 << "The patch file (.trq) to open.";
}

void PatchFileCommandsTest::commandLineArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(int, outcome);
    QFETCH(QString, file);
    QFETCH(int, closeAfter);
    QFETCH(QString, message);

    const EditorCommandLine commandLine =
        EditorCommandLine::parse(QStringList{"kilosynth"} + arguments);

    QCOMPARE(static_cast<int>(commandLine.outcome), outcome);
    QVERIFY2(commandLine.message.contains(message), qPrintable(commandLine.message));
    QCOMPARE(commandLine.patchFile.has_value(), !file.isEmpty());
    if (commandLine.patchFile) {
        QCOMPARE(qPath(*commandLine.patchFile), file);
    }
    QCOMPARE(commandLine.closeAfterMilliseconds, closeAfter);
    // The hidden option stays out of the help.
    QVERIFY(!commandLine.message.contains("close-after-ms") ||
            outcome == static_cast<int>(EditorCommandLine::Outcome::Error));
}

void PatchFileCommandsTest::fileNamedAtStartUp_data() {
    QTest::addColumn<QByteArray>("content"); // nothing written when empty
    QTest::addColumn<QString>("boxText");    // loaded when empty
    QTest::newRow("patch file") << QByteArray("load") << QString();
    QTest::newRow("refused") << QByteArray("\x26\x80", 2) << "Can't load file";
    QTest::newRow("missing") << QByteArray() << "Can't open file";
}

void PatchFileCommandsTest::fileNamedAtStartUp() {
    QFETCH(QByteArray, content);
    QFETCH(QString, boxText);
    const auto path = *folder / "start.trq";
    if (content == "load") {
        test::writeBytes(path, loadFixtureBytes());
    } else if (!content.isEmpty()) {
        test::writeBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(content.data()),
                                         static_cast<std::size_t>(content.size())));
    }
    const EditorCommandLine commandLine = EditorCommandLine::parse({"kilosynth", qPath(path)});
    QVERIFY(commandLine.patchFile.has_value());

    // As at start-up: a fresh editor, shown, then the file opened.
    window().openPatchFile(*commandLine.patchFile);

    if (boxText.isEmpty()) {
        QVERIFY(dialogs().messages.empty());
        QCOMPARE(text(Ids::FrequencyText), "440.250");
        QVERIFY(window().windowTitle().endsWith(" - start.trq"));
    } else {
        QCOMPARE(dialogs().messages.size(), std::size_t{1});
        QCOMPARE(dialogs().messages[0].title, "Load Error");
        QCOMPARE(QString::fromStdString(dialogs().messages[0].text), boxText);
        QVERIFY(QString::fromStdString(dialogs().messages[0].details).contains(qPath(path) + ": "));
        QCOMPARE(text(Ids::FrequencyText), "5.000");
    }
    QVERIFY(dialogs().saveChangesQuestions.empty());
    QVERIFY(dialogs().fileRequests.empty());
    QCOMPARE(player().plays, 0);
    QVERIFY(!window().isWindowModified());
}

void PatchFileCommandsTest::byteCountFollowsEveryEdit() {
    // Header 6, env1 9, osc1 7, master record 6.
    QCOMPARE(fileSizeText(), "Patch file: 28 bytes");
    pick(mainControl<QComboBox>(Ids::OscillatorCombo), 1);
    mainControl<QPushButton>(Ids::OscillatorOn).click();
    QCOMPARE(fileSizeText(), "Patch file: 35 bytes");
    mainControl<QPushButton>(Ids::OscillatorOn).click();
    QCOMPARE(fileSizeText(), "Patch file: 28 bytes");
    // An edit that changes a value, not a section, keeps the size.
    editFrequency();
    QCOMPARE(fileSizeText(), "Patch file: 28 bytes");
    // The sequencer's section: attack, decay and 16 steps.
    showTab(2);
    pageControl<QAbstractButton>(2, SequencerIds::SequencerOn).click();
    QCOMPARE(fileSizeText(), "Patch file: 62 bytes");
    menuAction(MainMenuTemplate::Undo).trigger();
    QCOMPARE(fileSizeText(), "Patch file: 28 bytes");

    // The label sits in the sample drawer's corner, beside the view.
    const QLabel& label = mainControl<QLabel>(Ids::FileSizeText);
    QVERIFY(label.isVisible());
    QVERIFY(label.geometry().left() >=
            mainControl<SurfaceView>(Ids::SampleView).geometry().right());
}

void PatchFileCommandsTest::shortcutsRunTheFileCommands_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("chooser"); // the title of the chooser it opens
    QTest::newRow("Ctrl+O") << int{Qt::Key_O} << "Load TRQ";
    QTest::newRow("Ctrl+S") << int{Qt::Key_S} << "Save TRQ";
    QTest::newRow("Ctrl+Q") << int{Qt::Key_Q} << QString();
}

void PatchFileCommandsTest::shortcutsRunTheFileCommands() {
    QFETCH(int, key);
    QFETCH(QString, chooser);
    mainControl<QComboBox>(Ids::OscillatorCombo).setFocus();

    press(static_cast<Qt::Key>(key), Qt::ControlModifier);

    // Each runs its menu item: the generic step, then the command.
    QCOMPARE(renders(), 2);
    QCOMPARE(player().plays, 1);
    if (chooser.isEmpty()) {
        QVERIFY(!window().isVisible());
        QVERIFY(dialogs().fileRequests.empty());
    } else {
        QVERIFY(window().isVisible());
        QCOMPARE(dialogs().fileRequests.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(dialogs().fileRequests[0].title), chooser);
    }
}

} // namespace kilosynth

QTEST_MAIN(kilosynth::PatchFileCommandsTest)
#include "PatchFileCommandsTest.moc"
