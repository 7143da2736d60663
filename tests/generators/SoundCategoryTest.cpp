#include "generators/SoundCategory.h"

#include "generators/GeneratedSound.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kilosynth {
namespace {

TEST(SoundCategory, ListsEveryCategoryInMenuOrderWithItsName) {
    std::vector<std::string> names;
    for (const SoundCategory category : allSoundCategories()) {
        names.emplace_back(categoryName(category));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Kick", "Snare", "Hi-hat", "Clap", "Tom", "Bass",
                                               "Lead", "Pad", "Pluck", "Arpeggio", "Laser",
                                               "Explosion", "Pickup", "Blip", "Riser"}));
}

TEST(SoundCategory, ReadsANameInAnyCaseWithOrWithoutSeparators) {
    struct Case {
        const char* typed;
        std::optional<SoundCategory> category;
    };
    for (const Case& c : std::vector<Case>{
             {"kick", SoundCategory::Kick},
             {"KICK", SoundCategory::Kick},
             {"Hi-hat", SoundCategory::HiHat},
             {"hihat", SoundCategory::HiHat},
             {"HI_HAT", SoundCategory::HiHat},
             {"hi hat", SoundCategory::HiHat},
             {"arpeggio", SoundCategory::Arpeggio},
             {"Riser", SoundCategory::Riser},
             {"", std::nullopt},
             {"-", std::nullopt},
             {"kicks", std::nullopt},
             {"kic", std::nullopt},
             {"random", std::nullopt},
         }) {
        EXPECT_EQ(categoryFromName(c.typed), c.category) << '"' << c.typed << '"';
    }
}

TEST(SoundCategory, EveryNameReadsBackAsItsCategory) {
    for (const SoundCategory category : allSoundCategories()) {
        EXPECT_EQ(categoryFromName(categoryName(category)), category) << categoryName(category);
    }
}

TEST(GeneratedSound, LabelsWithTheNameAndTheSeed) {
    EXPECT_EQ((GeneratedSound{SoundCategory::Kick, 1234}.label()), "Kick #1234");
    EXPECT_EQ((GeneratedSound{SoundCategory::HiHat, 0}.label()), "Hi-hat #0");
    EXPECT_EQ((GeneratedSound{SoundCategory::Riser, 4294967295u}.label()), "Riser #4294967295");
}

} // namespace
} // namespace kilosynth
