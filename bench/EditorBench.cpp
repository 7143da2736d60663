#include "editor/EditorModel.h"
#include "editor/StartupPatch.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/PatchFixtures.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "ui/MainWindow.h"
#include "ui/TabPage.h"
#include "ui/resources/EnvelopePageTemplate.h"
#include "ui/resources/MainDialogTemplate.h"
#include "ui/services/DialogService.h"
#include "ui/services/EditorSettings.h"
#include "ui/views/SampleView.h"
#include "ui/views/SpectrumAnalyser.h"
#include "ui/views/ViewDrawing.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>
#include <span>

namespace kilosynth {
namespace {

// Where a scroll bar is: the main panel, or one of the tab pages.
constexpr int MainPanel = -1;

class SilentDialogs final : public test::ScriptedDialogs<DialogService> {
public:
    void setParentWidget(QWidget*) override {}
    void runModal(QDialog&) override {}
};

// The editor as the program builds it, on a player that plays nothing (so
// the sound card is not measured), showing the Patch `make` builds.
struct Editor {
    explicit Editor(void (*make)(Patch&)) { model.editPatch("bench", make); }

    test::TempDir folder; // settings of its own, never the user's
    EditorSettings settings{QString::fromStdString((folder.path() / "settings.ini").string())};
    test::FakePlayer player;
    SilentDialogs dialogs;
    EditorModel model{player};
    MainWindow window{model, dialogs, settings};
};

QScrollBar& scrollBar(MainWindow& window, int page, int barId) {
    const QWidget& parent = page == MainPanel ? *window.centralWidget() : window.page(page);
    return *parent.findChild<QScrollBar*>(QString::number(barId), Qt::FindDirectChildrenOnly);
}

// One line step on a scroll bar, from the bar's action to the end of the
// render step that follows: the model stores the value and the controls show
// it, the whole Patch is rendered and the pictures redrawn; the main panel
// also starts playback, the envelope page redraws its graph as well.
void scrollStep(benchmark::State& state, void (*make)(Patch&), int page, int barId) {
    Editor editor(make);
    QScrollBar& bar = scrollBar(editor.window, page, barId);
    bool up = true;
    const int rendersBefore = editor.model.renderCount();
    for (auto _ : state) {
        bar.triggerAction(up ? QAbstractSlider::SliderSingleStepAdd
                             : QAbstractSlider::SliderSingleStepSub);
        up = !up;
    }
    if (editor.model.renderCount() - rendersBefore < static_cast<int>(state.iterations())) {
        state.SkipWithError("a scroll step did not render");
    }
}

// Undo, then Redo, of one scroll step, each from the Edit menu's command to
// the end of its refresh: the settings put back, every control shown anew,
// the whole Patch rendered and both pictures redrawn.
void undoRedo(benchmark::State& state, void (*make)(Patch&), bool redo) {
    Editor editor(make);
    scrollBar(editor.window, MainPanel, MainDialogTemplate::FrequencyBar)
        .triggerAction(QAbstractSlider::SliderSingleStepAdd);
    for (auto _ : state) {
        state.PauseTiming();
        if (redo) {
            editor.model.undo();
        }
        state.ResumeTiming();
        if (redo) {
            editor.model.redo();
        } else {
            editor.model.undo();
        }
        state.PauseTiming();
        if (!redo) {
            editor.model.redo();
        }
        state.ResumeTiming();
    }
}

void BM_ScrollStepStartupPatch(benchmark::State& state) {
    scrollStep(state, makeStartupPatch, MainPanel, MainDialogTemplate::FrequencyBar);
}
void BM_ScrollStepHeavyPatch(benchmark::State& state) {
    scrollStep(state, test::makeHeavyPatch, MainPanel, MainDialogTemplate::FrequencyBar);
}
void BM_EnvelopeStepStartupPatch(benchmark::State& state) {
    scrollStep(state, makeStartupPatch, 1, EnvelopePageTemplate::AttackBar);
}
void BM_EnvelopeStepHeavyPatch(benchmark::State& state) {
    scrollStep(state, test::makeHeavyPatch, 1, EnvelopePageTemplate::AttackBar);
}
void BM_UndoHeavyPatch(benchmark::State& state) {
    undoRedo(state, test::makeHeavyPatch, false);
}
void BM_RedoHeavyPatch(benchmark::State& state) {
    undoRedo(state, test::makeHeavyPatch, true);
}

// The heavy Patch's sample view at full width: the window `width` pixels
// wide, the view spanning it. Each step of the loop is a redraw into the
// surface and a repaint onto the screen, as a zoom or a drag gives.
enum class ViewStep { Whole, Zoom, Pan };

void sampleViewStep(benchmark::State& state, int windowWidth, ViewStep step) {
    Editor editor(test::makeHeavyPatch);
    editor.window.show();
    editor.window.resize(windowWidth, editor.window.height());
    QApplication::processEvents();
    SampleView& view = editor.window.sampleDisplay();
    const double middle = view.width() / 2.0;
    if (step == ViewStep::Pan) {
        view.zoomAt(middle, 8.0);
    }
    bool in = true;
    for (auto _ : state) {
        switch (step) {
        case ViewStep::Whole:
            view.showWhole();
            break;
        case ViewStep::Zoom:
            view.zoomAt(middle, in ? 4.0 : 0.25);
            break;
        case ViewStep::Pan:
            view.panBy(in ? 40.0 : -40.0);
            break;
        }
        in = !in;
        view.repaint();
    }
    state.counters["columns"] = view.width();
}

void BM_SampleViewWholeHeavyPatch(benchmark::State& state) {
    sampleViewStep(state, static_cast<int>(state.range(0)), ViewStep::Whole);
}
void BM_SampleViewZoomHeavyPatch(benchmark::State& state) {
    sampleViewStep(state, static_cast<int>(state.range(0)), ViewStep::Zoom);
}
void BM_SampleViewPanHeavyPatch(benchmark::State& state) {
    sampleViewStep(state, static_cast<int>(state.range(0)), ViewStep::Pan);
}

// The spectrum of the whole longest sample (38,912 samples of the heavy
// Patch): the analysis alone, then the analysis and the picture.
void spectrum(benchmark::State& state, bool draw) {
    const auto patch = std::make_unique<Patch>();
    test::makeHeavyPatch(*patch);
    patch->render();
    SpectrumAnalyser analyser;
    QImage surface(585, 114, QImage::Format_RGB32);
    const std::span<const float> samples(patch->mix.data(), MaxSamples);
    for (auto _ : state) {
        const std::span<const float> magnitudes = analyser.analyse(samples);
        if (draw) {
            drawSpectrum(surface, magnitudes, analyser.fftSize(), patch->rate);
        }
        benchmark::DoNotOptimize(magnitudes.data());
    }
    state.counters["fft"] = analyser.fftSize();
}

void BM_SpectrumWholeSample(benchmark::State& state) {
    spectrum(state, false);
}
void BM_SpectrumWholeSampleDrawn(benchmark::State& state) {
    spectrum(state, true);
}

BENCHMARK(BM_SampleViewWholeHeavyPatch)
    ->Arg(789)
    ->Arg(1920)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SampleViewZoomHeavyPatch)
    ->Arg(789)
    ->Arg(1920)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SampleViewPanHeavyPatch)
    ->Arg(789)
    ->Arg(1920)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SpectrumWholeSample)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SpectrumWholeSampleDrawn)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_ScrollStepStartupPatch)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ScrollStepHeavyPatch)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EnvelopeStepStartupPatch)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EnvelopeStepHeavyPatch)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_UndoHeavyPatch)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RedoHeavyPatch)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace kilosynth

int main(int argc, char** argv) {
    // Widgets need an application; no screen is needed to measure them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
