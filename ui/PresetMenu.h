#pragma once

#include <QMenu>

namespace kilosynth {

class PatchFileCommands;

// The "Presets" menu: the patch files built into the program, a submenu for
// each generator category and one for the examples. A pick loads the preset
// as a file is loaded (after offering to save unsaved changes), without a file
// name: saving it asks for one.
class PresetMenu final : public QMenu {
public:
    PresetMenu(PatchFileCommands& fileCommands, QWidget* parent);
};

} // namespace kilosynth
