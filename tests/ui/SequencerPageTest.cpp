#include "ui/SequencerPage.h"

#include "tests/ui/EditorTestCase.h"
#include "ui/resources/MainMenuTemplate.h"
#include "ui/resources/SequencerPageTemplate.h"
#include "ui/widgets/StepList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace kilosynth {

using Ids = SequencerPageTemplate;

// The "Sequencer" page's wiring: the keyboard's keys reach the model's step
// editing, the rows and the highlight follow the model, the list keeps the
// window's shortcuts working and shows when it has the focus.
class SequencerPageTest : public test::EditorTestCase {
    Q_OBJECT

private slots:
    void startupState();
    void everyTemplateControlIsBuiltAtItsPlace();
    void typingZSUWritesThreeNotes();
    void keysOfTheKeyboard_data();
    void keysOfTheKeyboard();
    void clicksNeverMoveTheCursor();
    void listTakesTheFocusAndShowsIt();
    void shortcutsWorkInTheList();
    void enterAndEscapeStillReachTheWindow();
    void noteEnvelopeStoresWithoutRendering();
    void onRendersAndPlaysWhatWasTyped();
    void rowsFollowALoadAndAnUndo();

private:
    void prepare() override { showTab(2); }

    template <class Widget> Widget& control(int id) { return pageControl<Widget>(2, id); }
    StepList& list() { return control<StepList>(Ids::StepList); }
    QString row(int index) { return list().item(index)->text(); }
    // The one highlighted row, or -1.
    int highlighted() {
        const QList<QListWidgetItem*> selected = list().selectedItems();
        return selected.size() == 1 ? list().row(selected.front()) : -1;
    }
};

void SequencerPageTest::startupState() {
    QCOMPARE(window().page(2).objectName(), "136");
    QCOMPARE(list().count(), 16);
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(row(i), QString("____     _ _ _   #%1").arg(i + 1));
    }
    QCOMPARE(highlighted(), -1);
    QVERIFY(!control<QPushButton>(Ids::SequencerOn).isChecked());
    QCOMPARE(control<QLineEdit>(Ids::AttackText).text(), "5");
    QCOMPARE(control<QLineEdit>(Ids::DecayText).text(), "60");
    QCOMPARE(control<QScrollBar>(Ids::AttackBar).maximum(), 100);
    QCOMPARE(control<QScrollBar>(Ids::DecayBar).value(), 60);
    QComboBox& numNotes = control<QComboBox>(Ids::NumNotesCombo);
    QCOMPARE(numNotes.count(), 4);
    QCOMPARE(numNotes.currentText(), "16");
    QVERIFY(!numNotes.isEnabled());
    QCOMPARE(control<QComboBox>(Ids::NoteEnvelopeCombo).count(), 0);
    // The rows' columns line up.
    QVERIFY(QFontInfo(list().font()).fixedPitch());
}

void SequencerPageTest::everyTemplateControlIsBuiltAtItsPlace() {
    QVERIFY(isBuiltAsTemplate(window().page(2), SequencerPageTemplate::get()));
}

void SequencerPageTest::typingZSUWritesThreeNotes() {
    type("zsu");

    QCOMPARE(int{patch().sequencer.steps[0].note}, 60);
    QCOMPARE(int{patch().sequencer.steps[2].note}, 83);
    QCOMPARE(row(0), "C_ 5     _ _ _   #1");
    QCOMPARE(row(1), "C# 5     _ _ _   #2");
    QCOMPARE(row(2), "B_ 6     _ _ _   #3");
    QCOMPARE(model().stepCursor(), 3);
    QCOMPARE(highlighted(), 3);
    QCOMPARE(list().currentRow(), 3);
    // Typing changes the Patch without rendering or playing; the sequencer
    // is off, and the steps are unsaved changes all the same.
    QCOMPARE(renders(), 1);
    QCOMPARE(player().plays, 0);
    QVERIFY(window().isWindowModified());
}

void SequencerPageTest::keysOfTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("note");  // step 1's note afterwards
    QTest::addColumn<int>("flags"); // step 1's flags afterwards
    QTest::addColumn<int>("cursor");
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int keypad = Qt::KeypadModifier;
    // Step 1 holds note 64 with flags 0 before each key.
    QTest::newRow("Z") << int{Qt::Key_Z} << none << 60 << 0 << 1;
    QTest::newRow("Shift+Z") << int{Qt::Key_Z} << shift << 60 << 0 << 1;
    QTest::newRow("M") << int{Qt::Key_M} << none << 71 << 0 << 1;
    QTest::newRow("Q") << int{Qt::Key_Q} << none << 72 << 0 << 1;
    QTest::newRow("2") << int{Qt::Key_2} << none << 73 << 0 << 1;
    QTest::newRow("7") << int{Qt::Key_7} << none << 82 << 0 << 1;
    QTest::newRow("keypad 2") << int{Qt::Key_2} << keypad << 64 << 0 << 0;
    QTest::newRow("keypad 0") << int{Qt::Key_0} << keypad << 64 << 0 << 0;
    QTest::newRow("Ctrl+X") << int{Qt::Key_X} << int{Qt::ControlModifier} << 64 << 0 << 0;
    QTest::newRow("Alt+Z") << int{Qt::Key_Z} << int{Qt::AltModifier} << 64 << 0 << 0;
    QTest::newRow("Meta+Z") << int{Qt::Key_Z} << int{Qt::MetaModifier} << 64 << 0 << 0;
    QTest::newRow("Ctrl+Shift+O") << int{Qt::Key_O} << int{Qt::ControlModifier | Qt::ShiftModifier}
                                  << 64 << 0 << 0;
    QTest::newRow("Space") << int{Qt::Key_Space} << none << 0 << 0 << 1;
    QTest::newRow("O") << int{Qt::Key_O} << none << 64 << 2 << 1;
    QTest::newRow("Shift+O") << int{Qt::Key_O} << shift << 64 << 2 << 1;
    QTest::newRow("0") << int{Qt::Key_0} << none << 64 << 4 << 1;
    QTest::newRow("P") << int{Qt::Key_P} << none << 64 << 8 << 1;
    QTest::newRow("Down") << int{Qt::Key_Down} << none << 64 << 0 << 1;
    QTest::newRow("Up") << int{Qt::Key_Up} << none << 64 << 0 << 15;
    QTest::newRow("keypad Up") << int{Qt::Key_Up} << keypad << 64 << 0 << 15;
    QTest::newRow("A") << int{Qt::Key_A} << none << 64 << 0 << 0;
    QTest::newRow("1") << int{Qt::Key_1} << none << 64 << 0 << 0;
    QTest::newRow("Page Down") << int{Qt::Key_PageDown} << none << 64 << 0 << 0;
}

void SequencerPageTest::keysOfTheKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, note);
    QFETCH(int, flags);
    QFETCH(int, cursor);
    model().set({FieldId::StepNote, 0}, 64);
    QCOMPARE(row(0), "E_ 5     _ _ _   #1");

    press(static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(int{patch().sequencer.steps[0].note}, note);
    QCOMPARE(int{patch().sequencer.steps[0].flags}, flags);
    QCOMPARE(model().stepCursor(), cursor);
    QCOMPARE(row(0), QString::fromStdString(model().stepRow(0)));
    // A key that does nothing leaves the list as it was, without a highlight.
    const bool acted = note != 64 || flags != 0 || cursor != 0;
    QCOMPARE(highlighted(), acted ? cursor : -1);
}

void SequencerPageTest::clicksNeverMoveTheCursor() {
    const auto click = [this](int index, Qt::KeyboardModifiers modifiers = {}) {
        const QRect rect = list().visualItemRect(list().item(index));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, modifiers, rect.center());
    };
    type("zz");
    QCOMPARE(highlighted(), 2);

    click(7);
    QCOMPARE(model().stepCursor(), 2);
    QCOMPARE(highlighted(), 2);
    QCOMPARE(list().currentRow(), 2);

    // A drag across rows and a Ctrl-click that would clear the highlight.
    const QRect from = list().visualItemRect(list().item(5));
    const QRect to = list().visualItemRect(list().item(9));
    QTest::mousePress(list().viewport(), Qt::LeftButton, {}, from.center());
    QTest::mouseMove(list().viewport(), to.center());
    QTest::mouseRelease(list().viewport(), Qt::LeftButton, {}, to.center());
    click(2, Qt::ControlModifier);
    QCOMPARE(highlighted(), 2);
    QCOMPARE(model().stepCursor(), 2);

    // Typing goes on at the cursor.
    type("x");
    QCOMPARE(int{patch().sequencer.steps[2].note}, 62);
    QCOMPARE(int{patch().sequencer.steps[5].note}, 0);
}

void SequencerPageTest::listTakesTheFocusAndShowsIt() {
    // Shown by its tab, the page gives the list the focus: typing works at once.
    QCOMPARE(QApplication::focusWidget(), &list());
    const QImage focused = list().grab().toImage();

    // A frame shows the focus: without it the list looks otherwise.
    QPushButton& on = control<QPushButton>(Ids::SequencerOn);
    on.setFocus();
    QCOMPARE(QApplication::focusWidget(), &on);
    const QImage unfocused = list().grab().toImage();
    QVERIFY(focused != unfocused);
    const QColor highlight = list().palette().color(QPalette::Highlight);
    QCOMPARE(focused.pixelColor(list().viewport()->geometry().topLeft() + QPoint(1, 40)),
             highlight);

    // Clicked, and tabbed to backwards from "On", it takes the focus again.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {},
                      list().visualItemRect(list().item(4)).center());
    QCOMPARE(QApplication::focusWidget(), &list());
    on.setFocus();
    QTest::keyClick(&on, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), &list());

    // Shown again after another page: the focus comes back to the list.
    showTab(0);
    QVERIFY(QApplication::focusWidget() != &list());
    showTab(2);
    QCOMPARE(QApplication::focusWidget(), &list());
}

void SequencerPageTest::shortcutsWorkInTheList() {
    QSignalSpy opened(&menuAction(MainMenuTemplate::Load), &QAction::triggered);
    type("z");
    QCOMPARE(int{patch().sequencer.steps[0].note}, 60);

    // Ctrl+Z undoes the note rather than typing one; Ctrl+S saves.
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(int{patch().sequencer.steps[0].note}, 0);
    QCOMPARE(row(0), "____     _ _ _   #1");
    QCOMPARE(int{patch().sequencer.steps[1].note}, 0);

    press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(int{patch().sequencer.steps[0].note}, 60);
    dialogs().proceedAnswers.push_back(true); // the steps of a sequencer that is off
    press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs().fileRequests.size(), std::size_t{1});
    QCOMPARE(dialogs().fileRequests[0].title, "Save TRQ");

    press(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(int{patch().sequencer.steps[1].flags}, 0);
    QCOMPARE(QApplication::focusWidget(), &list());
}

void SequencerPageTest::enterAndEscapeStillReachTheWindow() {
    type("z");
    press(Qt::Key_Escape);
    press(Qt::Key_Return);
    // The window's generic step, twice; the list and the cursor stay.
    QCOMPARE(renders(), 3);
    QCOMPARE(player().plays, 2);
    QCOMPARE(model().stepCursor(), 1);
    QCOMPARE(QApplication::focusWidget(), &list());
}

void SequencerPageTest::noteEnvelopeStoresWithoutRendering() {
    QScrollBar& attack = control<QScrollBar>(Ids::AttackBar);
    attack.setSliderDown(true);
    attack.setSliderPosition(attack.maximum());
    attack.setSliderDown(false);
    QCOMPARE(int{patch().sequencer.attack}, 100);
    QCOMPARE(control<QLineEdit>(Ids::AttackText).text(), "100");
    QCOMPARE(attack.value(), 100);

    control<QScrollBar>(Ids::DecayBar).triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(int{patch().sequencer.decay}, 70);
    QCOMPARE(control<QLineEdit>(Ids::DecayText).text(), "70");
    QCOMPARE(renders(), 1);
    QCOMPARE(player().plays, 0);
}

void SequencerPageTest::onRendersAndPlaysWhatWasTyped() {
    type("zq");
    QCOMPARE(renders(), 1);
    // The notes enter the sample with the next render: "On" brings it about.
    QTest::mouseClick(&control<QPushButton>(Ids::SequencerOn), Qt::LeftButton);
    QCOMPARE(int{patch().sequencer.enabled}, 1);
    QVERIFY(control<QPushButton>(Ids::SequencerOn).isChecked());
    QCOMPARE(renders(), 2);
    QCOMPARE(player().plays, 1);
    QCOMPARE(patch().sequencer.frequencyCurve[0], Sequencer::noteFrequency(60));
    const auto secondStep = static_cast<std::size_t>(patch().sampleCount() / 16);
    QCOMPARE(patch().sequencer.frequencyCurve[secondStep], Sequencer::noteFrequency(72));
}

void SequencerPageTest::rowsFollowALoadAndAnUndo() {
    type("zxc");
    model().editPatch("file", [](Patch& p) {
        p.sequencer.steps[0] = {69, SequencerStep::Slide};
        p.sequencer.steps[15] = {72, SequencerStep::MarkU};
        p.sequencer.attack = 42;
        p.sequencer.enabled = 1;
    });
    QCOMPARE(row(0), "A_ 5     S _ _   #1");
    QCOMPARE(row(1), "D_ 5     _ _ _   #2");
    QCOMPARE(row(15), "C_ 6     _ U _   #16");
    QCOMPARE(control<QLineEdit>(Ids::AttackText).text(), "42");
    QVERIFY(control<QPushButton>(Ids::SequencerOn).isChecked());
    // An undo keeps the cursor and its highlight.
    model().undo();
    QCOMPARE(row(0), "C_ 5     _ _ _   #1");
    QCOMPARE(highlighted(), 3);

    // "New", like a load, puts the cursor back on step 1 without a highlight.
    model().newPatch();
    QCOMPARE(row(0), "____     _ _ _   #1");
    QCOMPARE(model().stepCursor(), 0);
    QCOMPARE(highlighted(), -1);
    type("d");
    QCOMPARE(int{patch().sequencer.steps[0].note}, 63);
}

} // namespace kilosynth

QTEST_MAIN(kilosynth::SequencerPageTest)
#include "SequencerPageTest.moc"
