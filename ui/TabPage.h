#pragma once

#include "ui/widgets/DialogWidgets.h"

#include <QWidget>

namespace kilosynth {

struct DialogTemplate;

// One page of the main window's tab control. The main window creates the
// pages and shows one at a time; each page shows the model and edits it.
class TabPage : public QWidget {
    Q_OBJECT

public:
    explicit TabPage(QWidget* parent) : QWidget(parent) {}

protected:
    // Builds the page's controls from its template. The page itself takes
    // whatever place the tab control gives it, not the template's size.
    DialogWidgets buildPage(const DialogTemplate& pageTemplate);
};

} // namespace kilosynth
