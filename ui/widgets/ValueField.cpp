#include "ui/widgets/ValueField.h"

#include <QKeyEvent>

namespace kilosynth {

ValueField::ValueField(QWidget* parent) : QLineEdit(parent) {}

void ValueField::showValue(const QString& text) {
    shown = text;
    setText(text);
}

void ValueField::restore() {
    setText(shown);
}

bool ValueField::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        const bool redo = key->matches(QKeySequence::Redo) ||
                          key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y);
        // Nothing typed to take back: the window's shortcut runs.
        if ((undo && !isUndoAvailable()) || (redo && !isRedoAvailable())) {
            event->ignore();
            return false;
        }
    }
    return QLineEdit::event(event);
}

void ValueField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The handler stores the value and shows what was stored; text that
        // stored nothing goes back to the shown value.
        emit valueEntered(text());
        restore();
        selectAll();
        event->accept();
        break;
    case Qt::Key_Escape:
        restore();
        selectAll();
        event->accept();
        break;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void ValueField::focusOutEvent(QFocusEvent* event) {
    // The field's own context menu takes the focus for a moment; that is
    // not leaving it.
    if (event->reason() != Qt::PopupFocusReason) {
        restore();
    }
    QLineEdit::focusOutEvent(event);
}

} // namespace kilosynth
