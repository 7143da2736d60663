#pragma once

#include "editor/Dialogs.h"

class QDialog;
class QWidget;

namespace kilosynth {

// The editor's dialogs as the window opens them: the choosers, messages and
// questions of its commands, over the window, and its own modal dialogs
// (the About box). The real one shows Qt's dialogs; tests answer them from
// a script.
class DialogService : public Dialogs {
public:
    // The window the dialogs open over.
    virtual void setParentWidget(QWidget* parent) = 0;

    // Runs a dialog modally until it is closed.
    virtual void runModal(QDialog& dialog) = 0;
};

} // namespace kilosynth
