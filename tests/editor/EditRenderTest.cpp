// The model renders after a field edit only what the edit changed: the
// result must be that of a whole render from the state before the edit,
// through every kind of edit the window makes, Undo and Redo included. Each
// edit here renders once.

#include "editor/EditorModel.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/PatchCopy.h"
#include "tests/support/PatchFixtures.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kilosynth {
namespace {

struct Edit {
    std::string name;
    std::function<void(EditorModel&)> apply;
};

TEST(EditRender, EveryEditRendersAsAWholeRenderFromTheStateBefore) {
    test::FakePlayer player;
    EditorModel model(player);
    model.editPatch("heavy", test::makeHeavyPatch);
    const Edit edits[] = {
        {"frequency",
         [](EditorModel& m) {
             m.set({FieldId::Frequency, 2}, 330.0);
         }},
        {"amplitude source",
         [](EditorModel& m) {
             m.pickSource({FieldId::AmplitudeSource, 1}, 11);
         }},
        {"wave type", [](EditorModel& m) { m.pickWaveType(3); }},
        {"modulator switch",
         [](EditorModel& m) {
             m.toggle({FieldId::OscillatorFlags, 0}, Oscillator::Modulator);
         }},
        {"oscillator off",
         [](EditorModel& m) {
             m.set({FieldId::OscillatorEnabled, 7}, 0.0);
         }},
        {"envelope attack",
         [](EditorModel& m) {
             m.set({FieldId::EnvelopeAttack, 3}, 90.0);
         }},
        {"envelope off",
         [](EditorModel& m) {
             m.set({FieldId::EnvelopeEnabled, 0}, 0.0);
         }},
        {"sequencer off",
         [](EditorModel& m) {
             m.set({FieldId::SequencerEnabled, 0}, 0.0);
         }},
        {"volume",
         [](EditorModel& m) {
             m.set({FieldId::Volume, 0}, 90.0);
         }},
        {"resonance source",
         [](EditorModel& m) {
             m.pickSource({FieldId::ResonanceFreqSource, 0}, 12);
         }},
        {"delay off",
         [](EditorModel& m) {
             m.toggle({FieldId::Effects, 0}, Patch::DelayOn);
         }},
        {"length",
         [](EditorModel& m) {
             m.set({FieldId::Length, 0}, 12.0);
         }},
        {"undo", [](EditorModel& m) { m.undo(); }},
        {"redo", [](EditorModel& m) { m.redo(); }},
    };
    const auto before = std::make_unique<Patch>();
    for (const Edit& edit : edits) {
        test::copyState(model.patch(), *before);
        edit.apply(model);
        // The same settings rendered whole from the buffers before the edit.
        test::copySettings(model.patch(), *before);
        before->render();
        EXPECT_TRUE(test::sameBuffers(model.patch(), *before)) << edit.name;
    }
}

} // namespace
} // namespace kilosynth
