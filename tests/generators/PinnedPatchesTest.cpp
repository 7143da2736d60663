// The files a few seeds make, pinned: the same seed must make the same bytes
// on every machine, with every compiler (this suite runs under GCC and under
// clang) and in every later version. A deliberate change of a generator
// means updating this table; the failure message gives the new file.

#include "generators/SoundGenerator.h"
#include "storage/PatchFile.h"
#include "tests/support/HexBytes.h"
#include "tests/support/Sha256.h"

#include <gtest/gtest.h>
#include <iomanip>
#include <memory>
#include <set>
#include <sstream>

namespace kilosynth {
namespace {

struct PinnedCase {
    SoundCategory category;
    std::uint32_t seed;
    std::size_t fileSize;
    std::string sha256;
};

const std::vector<PinnedCase> Pinned = {
    {SoundCategory::Kick, 1u, 37,
     "69d26f6a5fc1399f7af8d7c2934be397d1d0387335bdb778f2785bb227ff3fe5"},
    {SoundCategory::Kick, 2u, 53,
     "6f296abb350ad16d445d2fecada84bd4b6402b0f8dff2546a93b8c106c230fa8"},
    {SoundCategory::Kick, 3000000000u, 37,
     "f122334678ba77dadf53e2bbf2526e5903eaa45aae5c9ba23d0f7af71588d09c"},
    {SoundCategory::Snare, 1u, 60,
     "48313081d3108c73c0633f3f1739a6ff8bb107c9b5cb1d301e47a548e551d0aa"},
    {SoundCategory::Snare, 2u, 53,
     "fad74585c304d57db17e096c0ec84a0760ccd73b5b690cbce8f4a32b7d40214c"},
    {SoundCategory::Snare, 3000000000u, 60,
     "d2b8c77688daf145475f5e32754f7e541a01bb34f9f06bb3c648dfae0f028948"},
    {SoundCategory::HiHat, 1u, 41,
     "bd8f2b9c4cc6108b87762950a23b6e454cf6b530e50c58785d4b16a85add64d0"},
    {SoundCategory::HiHat, 2u, 48,
     "2e98c6b409cf3f35685a57d087f0d6c086c2d996b03952e06846abddb8b8c2d4"},
    {SoundCategory::HiHat, 3000000000u, 41,
     "6d8ff04ce2afd201592c77e609eaa070856b9fb47025078e010c260bfec3197c"},
    {SoundCategory::Clap, 1u, 82,
     "6aad0cc16fc8fb581c702b6beedfc15f3ed138ba9bf335e1ca98be1110ab4a97"},
    {SoundCategory::Clap, 2u, 98,
     "deff5478f4192d4daf77ce444a5942ce83175d24edd063faa34f05fcf7fb5a7e"},
    {SoundCategory::Clap, 3000000000u, 98,
     "e54745b37ddf1f77d93b2616d6628f1d518be531967c21c4abbfa225c16c7002"},
    {SoundCategory::Tom, 1u, 53,
     "0a29a9633c720462bf67b37af892a34e22f011239eb0236d2821a32570cbea52"},
    {SoundCategory::Tom, 2u, 53,
     "436b6ad2fd72bf757319f2b19b51cbb7c86c1bbb6c6ab1d05f7c388562bc11ce"},
    {SoundCategory::Tom, 3000000000u, 37,
     "0e54bddbbbe89ae33448cf17e5e495b5ded1bd8c2a8657d7e695f293a3f8e40f"},
    {SoundCategory::Bass, 1u, 51,
     "fc4cf3d5fc4f998eb6cc07743b47f81bc56ed48feb08549b75ef45eaa8534eaf"},
    {SoundCategory::Bass, 2u, 44,
     "8bfda5485ac0a68654def8b0afeb0c5cd481ed51b2a3f60fed0701f356324ef2"},
    {SoundCategory::Bass, 3000000000u, 44,
     "0a3095a6cac96ce406ba70d6025cd28febb1a4cf2f2c324333795e243f331491"},
    {SoundCategory::Lead, 1u, 30,
     "b58d21b91bf81b5039d4917c95eb6eb145d09efa5c64ed663ad42299976ef440"},
    {SoundCategory::Lead, 2u, 44,
     "8e1347e0d806426cfeec4e377ebf1683f62ee2e330e2efc82f0104b3102e9616"},
    {SoundCategory::Lead, 3000000000u, 44,
     "9138cf6052ce44a2eb6beab2eb69a15240be08fbd32c56b05137b3b8b3397e12"},
    {SoundCategory::Pad, 1u, 81,
     "d155d6faa565edc872dfc009e47088144450a60c4222c6d1e37256f80bae01da"},
    {SoundCategory::Pad, 2u, 65,
     "51b2e9ee76240a45a35cb2ad3ab3ed90b5c103f6a7a0c288f823a8c1f249f34c"},
    {SoundCategory::Pad, 3000000000u, 79,
     "d5b0b1fea5ce2b6cb22bab30beb1825845b441790be79142435be5794ef770db"},
    {SoundCategory::Pluck, 1u, 53,
     "4a3e52e6d9cbe10c35a90a356a443466418eaa4eb825a7a6e753facc91981c1a"},
    {SoundCategory::Pluck, 2u, 53,
     "25967d1db57cf837330cf9161639258e277e78590216e367551920d9ed36a423"},
    {SoundCategory::Pluck, 3000000000u, 37,
     "bb9bc57031b4aea2fb78165ec594fcc94457cd8f5ac5fe37392a4c5eee64b4aa"},
    {SoundCategory::Arpeggio, 1u, 62,
     "2034d43b60f9792bdb67d93c0a8b3ca468b6dcc535b6310a99799b370f83722a"},
    {SoundCategory::Arpeggio, 2u, 62,
     "2c776dafdb7f89e23e7cb9b971a941d6a6d336ce8db4fcb3e2fd008939e79116"},
    {SoundCategory::Arpeggio, 3000000000u, 60,
     "2c012dbc5307f56e77d803a8ed201398e0fb1fe244562f2a730ffb6ad825f9cf"},
    {SoundCategory::Laser, 1u, 37,
     "4c6c3871c93e6590f2cfd42da7b6a65cd10475215ccde2506ebf93d64f42a4db"},
    {SoundCategory::Laser, 2u, 37,
     "988139a534a85bb92da8129697e4516e72f72f7c5a2ca2babc486f2e40b4902d"},
    {SoundCategory::Laser, 3000000000u, 44,
     "a976c747176b5bafcf79bdf2186bad280f4f7a556abef5fabad799c009e941c0"},
    {SoundCategory::Explosion, 1u, 53,
     "02463c8338dfd303ac00e07e782f51baed153bf05c90353d060f465ef057bb15"},
    {SoundCategory::Explosion, 2u, 53,
     "ce8b16feb5f665865d4da0ea0d3b4157e0296bfbe6e324ab023abbc99e35500c"},
    {SoundCategory::Explosion, 3000000000u, 53,
     "f7ecea3d0f9af605a0158a14cec48fee1886ff568d9449022cff7defccf62169"},
    {SoundCategory::Pickup, 1u, 37,
     "c3c719f37a12d32fe447709fd3ac22dd315748e44a4983cf229441a3b6a77b88"},
    {SoundCategory::Pickup, 2u, 37,
     "13a3a4f373b84c263e840554c2f0e459e374b7c09db772a4254e7fcf86448cec"},
    {SoundCategory::Pickup, 3000000000u, 37,
     "7c386ec23afe2cc9a30edc44b6246a445cb2a4701eee04b98857e7ba6195d839"},
    {SoundCategory::Blip, 1u, 37,
     "ae53f533a572afcb86041b436d3f7771b678d3a27bcc4fb8a6c66cc731a43ce4"},
    {SoundCategory::Blip, 2u, 28,
     "538dbfba6b8f63a0560f419c76c0adde70281ef557d82080f4ef8d286d16c17a"},
    {SoundCategory::Blip, 3000000000u, 37,
     "21459501718d96643af3127689e603cd1de2e62a76775565ab26f961bc8cc76b"},
    {SoundCategory::Riser, 1u, 46,
     "71bc735653c25b28d783ca519863fe99824298741b85f98e20d36fe1dd8cfb29"},
    {SoundCategory::Riser, 2u, 46,
     "496d0881a701a8b323d46d5a23a4eea3e231f6407860609f8b9ac043258f25e6"},
    {SoundCategory::Riser, 3000000000u, 55,
     "3b2e363268bdb0384d2c803170933ebff74ec0302473da1fe8bdee86beaad715"},
};

TEST(PinnedPatches, EachSeedMakesThePinnedFile) {
    const auto patchOwner = std::make_unique<Patch>();
    for (const PinnedCase& c : Pinned) {
        const GeneratedSound sound = generatePatch(c.category, c.seed, *patchOwner);
        const std::vector<std::uint8_t> bytes = encodePatch(*patchOwner);
        const std::string digest = test::Sha256::of(bytes);
        EXPECT_TRUE(bytes.size() == c.fileSize && digest == c.sha256)
            << sound.label() << " makes " << bytes.size() << " bytes, SHA-256 " << digest
            << "; pinned " << c.fileSize << " bytes, " << c.sha256
            << "\nthe new file: " << test::hexBytes(bytes);
    }
}

// Randomize is a category's generator with the seed it was given: what it
// makes is found again under the name it reports.
TEST(PinnedPatches, RandomizeIsTheReportedCategorysPatch) {
    const auto randomized = std::make_unique<Patch>();
    const auto generated = std::make_unique<Patch>();
    std::set<SoundCategory> picked;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        const GeneratedSound sound = randomizePatch(seed, *randomized);
        ASSERT_EQ(sound.category, randomCategory(seed));
        ASSERT_EQ(sound.seed, seed);
        generatePatch(sound.category, seed, *generated);
        ASSERT_EQ(encodePatch(*randomized), encodePatch(*generated)) << sound.label();
        picked.insert(sound.category);
    }
    EXPECT_EQ(picked.size(), static_cast<std::size_t>(SoundCategoryCount));
}

TEST(PinnedPatches, RandomizePicksThePinnedCategories) {
    std::vector<std::string> names;
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
        names.emplace_back(categoryName(randomCategory(seed)));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Blip", "Hi-hat", "Pickup", "Lead", "Snare", "Laser",
                                               "Pluck", "Kick"}));
}

} // namespace
} // namespace kilosynth
