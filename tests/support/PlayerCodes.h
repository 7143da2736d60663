#pragma once

#include "player/kilosynth.h"

#include <string>

namespace kilosynth::test {

// The player's code for a refusal of the full reader, told by its message;
// 1 (no code at all) for a message the player has no code for.
inline int playerCodeForRefusal(const std::string& message) {
    const auto startsWith = [&message](const char* prefix) {
        return message.rfind(prefix, 0) == 0;
    };
    if (startsWith("file is empty") || startsWith("file is only")) {
        return KS_ERROR_NO_HEADER;
    }
    if (startsWith("sample length")) {
        return KS_ERROR_LENGTH;
    }
    if (startsWith("unknown sample-rate code")) {
        return KS_ERROR_RATE;
    }
    if (startsWith("file ends after")) {
        return KS_ERROR_TRUNCATED;
    }
    return 1;
}

} // namespace kilosynth::test
