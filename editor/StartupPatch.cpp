#include "editor/StartupPatch.h"

namespace kilosynth {

void makeStartupPatch(Patch& patch) {
    patch.restoreDefaults(); // an empty pattern included
    patch.oscillators[0].enabled = 1;
    patch.envelopes[0].enabled = 1;
}

} // namespace kilosynth
