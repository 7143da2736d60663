#include "ui/FieldControls.h"

#include "editor/EditorModel.h"
#include "storage/DisplayNames.h"
#include "storage/Truncation.h"
#include "ui/widgets/DialogWidgets.h"
#include "ui/widgets/ScrollBarAdapter.h"
#include "ui/widgets/ValueField.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QScrollBar>

namespace kilosynth {

FieldControls::FieldControls(EditorModel& editorModel, const DialogWidgets& dialogWidgets,
                             QObject* parent)
    : QObject(parent), model(editorModel), widgets(dialogWidgets) {}

void FieldControls::addRows(std::span<const RowIds> ids) {
    for (const RowIds& row : ids) {
        addRow(row.field, row.textId, row.barId);
    }
}

void FieldControls::addRow(FieldId field, int textId, int barId) {
    const Row row{field, &widgets.get<ValueField>(textId), &widgets.get<QScrollBar>(barId)};
    row.bar->setRange(0, truncateToInt(patchField(field).maximum));
    new ScrollBarAdapter(*row.bar, [this, field](ScrollRequest request, std::uint16_t thumb) {
        const FieldAddress address = model.selected(field);
        model.scroll(address, request, thumb);
        return model.scrollPosition(address);
    });
    connect(row.text, &ValueField::valueEntered, this, [this, field](const QString& text) {
        model.enterValue(model.selected(field), text.toStdString());
    });
    rows.push_back(row);
    showRow(row);
}

void FieldControls::addSwitch(FieldId field, std::uint8_t bit, int buttonId) {
    const Switch item{field, bit, &widgets.get<QAbstractButton>(buttonId)};
    // The button has flipped its own state already; showing the field sets
    // it from the bit in any case.
    connect(item.button, &QAbstractButton::clicked, this, [this, item] {
        model.toggle(model.selected(item.field), item.bit);
        showSwitch(item);
    });
    switches.push_back(item);
    showSwitch(item);
}

void FieldControls::addSource(FieldId field, int comboId) {
    const Source source{field, &widgets.get<QComboBox>(comboId)};
    fillSourceList(*source.combo);
    // The lists cannot be edited, so a pick always names an entry.
    connect(source.combo, &QComboBox::activated, this,
            [this, field](int entry) { model.pickSource(model.selected(field), entry); });
    sources.push_back(source);
    showSource(source);
}

void FieldControls::addNoSource(int comboId) {
    auto& combo = widgets.get<QComboBox>(comboId);
    fillSourceList(combo);
    combo.setCurrentIndex(0);
}

void FieldControls::fillSourceList(QComboBox& combo) {
    for (const std::string_view name : SourceEntryNames) {
        combo.addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
}

void FieldControls::show(const PatchChange& change) {
    for (const Row& row : rows) {
        if (change.touches(model.selected(row.field))) {
            showRow(row);
        }
    }
    for (const Switch& item : switches) {
        if (change.touches(model.selected(item.field))) {
            showSwitch(item);
        }
    }
    for (const Source& source : sources) {
        if (change.touches(model.selected(source.field))) {
            showSource(source);
        }
    }
}

void FieldControls::showAll() {
    show(PatchChange::whole());
}

void FieldControls::showRow(const Row& row) {
    const FieldAddress address = model.selected(row.field);
    row.text->showValue(QString::fromStdString(model.valueText(address)));
    row.bar->setValue(model.scrollPosition(address));
}

void FieldControls::showSwitch(const Switch& item) {
    const auto byte = static_cast<int>(model.value(model.selected(item.field)));
    item.button->setChecked((byte & item.bit) != 0);
}

void FieldControls::showSource(const Source& source) {
    source.combo->setCurrentIndex(model.sourceEntry(model.selected(source.field)));
}

} // namespace kilosynth
