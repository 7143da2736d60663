#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace kilosynth {

// One patch file built into the program.
struct Preset {
    QString name;     // "Punchy click", from the file's name
    QString resource; // ":/presets/kick/punchy-click.trq"

    // The file's bytes; empty when the resource cannot be read.
    QByteArray bytes() const;
};

// The presets of one submenu: a generator category's, or the examples.
struct PresetGroup {
    QString title; // "Kick", "Examples"
    std::vector<Preset> presets;
};

// The patch files built into the program as resources: the presets of each
// generator category, in category order, then the examples. Groups without
// files are left out; files are in name order.
std::vector<PresetGroup> builtInPresets();

} // namespace kilosynth
