#pragma once

#include "editor/EditorModel.h"
#include "tests/support/FakePlayer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "ui/MainWindow.h"
#include "ui/TabPage.h"
#include "ui/services/DialogService.h"
#include "ui/services/EditorSettings.h"

#include <QDialog>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;

namespace kilosynth {

struct DialogTemplate;

namespace test {

// The window's dialogs answered from a script; its own modal dialogs (the
// About box) are written down instead of run.
class ScriptedUiDialogs final : public ScriptedDialogs<DialogService> {
public:
    struct ModalDialog {
        QString title;
        QStringList labels;
    };

    void setParentWidget(QWidget*) override {}
    void runModal(QDialog& dialog) override;

    std::vector<ModalDialog> modals;
};

// The generators' seeds in a test: 1, 2, 3...
struct CountingSeeds {
    std::uint32_t next = 1;
    std::uint32_t operator()() { return next++; }
};

// The editor of one test function, built as the program builds it, on a
// player that plays nothing and counts, on dialogs that answer from a
// script, on settings in a scratch folder (never the user's) and on counted
// seeds. Members in order: the window goes before the model it shows.
struct EditorHarness {
    EditorHarness() = default;
    // An editor whose preview cannot start, for the reason given.
    explicit EditorHarness(const std::string& previewError) : player(previewError) {}
    // The next start of the program: an editor on the same settings file.
    explicit EditorHarness(std::shared_ptr<TempDir> folder) : settingsFolder(std::move(folder)) {}

    std::shared_ptr<TempDir> settingsFolder = std::make_shared<TempDir>();
    EditorSettings settings{
        QString::fromStdString((settingsFolder->path() / "settings.ini").string())};
    FakePlayer player;
    ScriptedUiDialogs dialogs;
    EditorModel model{player};
    CountingSeeds seeds;
    MainWindow window{model, dialogs, settings, [this] { return seeds(); }};
};

// The base of the UI suites: a fresh editor for each test function, shown
// and active, and the ways a user reaches its controls.
class EditorTestCase : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

protected:
    // Runs at the end of init, once the window is shown.
    virtual void prepare() {}

    // Starts the test function over with an editor whose preview fails.
    void restartWithoutSound(const std::string& previewError);

    MainWindow& window() { return app->window; }
    EditorModel& model() { return app->model; }
    const Patch& patch() { return app->model.patch(); }
    FakePlayer& player() { return app->player; }
    ScriptedUiDialogs& dialogs() { return app->dialogs; }
    int renders() const { return app->model.renderCount(); }

    // The main window's own control with this id (the pages hold further
    // controls with the same ids), and one of page `page`.
    template <class Widget> Widget& mainControl(int id) {
        return *static_cast<Widget*>(
            &findControl(*window().centralWidget(), id, Widget::staticMetaObject));
    }
    template <class Widget> Widget& pageControl(int page, int id) {
        return *static_cast<Widget*>(
            &findControl(window().page(page), id, Widget::staticMetaObject));
    }
    QAction& menuAction(int id);

    // Clicks the tab of page `index`.
    void showTab(int index);
    // Picks an entry the way a user does: opens the list, moves to the entry
    // and confirms it.
    static void pick(QComboBox& combo, int entry);
    // Keys go where the user's keys go: to the widget with the focus.
    static void type(const QString& keys);
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Whether every control of the template is on `page` at its pixel
    // rectangle, every label and frame shows its text there, and the page
    // fills the tab control's page area with every control inside it.
    // Reports the first control out of place through QCOMPARE.
    static bool isBuiltAsTemplate(const QWidget& page, const DialogTemplate& pageTemplate);

    std::unique_ptr<EditorHarness> app;

private:
    static QWidget& findControl(const QWidget& parent, int id, const QMetaObject& kind);
};

} // namespace test
} // namespace kilosynth
