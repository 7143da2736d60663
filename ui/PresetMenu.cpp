#include "ui/PresetMenu.h"

#include "editor/PatchFileCommands.h"
#include "ui/services/PresetLibrary.h"

#include <cstdint>
#include <span>

namespace kilosynth {

PresetMenu::PresetMenu(PatchFileCommands& fileCommands, QWidget* parent)
    : QMenu("Prese&ts", parent) {
    setObjectName("presetMenu");
    for (const PresetGroup& group : builtInPresets()) {
        QMenu* submenu = addMenu(group.title);
        for (const Preset& preset : group.presets) {
            QAction* action = submenu->addAction(preset.name);
            action->setObjectName(preset.resource);
            const QString name = group.title + ": " + preset.name;
            connect(action, &QAction::triggered, this, [&fileCommands, preset, name] {
                const QByteArray bytes = preset.bytes();
                fileCommands.openPreset(
                    name.toStdString(),
                    std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size())));
            });
        }
    }
}

} // namespace kilosynth
