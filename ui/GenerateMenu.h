#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

class QActionGroup;
class QMenu;
class QWidget;

namespace kilosynth {

class EditorModel;
class EditorSettings;

// The "Generate" menu: a new sound of each generator category, "Randomize"
// (any category) and "Mutate" (small changes around the current Patch, as
// strong as "Mutation Strength" says; locked settings stay). Each is one
// undoable edit of the model that renders and plays the result. Seeds come
// from `seeds`, fresh ones from the system's random source unless a test
// gives its own.
class GenerateMenu final : public QObject {
public:
    using Seeds = std::function<std::uint32_t()>;

    GenerateMenu(EditorModel& model, EditorSettings& settings, QWidget& window, Seeds seeds = {});

    QMenu& menu() { return *menu_; }

private:
    void addStrength(QMenu& strengthMenu, QActionGroup& group, const char* text, int percent);

    EditorModel& model;
    EditorSettings& settings;
    Seeds seeds;
    QMenu* menu_;
};

} // namespace kilosynth
