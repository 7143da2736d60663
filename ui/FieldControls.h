#pragma once

#include "editor/PatchChange.h"
#include "storage/PatchFields.h"

#include <QObject>
#include <cstdint>
#include <span>
#include <vector>

class QAbstractButton;
class QComboBox;
class QScrollBar;

namespace kilosynth {

class DialogWidgets;
class EditorModel;
class ValueField;

// The controls of one dialog that edit fields of the model: rows of a value
// field beside a scroll bar, switches, and modulation-source lists. Each
// control hands what the user does to the model and shows the field again
// when the model says it changed. A field of an oscillator or an envelope is
// the one of the selected oscillator or envelope.
class FieldControls final : public QObject {
public:
    // A value row of a dialog: the field, and the ids of the value field and
    // the scroll bar that show and edit it.
    struct RowIds {
        FieldId field;
        int textId;
        int barId;
    };

    FieldControls(EditorModel& model, const DialogWidgets& widgets, QObject* parent);

    // Value rows: each scroll bar's range is its field's, and its messages
    // and the numbers typed into the value field edit it.
    void addRows(std::span<const RowIds> rows);
    // A switch for one bit of a byte field.
    void addSwitch(FieldId field, std::uint8_t bit, int buttonId);
    // A modulation-source list, filled with the source entries.
    void addSource(FieldId field, int comboId);
    // A source list for a value that has no source: it always shows "none".
    void addNoSource(int comboId);

    // Shows the fields that `change` reaches.
    void show(const PatchChange& change);
    // Shows every field (after a selection, or at the start).
    void showAll();

private:
    struct Row {
        FieldId field;
        ValueField* text;
        QScrollBar* bar;
    };
    struct Switch {
        FieldId field;
        std::uint8_t bit;
        QAbstractButton* button;
    };
    struct Source {
        FieldId field;
        QComboBox* combo;
    };

    void addRow(FieldId field, int textId, int barId);
    static void fillSourceList(QComboBox& combo);
    void showRow(const Row& row);
    void showSwitch(const Switch& item);
    void showSource(const Source& source);

    EditorModel& model;
    const DialogWidgets& widgets;
    std::vector<Row> rows;
    std::vector<Switch> switches;
    std::vector<Source> sources;
};

} // namespace kilosynth
