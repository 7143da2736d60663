#pragma once

#include <QFlags>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace kilosynth {

// A dialog of fixed-position controls that can grow beyond its template's
// size, never shrink below it. At the template's size every control is where
// the template puts it; the room the dialog gains goes to the controls
// anchored to take it: they grow with it, or move with its right or bottom
// edge. Controls not anchored stay where they are.
class GrowingDialog final : public QWidget {
public:
    enum Anchor {
        GrowsWide = 1,  // its right edge follows the dialog's
        GrowsTall = 2,  // its bottom edge follows the dialog's
        MovesRight = 4, // keeps its distance from the dialog's right edge
        MovesDown = 8,  // keeps its distance from the dialog's bottom edge
    };
    Q_DECLARE_FLAGS(Anchors, Anchor)

    explicit GrowingDialog(QWidget* parent);

    // Takes the current size (the template's, once built) as the size the
    // dialog starts at and the least it takes.
    void keepTemplateSize();
    QSize templateSize() const { return defaultSize; }

    // Anchors a control at its template position (where it is now).
    void anchor(QWidget& control, Anchors anchors);

    QSize sizeHint() const override { return defaultSize; }
    QSize minimumSizeHint() const override { return defaultSize; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Anchored {
        QWidget* control;
        QRect templateRect;
        Anchors anchors;
    };

    QSize defaultSize;
    std::vector<Anchored> anchored;
};

} // namespace kilosynth

Q_DECLARE_OPERATORS_FOR_FLAGS(kilosynth::GrowingDialog::Anchors)
