#pragma once

#include <QLineEdit>

namespace kilosynth {

// The field beside a scroll bar: shows the value, and takes a typed one.
// Enter hands the text over (valueEntered); Escape, and leaving the field,
// put the shown value back. Enter and Escape stay in the field: the
// window's own Enter and Escape do not run for them. Undo and Redo take
// back typing while there is typing to take back; otherwise they are the
// window's, and undo the last edit.
class ValueField final : public QLineEdit {
    Q_OBJECT

public:
    explicit ValueField(QWidget* parent);

    // Shows `text` as the field's value, replacing anything typed.
    void showValue(const QString& text);

signals:
    void valueEntered(const QString& text);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void restore();

    QString shown;
};

} // namespace kilosynth
