#include "ui/widgets/AuditionKeyMap.h"

#include <array>

namespace kilosynth {

namespace {

// From an octave below the sample's pitch (Z) to an octave above it (I).
constexpr std::array<int, 25> Keys{
    Qt::Key_Z, Qt::Key_S, Qt::Key_X, Qt::Key_D, Qt::Key_C, Qt::Key_V, Qt::Key_G,
    Qt::Key_B, Qt::Key_H, Qt::Key_N, Qt::Key_J, Qt::Key_M, Qt::Key_Q, Qt::Key_2,
    Qt::Key_W, Qt::Key_3, Qt::Key_E, Qt::Key_R, Qt::Key_5, Qt::Key_T, Qt::Key_6,
    Qt::Key_Y, Qt::Key_7, Qt::Key_U, Qt::Key_I,
};
constexpr int OwnPitch = 12; // the index of Q

} // namespace

std::optional<int> auditionSemitones(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers &
        (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier)) {
        return std::nullopt;
    }
    for (int index = 0; index < static_cast<int>(Keys.size()); ++index) {
        if (Keys[static_cast<std::size_t>(index)] == key) {
            return index - OwnPitch;
        }
    }
    return std::nullopt;
}

} // namespace kilosynth
