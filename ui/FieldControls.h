#pragma once

#include "editor/EditorListener.h"
#include "editor/PatchChange.h"
#include "storage/PatchFields.h"

#include <QColor>
#include <QObject>
#include <cstdint>
#include <span>
#include <vector>

class QAbstractButton;
class QComboBox;
class QScrollBar;
class QWidget;

namespace kilosynth {

class DialogWidgets;
class EditorModel;
class ValueField;

// The controls of one dialog that edit fields of the model: rows of a value
// field beside a scroll bar, switches, and modulation-source lists. Each
// control hands what the user does to the model and shows the field again
// when the model says it changed. A field of an oscillator or an envelope is
// the one of the selected oscillator or envelope.
//
// The controls of what Mutate changes offer "Lock" on a right-click: the
// model keeps the lock, and a locked control is shown tinted, with a tip.
class FieldControls final : public QObject, private EditorListener {
public:
    // A value row of a dialog: the field, and the ids of the value field and
    // the scroll bar that show and edit it.
    struct RowIds {
        FieldId field;
        int textId;
        int barId;
    };

    FieldControls(EditorModel& model, const DialogWidgets& widgets, QObject* parent);
    ~FieldControls() override;

    // Value rows: each scroll bar's range is its field's, and its messages
    // and the numbers typed into the value field edit it.
    void addRows(std::span<const RowIds> rows);
    // A switch for one bit of a byte field.
    void addSwitch(FieldId field, std::uint8_t bit, int buttonId);
    // A modulation-source list, filled with the source entries.
    void addSource(FieldId field, int comboId);
    // A source list for a value that has no source: it always shows "none".
    void addNoSource(int comboId);
    // A further control that locks `bits` of the field (the wave-type list).
    void addLockable(QWidget& control, FieldId field, std::uint8_t bits);

    // Shows the fields that `change` reaches.
    void show(const PatchChange& change);
    // Shows every field (after a selection, or at the start).
    void showAll();
    // Shows which controls are locked (after a lock, or a selection).
    void showLocks();

    // The tint of a locked control.
    static constexpr QRgb LockedColour = 0xFFF2C94C;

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

    struct Lockable {
        QWidget* control;
        FieldId field;
        std::uint8_t bits;
    };

    void locksChanged() override { showLocks(); }

    void addRow(FieldId field, int textId, int barId);
    void offerLock(QWidget& control, FieldId field, std::uint8_t bits);
    void showLock(const Lockable& item);
    static void fillSourceList(QComboBox& combo);
    void showRow(const Row& row);
    void showSwitch(const Switch& item);
    void showSource(const Source& source);

    EditorModel& model;
    const DialogWidgets& widgets;
    std::vector<Row> rows;
    std::vector<Switch> switches;
    std::vector<Source> sources;
    std::vector<Lockable> lockables;
};

} // namespace kilosynth
