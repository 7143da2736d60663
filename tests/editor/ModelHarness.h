#pragma once

#include "editor/EditorListener.h"
#include "editor/EditorModel.h"
#include "tests/support/FakePlayer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kilosynth::test {

// A clock the test moves by hand.
struct ManualClock {
    std::chrono::steady_clock::time_point now{};
    void advance(std::chrono::milliseconds step) { now += step; }
};

// Writes down what the model tells its listeners, one short line each:
// "changed Frequency 0", "changed whole", "rendered", "rendered both",
// "played", "oscillator 2", "envelope 1", "cursor 3", "cursor 0 hidden",
// "history", "file", "auto", "preview rate", "locks", "generated".
class RecordingListener final : public EditorListener {
public:
    std::vector<std::string> events;

    void patchChanged(const PatchChange& change) override {
        events.push_back(change.wholePatch
                             ? std::string("changed whole")
                             : "changed " + std::string(patchField(change.field.field).label) +
                                   " " + std::to_string(change.field.index));
    }
    void rendered(Redraw redraw) override {
        events.push_back(redraw == Redraw::SampleView ? "rendered" : "rendered both");
    }
    void playbackStarted() override { events.push_back("played"); }
    void oscillatorSelected(int index) override {
        events.push_back("oscillator " + std::to_string(index));
    }
    void envelopeSelected(int index) override {
        events.push_back("envelope " + std::to_string(index));
    }
    void stepCursorMoved(int cursor, bool shown) override {
        events.push_back("cursor " + std::to_string(cursor) + (shown ? "" : " hidden"));
    }
    void historyChanged() override { events.push_back("history"); }
    void fileStateChanged() override { events.push_back("file"); }
    void autoModesChanged() override { events.push_back("auto"); }
    void previewRateChanged() override { events.push_back("preview rate"); }
    void locksChanged() override { events.push_back("locks"); }
    void soundGenerated() override { events.push_back("generated"); }

    // The events since the last call.
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }
};

// A model on a player that plays nothing and counts, a hand-moved clock and
// a listener that writes everything down.
class ModelTest : public ::testing::Test {
protected:
    ModelTest() { model.addListener(listener); }
    ~ModelTest() override { model.removeListener(listener); }

    FakePlayer player;
    ManualClock clock;
    EditorModel model{player, [this] { return clock.now; }};
    RecordingListener listener;
};

} // namespace kilosynth::test
