#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kilosynth {

// The kinds of sound the generators make. The order is the order of menus and
// lists, and Randomize draws an index into it: append new kinds at the end.
enum class SoundCategory : std::uint8_t {
    Kick,
    Snare,
    HiHat,
    Clap,
    Tom,
    Bass,
    Lead,
    Pad,
    Pluck,
    Arpeggio,
    Laser,
    Explosion,
    Pickup,
    Blip,
    Riser,
};

inline constexpr int SoundCategoryCount = 15;

// Every category, in list order.
const std::array<SoundCategory, SoundCategoryCount>& allSoundCategories();

// The name shown to the user, e.g. "Kick" or "Hi-hat".
std::string_view categoryName(SoundCategory category);

// The category a typed name stands for, ignoring case and the characters
// '-', '_' and ' ' ("hi-hat", "HiHat" and "hi_hat" are all Hi-hat); none for
// an unknown name.
std::optional<SoundCategory> categoryFromName(std::string_view name);

} // namespace kilosynth
