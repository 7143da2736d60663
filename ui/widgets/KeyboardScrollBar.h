#pragma once

#include <QScrollBar>

namespace kilosynth {

// A horizontal scroll bar for a value that Tab reaches. Its keys act as the
// mouse does: Right and Up a click on the right arrow, Left and Down on the
// left one, Page Up and Page Down a click in the groove right or left of
// the thumb, Home and End the thumb moved to either end. While it has the
// keyboard focus a frame is drawn around it, which the style itself does
// not draw for a scroll bar.
class KeyboardScrollBar final : public QScrollBar {
    Q_OBJECT

public:
    explicit KeyboardScrollBar(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kilosynth
