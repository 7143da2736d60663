#include "generators/SoundCategory.h"

#include <string>

namespace kilosynth {

namespace {

constexpr std::array<SoundCategory, SoundCategoryCount> Categories = {
    SoundCategory::Kick,   SoundCategory::Snare,    SoundCategory::HiHat, SoundCategory::Clap,
    SoundCategory::Tom,    SoundCategory::Bass,     SoundCategory::Lead,  SoundCategory::Pad,
    SoundCategory::Pluck,  SoundCategory::Arpeggio, SoundCategory::Laser, SoundCategory::Explosion,
    SoundCategory::Pickup, SoundCategory::Blip,     SoundCategory::Riser,
};

constexpr std::array<std::string_view, SoundCategoryCount> Names = {
    "Kick",  "Snare",    "Hi-hat", "Clap",      "Tom",    "Bass", "Lead",  "Pad",
    "Pluck", "Arpeggio", "Laser",  "Explosion", "Pickup", "Blip", "Riser",
};

// Lower case without the separators a user may or may not type.
std::string folded(std::string_view name) {
    std::string result;
    for (const char c : name) {
        if (c == '-' || c == '_' || c == ' ') {
            continue;
        }
        result += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return result;
}

} // namespace

const std::array<SoundCategory, SoundCategoryCount>& allSoundCategories() {
    return Categories;
}

std::string_view categoryName(SoundCategory category) {
    const auto index = static_cast<std::size_t>(category);
    return index < Names.size() ? Names[index] : std::string_view("Unknown");
}

std::optional<SoundCategory> categoryFromName(std::string_view name) {
    const std::string wanted = folded(name);
    for (const SoundCategory category : Categories) {
        if (!wanted.empty() && folded(categoryName(category)) == wanted) {
            return category;
        }
    }
    return std::nullopt;
}

} // namespace kilosynth
