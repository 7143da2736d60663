#pragma once

#include "generators/SoundCategory.h"

#include <cstdint>
#include <string>

namespace kilosynth {

// What a generator made: the category and seed that make the same Patch again.
struct GeneratedSound {
    SoundCategory category = SoundCategory::Kick;
    std::uint32_t seed = 0;

    // For display, e.g. "Kick #1234".
    std::string label() const;

    friend bool operator==(const GeneratedSound&, const GeneratedSound&) = default;
};

} // namespace kilosynth
