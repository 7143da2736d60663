#include "ui/FieldControls.h"

#include "editor/EditorModel.h"
#include "generators/PatchMutation.h"
#include "storage/DisplayNames.h"
#include "storage/Truncation.h"
#include "ui/widgets/DialogWidgets.h"
#include "ui/widgets/ScrollBarAdapter.h"
#include "ui/widgets/ValueField.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <memory>

namespace kilosynth {

FieldControls::FieldControls(EditorModel& editorModel, const DialogWidgets& dialogWidgets,
                             QObject* parent)
    : QObject(parent), model(editorModel), widgets(dialogWidgets) {
    model.addListener(*this);
}

FieldControls::~FieldControls() {
    model.removeListener(*this);
}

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
    offerLock(*row.text, field, FieldLocks::AllBits);
    offerLock(*row.bar, field, FieldLocks::AllBits);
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
    offerLock(*item.button, field, bit);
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

void FieldControls::addLockable(QWidget& control, FieldId field, std::uint8_t bits) {
    offerLock(control, field, bits);
}

void FieldControls::offerLock(QWidget& control, FieldId field, std::uint8_t bits) {
    // Only what Mutate would change is worth a lock.
    bits = static_cast<std::uint8_t>(bits & mutableBits(field));
    if (bits == 0) {
        return;
    }
    const Lockable item{&control, field, bits};
    control.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&control, &QWidget::customContextMenuRequested, this, [this, item](const QPoint& at) {
        // A typed field keeps its own editing commands above "Lock".
        auto* typed = qobject_cast<QLineEdit*>(item.control);
        const std::unique_ptr<QMenu> menu(typed != nullptr ? typed->createStandardContextMenu()
                                                           : new QMenu(item.control));
        if (typed != nullptr) {
            menu->addSeparator();
        }
        QAction* lock = menu->addAction("Lock");
        lock->setObjectName("lock");
        lock->setCheckable(true);
        const FieldAddress address = model.selected(item.field);
        lock->setChecked(model.isLocked(address, item.bits));
        if (menu->exec(item.control->mapToGlobal(at)) == lock) {
            model.setLocked(address, lock->isChecked(), item.bits);
        }
    });
    lockables.push_back(item);
    showLock(item);
}

void FieldControls::showLocks() {
    for (const Lockable& item : lockables) {
        showLock(item);
    }
}

void FieldControls::showLock(const Lockable& item) {
    const bool locked = model.isLocked(model.selected(item.field), item.bits);
    if (item.control->property("locked").toBool() == locked) {
        return;
    }
    item.control->setProperty("locked", locked);
    if (locked) {
        QPalette tinted = item.control->palette();
        for (const auto role : {QPalette::Base, QPalette::Button, QPalette::Window}) {
            tinted.setColor(role, QColor::fromRgb(LockedColour));
        }
        item.control->setPalette(tinted);
        item.control->setToolTip("Locked: Mutate leaves it as it is");
    } else {
        item.control->setPalette(QPalette());
        item.control->setToolTip(QString());
    }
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
    showLocks();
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
