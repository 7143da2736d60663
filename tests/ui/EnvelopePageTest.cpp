#include "ui/EnvelopePage.h"

#include "tests/ui/EditorTestCase.h"
#include "ui/resources/EnvelopePageTemplate.h"
#include "ui/resources/MainDialogTemplate.h"
#include "ui/views/SurfaceView.h"
#include "ui/views/ViewDrawing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace kilosynth {

using Ids = EnvelopePageTemplate;

// The "Envelopes" page's wiring, and its graph: drawn after the page's own
// edits, a selection and a change of the whole Patch, and left alone by
// edits elsewhere.
class EnvelopePageTest : public test::EditorTestCase {
    Q_OBJECT

private slots:
    void startupValues();
    void everyTemplateControlIsBuiltAtItsPlace();
    void choosingAnEnvelopeShowsItWithoutRendering();
    void aRowEditsTheSelectedEnvelope();
    void editsRenderAndRedrawButNeverPlay();
    void switchedOffEnvelopeKeepsItsLastCurve();
    void editsElsewhereLeaveTheGraphAlone();
    void aChangeOfTheWholePatchKeepsTheSelectedEnvelope();

private:
    void prepare() override { showTab(1); }

    template <class Widget> Widget& control(int id) { return pageControl<Widget>(1, id); }
    QString text(int id) { return control<QLineEdit>(id).text(); }
    QImage graph() { return control<SurfaceView>(Ids::EnvelopeGraph).surface().copy(); }
    QImage sampleView() {
        return mainControl<SurfaceView>(MainDialogTemplate::SampleView).surface().copy();
    }
    // The graph as it would show envelope `index`'s buffer as it stands.
    QImage expectedGraph(int index) {
        QImage expected(graph().size(), QImage::Format_RGB32);
        drawEnvelopeGraph(expected, patch(), index);
        return expected;
    }
};

void EnvelopePageTest::startupValues() {
    QCOMPARE(window().page(1).objectName(), "135");
    QComboBox& combo = control<QComboBox>(Ids::EnvelopeCombo);
    QCOMPARE(combo.count(), 8);
    QCOMPARE(combo.currentText(), "env1");
    QCOMPARE(combo.itemText(7), "env8");
    QVERIFY(control<QPushButton>(Ids::EnvelopeOn).isChecked());
    const std::pair<int, const char*> rows[] = {
        {Ids::DelayText, "0"},   {Ids::AttackText, "0"},  {Ids::HoldText, "0"},
        {Ids::DecayText, "255"}, {Ids::SustainText, "0"}, {Ids::LevelText, "0"},
        {Ids::ReleaseText, "0"}, {Ids::AmpText, "255"},   {Ids::BasePointText, "1"},
    };
    for (const auto& [id, value] : rows) {
        QCOMPARE(text(id), value);
    }
    QCOMPARE(control<QScrollBar>(Ids::DecayBar).value(), 255);
    QCOMPARE(control<QScrollBar>(Ids::BasePointBar).maximum(), 255);
    // The graph shows envelope 1 from the start-up render: from its resting
    // value on the bottom row up to the peak at once, then a decay.
    QCOMPARE(graph().size(), QSize(233, 187));
    QCOMPARE(graph(), expectedGraph(0));
    QCOMPARE(graph().pixel(0, 185), qRgb(255, 255, 255));
    QCOMPARE(graph().pixel(1, 2), qRgb(255, 255, 255));
    QCOMPARE(renders(), 1);
}

void EnvelopePageTest::everyTemplateControlIsBuiltAtItsPlace() {
    QVERIFY(isBuiltAsTemplate(window().page(1), EnvelopePageTemplate::get()));
}

void EnvelopePageTest::choosingAnEnvelopeShowsItWithoutRendering() {
    model().set({FieldId::EnvelopeAttack, 1}, 33);
    const int rendersBefore = renders();

    pick(control<QComboBox>(Ids::EnvelopeCombo), 1);

    QCOMPARE(model().selectedEnvelope(), 1);
    QVERIFY(!control<QPushButton>(Ids::EnvelopeOn).isChecked());
    QCOMPARE(text(Ids::AttackText), "33");
    QCOMPARE(text(Ids::DecayText), "255");
    // Envelope 2 has never been rendered: its cleared curve lies on the bottom row.
    QCOMPARE(graph(), expectedGraph(1));
    QCOMPARE(graph().pixel(100, 185), qRgb(255, 255, 255));
    QCOMPARE(renders(), rendersBefore);

    // A selection made elsewhere shows in the list too.
    model().selectEnvelope(4);
    QCOMPARE(control<QComboBox>(Ids::EnvelopeCombo).currentText(), "env5");
}

void EnvelopePageTest::aRowEditsTheSelectedEnvelope() {
    pick(control<QComboBox>(Ids::EnvelopeCombo), 2);
    control<QScrollBar>(Ids::SustainBar).triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(int{patch().envelopes[2].sustain}, 10);
    QCOMPARE(int{patch().envelopes[0].sustain}, 0);
    QCOMPARE(text(Ids::SustainText), "10");
    QTest::mouseClick(&control<QPushButton>(Ids::EnvelopeOn), Qt::LeftButton);
    QCOMPARE(int{patch().envelopes[2].enabled}, 1);
    QCOMPARE(player().plays, 0);
}

void EnvelopePageTest::editsRenderAndRedrawButNeverPlay() {
    // Envelope 1 shapes osc1's amplitude, so its edits change the sample too.
    model().pickSource({FieldId::AmplitudeSource, 0}, 1);
    const int playsBefore = player().plays;
    const int rendersBefore = renders();
    const QImage graphBefore = graph();
    const QImage sampleBefore = sampleView();

    QScrollBar& attack = control<QScrollBar>(Ids::AttackBar);
    attack.setSliderDown(true);
    attack.setSliderPosition(128);
    attack.setSliderDown(false);

    QCOMPARE(int{patch().envelopes[0].attack}, 128);
    QCOMPARE(renders(), rendersBefore + 2); // the drag and the release
    QVERIFY(graph() != graphBefore);
    QCOMPARE(graph(), expectedGraph(0));
    QVERIFY(sampleView() != sampleBefore);
    QCOMPARE(player().plays, playsBefore);
}

void EnvelopePageTest::switchedOffEnvelopeKeepsItsLastCurve() {
    const QImage startupCurve = graph();
    QScrollBar& attack = control<QScrollBar>(Ids::AttackBar);
    for (int i = 0; i < 5; ++i) {
        attack.triggerAction(QAbstractSlider::SliderPageStepAdd);
    }
    const QImage lastCurve = graph();
    QVERIFY(lastCurve != startupCurve);

    QTest::mouseClick(&control<QPushButton>(Ids::EnvelopeOn), Qt::LeftButton);
    QCOMPARE(graph(), lastCurve);
    // While it is off, edits render but leave its curve as it was.
    for (int i = 0; i < 5; ++i) {
        attack.triggerAction(QAbstractSlider::SliderPageStepSub);
    }
    QCOMPARE(graph(), lastCurve);
    // Switched on again, the next render draws the curve of its values now.
    QTest::mouseClick(&control<QPushButton>(Ids::EnvelopeOn), Qt::LeftButton);
    QCOMPARE(graph(), startupCurve);
}

void EnvelopePageTest::editsElsewhereLeaveTheGraphAlone() {
    model().setAutoRender(false);
    model().set({FieldId::EnvelopeAttack, 0}, 100); // not rendered yet
    model().setAutoRender(true);
    const QImage before = graph();

    mainControl<QScrollBar>(MainDialogTemplate::SampleLengthBar)
        .triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(graph(), before);

    // The page's next edit draws the new curve over the new length.
    control<QScrollBar>(Ids::HoldBar).triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QVERIFY(graph() != before);
    QCOMPARE(graph(), expectedGraph(0));
}

void EnvelopePageTest::aChangeOfTheWholePatchKeepsTheSelectedEnvelope() {
    pick(control<QComboBox>(Ids::EnvelopeCombo), 2);
    model().editPatch("file", [](Patch& p) {
        Envelope& env3 = p.envelopes[2];
        env3.enabled = 1;
        env3.attack = 40;
        env3.basePoint = 0;
    });

    QCOMPARE(model().selectedEnvelope(), 2);
    QCOMPARE(control<QComboBox>(Ids::EnvelopeCombo).currentText(), "env3");
    QVERIFY(control<QPushButton>(Ids::EnvelopeOn).isChecked());
    QCOMPARE(text(Ids::AttackText), "40");
    QCOMPARE(text(Ids::BasePointText), "0");
    // The graph shows envelope 3 as the change rendered it.
    QCOMPARE(graph(), expectedGraph(2));
    QVERIFY(graph() != expectedGraph(0));

    model().undo();
    QCOMPARE(text(Ids::AttackText), "0");
    QVERIFY(!control<QPushButton>(Ids::EnvelopeOn).isChecked());
    QCOMPARE(player().plays, 0);
}

} // namespace kilosynth

QTEST_MAIN(kilosynth::EnvelopePageTest)
#include "EnvelopePageTest.moc"
