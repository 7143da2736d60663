#pragma once

namespace kilosynth {

// The kinds of control a dialog template places.
enum class ControlKind {
    TabControl,
    GroupBox,
    Static,
    Edit,       // a text field without a frame
    ValueField, // the field beside a scroll bar: shows its value, takes a typed one
    HorizontalScrollBar,
    ComboBox, // a drop-down list; picks always name an entry
    PushButton,
    DefaultPushButton,
    PushLikeCheckBox, // an automatic check box drawn as a toggle button
    CheckBox,         // an automatic check box
    SurfaceView,      // a picture drawn off-screen and copied on paint
    SampleView,       // the sample view: a SurfaceView that zooms, pans and shows a spectrum
    ProgressBar,
    StepList, // the sequencer's list of steps, edited from the keyboard
};

} // namespace kilosynth
