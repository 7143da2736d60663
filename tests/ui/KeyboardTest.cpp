#include "tests/ui/EditorTestCase.h"
#include "ui/TabPage.h"
#include "ui/resources/EffectsPageTemplate.h"
#include "ui/resources/EnvelopePageTemplate.h"
#include "ui/resources/MainDialogTemplate.h"
#include "ui/resources/MainMenuTemplate.h"
#include "ui/widgets/ValueField.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <set>

namespace kilosynth {

using Ids = MainDialogTemplate;

// Everything set from the keyboard: typed values in the fields beside the
// scroll bars, Tab through every scroll bar, and the scroll bars' keys.
class KeyboardTest : public test::EditorTestCase {
    Q_OBJECT

private slots:
    void valueFieldsAreNormalTextFields();
    void typedValues_data();
    void typedValues();
    void typedValueOnAPageRendersAsItsScrollBarWould();
    void undoInAFieldTakesBackTypingFirst();
    void tabReachesEveryScrollBar_data();
    void tabReachesEveryScrollBar();
    void scrollBarKeysActAsTheMouse_data();
    void scrollBarKeysActAsTheMouse();
    void aFocusedScrollBarShowsAFrame();

private:
    ValueField& frequencyField() { return mainControl<ValueField>(Ids::FrequencyText); }
};

void KeyboardTest::valueFieldsAreNormalTextFields() {
    for (const int id : {Ids::FrequencyText, Ids::AmplitudeText, Ids::SampleLengthText}) {
        ValueField& field = mainControl<ValueField>(id);
        QVERIFY(field.isEnabled());
        QVERIFY(!field.isReadOnly());
        QVERIFY(field.hasFrame());
        QCOMPARE(field.focusPolicy(), Qt::StrongFocus);
        // Black text on white, as any field that takes typing.
        QCOMPARE(field.palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
        QCOMPARE(field.palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    }
    // The pulse's field shows nothing and takes nothing.
    QVERIFY(!mainControl<QLineEdit>(Ids::PulseText).isEnabled());
}

void KeyboardTest::typedValues_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("finish"); // Qt::Key_Return, Qt::Key_Escape, or 0 to leave the field
    QTest::addColumn<float>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("newRenders");
    const int enter = Qt::Key_Return;
    QTest::newRow("a number") << "150" << enter << 150.0f << "150.000" << 1;
    QTest::newRow("a fraction, keypad Enter")
        << "440.25" << int{Qt::Key_Enter} << 440.25f << "440.250" << 1;
    QTest::newRow("above the range") << "99999" << enter << 22050.0f << "22050.000" << 1;
    QTest::newRow("below the range") << "-12" << enter << 0.0f << "0.000" << 1;
    QTest::newRow("junk") << "abc" << enter << 5.0f << "5.000" << 0;
    QTest::newRow("empty") << "" << enter << 5.0f << "5.000" << 0;
    QTest::newRow("Escape") << "150" << int{Qt::Key_Escape} << 5.0f << "5.000" << 0;
    QTest::newRow("leaving the field") << "150" << 0 << 5.0f << "5.000" << 0;
}

void KeyboardTest::typedValues() {
    QFETCH(QString, typed);
    QFETCH(int, finish);
    QFETCH(float, stored);
    QFETCH(QString, shown);
    QFETCH(int, newRenders);
    ValueField& field = frequencyField();
    field.setFocus();
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.text(), typed);

    if (finish == 0) {
        mainControl<QPushButton>(Ids::InvertFlag).setFocus();
    } else {
        QTest::keyClick(&field, static_cast<Qt::Key>(finish));
    }

    QCOMPARE(patch().oscillators[0].frequency, stored);
    QCOMPARE(field.text(), shown);
    QCOMPARE(mainControl<QScrollBar>(Ids::FrequencyBar).value(), static_cast<int>(stored));
    // Stored, a typed value renders and plays as a scroll does; Enter and
    // Escape in the field do not run the window's own Enter and Escape.
    QCOMPARE(renders(), 1 + newRenders);
    QCOMPARE(player().plays, newRenders);
    QCOMPARE(model().canUndo(), newRenders == 1);
    if (newRenders == 1) {
        QCOMPARE(menuAction(MainMenuTemplate::Undo).text(), "&Undo Frequency");
    }
}

void KeyboardTest::typedValueOnAPageRendersAsItsScrollBarWould() {
    showTab(1);
    auto& attack = pageControl<ValueField>(1, EnvelopePageTemplate::AttackText);
    attack.setFocus();
    attack.selectAll();
    QTest::keyClicks(&attack, "300");
    QTest::keyClick(&attack, Qt::Key_Return);
    QCOMPARE(int{patch().envelopes[0].attack}, 255);
    QCOMPARE(attack.text(), "255");
    QCOMPARE(pageControl<QScrollBar>(1, EnvelopePageTemplate::AttackBar).value(), 255);
    QCOMPARE(renders(), 2);
    QCOMPARE(player().plays, 0);
}

void KeyboardTest::undoInAFieldTakesBackTypingFirst() {
    ValueField& field = frequencyField();
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, "150");
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(patch().oscillators[0].frequency, 150.0f);

    // Typing not yet entered (over the value, which Enter left selected):
    // Ctrl+Z takes it back in the field.
    QTest::keyClicks(&field, "9");
    QCOMPARE(field.text(), "9");
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field.text(), "150.000");
    QCOMPARE(patch().oscillators[0].frequency, 150.0f);

    // Nothing typed: Ctrl+Z undoes the edit, Ctrl+Y redoes it.
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(patch().oscillators[0].frequency, 5.0f);
    QCOMPARE(field.text(), "5.000");
    QCOMPARE(QApplication::focusWidget(), &field);
    press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(patch().oscillators[0].frequency, 150.0f);
    QCOMPARE(field.text(), "150.000");
}

void KeyboardTest::tabReachesEveryScrollBar_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("Filters") << 0;
    QTest::newRow("Envelopes") << 1;
    QTest::newRow("Sequencer") << 2;
}

void KeyboardTest::tabReachesEveryScrollBar() {
    QFETCH(int, page);
    showTab(page);
    std::set<QScrollBar*> expected;
    for (QScrollBar* bar : window().centralWidget()->findChildren<QScrollBar*>()) {
        if (bar->isVisible()) {
            expected.insert(bar);
        }
    }
    // The main panel's three and the page's.
    QCOMPARE(expected.size(), std::size_t{page == 0 ? 13u : page == 1 ? 12u : 5u});

    mainControl<ValueField>(Ids::SampleLengthText).setFocus();
    std::set<QScrollBar*> reached;
    for (int i = 0; i < 200; ++i) {
        press(Qt::Key_Tab);
        if (auto* bar = qobject_cast<QScrollBar*>(QApplication::focusWidget())) {
            reached.insert(bar);
        }
    }
    QCOMPARE(reached, expected);
}

void KeyboardTest::scrollBarKeysActAsTheMouse_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("amplitude");
    // From 100: a line, a page, or an end.
    QTest::newRow("Right") << int{Qt::Key_Right} << 101;
    QTest::newRow("Up") << int{Qt::Key_Up} << 101;
    QTest::newRow("Left") << int{Qt::Key_Left} << 99;
    QTest::newRow("Down") << int{Qt::Key_Down} << 99;
    QTest::newRow("Page Up") << int{Qt::Key_PageUp} << 110;
    QTest::newRow("Page Down") << int{Qt::Key_PageDown} << 90;
    QTest::newRow("Home") << int{Qt::Key_Home} << 0;
    QTest::newRow("End") << int{Qt::Key_End} << 255;
}

void KeyboardTest::scrollBarKeysActAsTheMouse() {
    QFETCH(int, key);
    QFETCH(int, amplitude);
    model().set({FieldId::Amplitude, 0}, 100);
    QScrollBar& bar = mainControl<QScrollBar>(Ids::AmplitudeBar);
    bar.setFocus();
    const int rendersBefore = renders();
    const int playsBefore = player().plays;

    press(static_cast<Qt::Key>(key));

    QCOMPARE(int{patch().oscillators[0].amplitude}, amplitude);
    QCOMPARE(bar.value(), amplitude);
    QCOMPARE(mainControl<ValueField>(Ids::AmplitudeText).text(), QString::number(amplitude));
    QCOMPARE(renders(), rendersBefore + 1);
    QCOMPARE(player().plays, playsBefore + 1);
}

void KeyboardTest::aFocusedScrollBarShowsAFrame() {
    QScrollBar& bar = pageControl<QScrollBar>(0, EffectsPageTemplate::VolumeBar);
    const QImage unfocused = bar.grab().toImage();
    bar.setFocus();
    const QImage focused = bar.grab().toImage();
    QVERIFY(focused != unfocused);
    QCOMPARE(focused.pixelColor(1, bar.height() / 2), bar.palette().color(QPalette::Highlight));
}

} // namespace kilosynth

QTEST_MAIN(kilosynth::KeyboardTest)
#include "KeyboardTest.moc"
