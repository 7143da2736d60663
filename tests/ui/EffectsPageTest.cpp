#include "ui/EffectsPage.h"

#include "tests/ui/EditorTestCase.h"
#include "ui/resources/EffectsPageTemplate.h"
#include "ui/resources/MainDialogTemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace kilosynth {

using Ids = EffectsPageTemplate;

// The "Filters" page's wiring: each kind of control reaches the model, and
// the model's changes reach the controls.
class EffectsPageTest : public test::EditorTestCase {
    Q_OBJECT

private slots:
    void startupValues();
    void everyTemplateControlIsBuiltAtItsPlace();
    void eachScrollBarEditsItsField_data();
    void eachScrollBarEditsItsField();
    void switchesAndSourcesReachTheModel();
    void modelChangesReachTheControls();

private:
    template <class Widget> Widget& control(int id) { return pageControl<Widget>(0, id); }
    QString text(int id) { return control<QLineEdit>(id).text(); }
};

void EffectsPageTest::startupValues() {
    QVERIFY(qobject_cast<EffectsPage*>(&window().page(0)) != nullptr);
    QCOMPARE(window().page(0).objectName(), "132");
    const std::pair<int, const char*> shown[] = {
        {Ids::VolumeText, "127"},
        {Ids::LimitText, "0"},
        {Ids::WrapText, "0"},
        {Ids::CutoffText, "0"},
        {Ids::ResonanceFreqText, "255.000"},
        {Ids::ResoText, "4"},
        {Ids::DelayTimeText, "200"},
        {Ids::DelayLevelText, "80"},
        {Ids::FlangerDelayText, "0"},
        {Ids::FlangerRateText, "0"},
    };
    for (const auto& [id, value] : shown) {
        QCOMPARE(text(id), value);
    }
    QCOMPARE(control<QScrollBar>(Ids::ResonanceFreqBar).value(), 255);
    QCOMPARE(control<QScrollBar>(Ids::ResonanceFreqBar).maximum(), 32767);
    QCOMPARE(control<QScrollBar>(Ids::FlangerRateBar).maximum(), 255);
    for (const int id : {Ids::ResonanceOn, Ids::DelayOn, Ids::FlangerOn}) {
        QVERIFY(!control<QCheckBox>(id).isChecked());
    }
    for (const int id :
         {Ids::VolumeSourceCombo, Ids::LimitSourceCombo, Ids::WrapSourceCombo,
          Ids::CutoffSourceCombo, Ids::ResonanceFreqSourceCombo, Ids::ResoSourceCombo,
          Ids::DelayTimeSourceCombo, Ids::DelayLevelSourceCombo}) {
        QCOMPARE(control<QComboBox>(id).count(), 17);
        QCOMPARE(control<QComboBox>(id).currentText(), "none");
    }
}

void EffectsPageTest::everyTemplateControlIsBuiltAtItsPlace() {
    // The tab control places the page; every control of the template fits inside.
    QVERIFY(isBuiltAsTemplate(window().page(0), EffectsPageTemplate::get()));
}

void EffectsPageTest::eachScrollBarEditsItsField_data() {
    QTest::addColumn<int>("barId");
    QTest::addColumn<int>("textId");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("shown");
    // A page step right from each default, so every row shows a new value.
    const auto row = [](const char* name, int bar, int text, FieldId field, const char* shown) {
        QTest::newRow(name) << bar << text << static_cast<int>(field) << QString(shown);
    };
    row("Volume", Ids::VolumeBar, Ids::VolumeText, FieldId::Volume, "137");
    row("Limit", Ids::LimitBar, Ids::LimitText, FieldId::Limit, "10");
    row("Wrap", Ids::WrapBar, Ids::WrapText, FieldId::Wrap, "10");
    row("Cutoff", Ids::CutoffBar, Ids::CutoffText, FieldId::Cutoff, "10");
    row("Freq", Ids::ResonanceFreqBar, Ids::ResonanceFreqText, FieldId::ResonanceFreq, "265.000");
    row("Reso", Ids::ResoBar, Ids::ResoText, FieldId::Reso, "14");
    row("Time", Ids::DelayTimeBar, Ids::DelayTimeText, FieldId::DelayTime, "210");
    row("Level", Ids::DelayLevelBar, Ids::DelayLevelText, FieldId::DelayLevel, "90");
    row("Delay", Ids::FlangerDelayBar, Ids::FlangerDelayText, FieldId::FlangerDelay, "10");
    row("Rate", Ids::FlangerRateBar, Ids::FlangerRateText, FieldId::FlangerRate, "10");
}

void EffectsPageTest::eachScrollBarEditsItsField() {
    QFETCH(int, barId);
    QFETCH(int, textId);
    QFETCH(int, field);
    QFETCH(QString, shown);

    control<QScrollBar>(barId).triggerAction(QAbstractSlider::SliderPageStepAdd);

    QCOMPARE(QString::fromStdString(model().valueText({static_cast<FieldId>(field), 0})), shown);
    QCOMPARE(text(textId), shown);
    // Exactly one edit, of this field.
    QCOMPARE(model().undoCount(), std::size_t{1});
    QCOMPARE(QString::fromStdString(model().undoLabel()),
             QString::fromUtf8(patchField(static_cast<FieldId>(field)).label.data()));
    QCOMPARE(renders(), 2);
    QCOMPARE(player().plays, 1);
    // Every edit is an unsaved change, also of an effect that is off.
    QVERIFY(window().isWindowModified());
}

void EffectsPageTest::switchesAndSourcesReachTheModel() {
    QTest::mouseClick(&control<QCheckBox>(Ids::DelayOn), Qt::LeftButton);
    QCOMPARE(int{patch().effects}, int{Patch::DelayOn});
    QTest::mouseClick(&control<QCheckBox>(Ids::FlangerOn), Qt::LeftButton);
    QCOMPARE(int{patch().effects}, Patch::DelayOn | Patch::FlangerOn);
    QVERIFY(control<QCheckBox>(Ids::DelayOn).isChecked());
    QVERIFY(!control<QCheckBox>(Ids::ResonanceOn).isChecked());

    pick(control<QComboBox>(Ids::ResoSourceCombo), 9); // "osc1"
    QCOMPARE(int{patch().resoSource}, 8);
    QCOMPARE(control<QComboBox>(Ids::ResoSourceCombo).currentText(), "osc1");
    // The main window's box with the same id belongs to another dialog.
    QCOMPARE(mainControl<QComboBox>(MainDialogTemplate::AmplitudeSourceCombo).currentText(),
             "none");
    QCOMPARE(int{patch().oscillators[0].amplitudeSource}, -1);
    QCOMPARE(renders(), 4);
    QCOMPARE(player().plays, 3);
}

void EffectsPageTest::modelChangesReachTheControls() {
    model().editPatch("file", [](Patch& p) {
        p.volume = 3;
        p.resonanceFreq = 1000.25f;
        p.effects = Patch::ResonanceOn | Patch::FlangerOn;
        p.limitSource = 15;             // osc8
        p.wrapSource = SequencerSource; // no entry
        p.resoSource = 7;               // env8
    });

    QCOMPARE(text(Ids::VolumeText), "3");
    QCOMPARE(text(Ids::ResonanceFreqText), "1000.250");
    QCOMPARE(control<QScrollBar>(Ids::ResonanceFreqBar).value(), 1000);
    QVERIFY(control<QCheckBox>(Ids::ResonanceOn).isChecked());
    QVERIFY(!control<QCheckBox>(Ids::DelayOn).isChecked());
    QVERIFY(control<QCheckBox>(Ids::FlangerOn).isChecked());
    QCOMPARE(control<QComboBox>(Ids::LimitSourceCombo).currentText(), "osc8");
    QCOMPARE(control<QComboBox>(Ids::WrapSourceCombo).currentIndex(), -1);
    QCOMPARE(control<QComboBox>(Ids::ResoSourceCombo).currentText(), "env8");
    QCOMPARE(control<QComboBox>(Ids::DelayTimeSourceCombo).currentText(), "none");

    // Undo brings the start-up values back into every control.
    model().undo();
    QCOMPARE(text(Ids::VolumeText), "127");
    QVERIFY(!control<QCheckBox>(Ids::FlangerOn).isChecked());
    QCOMPARE(control<QComboBox>(Ids::LimitSourceCombo).currentText(), "none");
    QCOMPARE(player().plays, 0);
}

} // namespace kilosynth

QTEST_MAIN(kilosynth::EffectsPageTest)
#include "EffectsPageTest.moc"
