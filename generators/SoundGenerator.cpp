#include "generators/SoundGenerator.h"

#include "generators/CategorySounds.h"
#include "generators/PatchBuilder.h"
#include "generators/SeededRandom.h"

#include <array>

namespace kilosynth {

namespace {

using Build = void (*)(PatchBuilder&);

// In SoundCategory order.
constexpr std::array<Build, SoundCategoryCount> Builders = {
    sounds::kick,  sounds::snare,     sounds::hiHat,  sounds::clap,  sounds::tom,
    sounds::bass,  sounds::lead,      sounds::pad,    sounds::pluck, sounds::arpeggio,
    sounds::laser, sounds::explosion, sounds::pickup, sounds::blip,  sounds::riser,
};

// Each category draws from its own stream, so Kick #7 and Pad #7 are unrelated.
std::uint64_t streamFor(SoundCategory category, std::uint32_t seed) {
    return (std::uint64_t{static_cast<std::uint8_t>(category)} + 1) << 32 | seed;
}

// The stream Randomize picks the category from.
constexpr std::uint64_t RandomizeStream = std::uint64_t{0x52616e64} << 32;

} // namespace

GeneratedSound generatePatch(SoundCategory category, std::uint32_t seed, Patch& patch) {
    SeededRandom random(streamFor(category, seed));
    PatchBuilder builder(patch, random);
    Builders[static_cast<std::size_t>(category)](builder);
    return {category, seed};
}

SoundCategory randomCategory(std::uint32_t seed) {
    SeededRandom random(RandomizeStream | seed);
    return allSoundCategories()[random.below(SoundCategoryCount)];
}

GeneratedSound randomizePatch(std::uint32_t seed, Patch& patch) {
    return generatePatch(randomCategory(seed), seed, patch);
}

} // namespace kilosynth
