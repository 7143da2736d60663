#include "tests/ui/EditorTestCase.h"
#include "ui/resources/MainMenuTemplate.h"
#include "ui/services/QtDialogService.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace kilosynth {

// "Save WAV" from the menu, and the chooser's default suffix. The command's
// own rules (cancelling, failing) are the model's, tested there.
class WavExportTest : public test::EditorTestCase {
    Q_OBJECT

private slots:
    void writesTheSampleTheGenericStepRendered();
    void defaultSuffixIsAddedToABareName_data();
    void defaultSuffixIsAddedToABareName();
};

void WavExportTest::writesTheSampleTheGenericStepRendered() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("kick.wav");
    dialogs().fileAnswers.push_back(std::filesystem::path(path.toStdString()));
    model().setAutoRender(false);
    model().set({FieldId::Frequency, 0}, 440.0); // not rendered yet
    model().setAutoRender(true);

    menuAction(MainMenuTemplate::SaveWav).trigger();

    // The generic step rendered the edit first, and the file holds that render.
    QCOMPARE(renders(), 2);
    QCOMPARE(dialogs().fileRequests.size(), std::size_t{1});
    QCOMPARE(dialogs().fileRequests[0].title, "Save WAV");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size(), 44 + 38 * 2048);
    QCOMPARE(bytes.left(4), QByteArray("RIFF"));
    const QByteArray samples(reinterpret_cast<const char*>(patch().sample.data()), 38 * 2048);
    QCOMPARE(bytes.mid(44), samples);
}

void WavExportTest::defaultSuffixIsAddedToABareName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("bare name") << "/tmp/drums/kick"
                               << "/tmp/drums/kick.wav";
    QTest::newRow("with the suffix") << "/tmp/kick.wav"
                                     << "/tmp/kick.wav";
    QTest::newRow("other suffix kept") << "/tmp/kick.raw"
                                       << "/tmp/kick.raw";
    QTest::newRow("dot in a folder name") << "/tmp/v1.2/kick"
                                          << "/tmp/v1.2/kick.wav";
    QTest::newRow("hidden-style name") << "/tmp/.kick"
                                       << "/tmp/.kick.wav";
}

void WavExportTest::defaultSuffixIsAddedToABareName() {
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QCOMPARE(withDefaultSuffix(typed, "wav"), saved);
}

} // namespace kilosynth

QTEST_MAIN(kilosynth::WavExportTest)
#include "WavExportTest.moc"
