// The presets the editor offers: two or more per category, each a valid
// patch file that renders audibly.

#include "generators/SoundCategory.h"
#include "storage/FileIo.h"
#include "storage/PatchFile.h"
#include "tests/support/Files.h"
#include "tests/support/SampleLevels.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kilosynth {
namespace {

namespace fs = std::filesystem;

const fs::path PresetsDir = KILOSYNTH_PRESETS_DIR;

// The folder of a category's presets: its name in lower case, "hi-hat".
fs::path folderOf(SoundCategory category) {
    std::string name(categoryName(category));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return PresetsDir / name;
}

std::vector<fs::path> patchFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.path().extension() == ".trq") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Presets, EveryCategoryHasAtLeastTwo) {
    for (const SoundCategory category : allSoundCategories()) {
        EXPECT_GE(patchFilesIn(folderOf(category)).size(), 2u) << folderOf(category);
    }
}

// Every preset folder is a category's, so the menu can file each one.
TEST(Presets, EveryFolderIsACategory) {
    for (const auto& entry : fs::directory_iterator(PresetsDir)) {
        if (entry.is_directory()) {
            EXPECT_TRUE(categoryFromName(entry.path().filename().string()).has_value())
                << entry.path();
        }
    }
}

// Loads, is written back byte for byte (nothing in it the program would
// change), renders finite and audible, and the same on every render.
TEST(Presets, EachLoadsAndRendersAudibly) {
    std::vector<fs::path> files;
    for (const SoundCategory category : allSoundCategories()) {
        const auto presets = patchFilesIn(folderOf(category));
        files.insert(files.end(), presets.begin(), presets.end());
    }
    ASSERT_GE(files.size(), 2u * SoundCategoryCount);
    const auto patchOwner = std::make_unique<Patch>();
    Patch& patch = *patchOwner;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        patch.restoreDefaults();
        const FileResult loaded = loadPatchFile(file, patch);
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        EXPECT_EQ(encodePatch(patch), test::readBytes(file));
        EXPECT_TRUE(unstorableFields(patch).empty());

        patch.render();
        const test::SampleLevels levels = test::measureLevels(patch);
        EXPECT_GT(levels.loudestRms, 0.01);
        EXPECT_LE(levels.clippedShare, 0.10);
        const auto first = patch.sample;
        EXPECT_TRUE(test::rendersFinite(patch));
        EXPECT_EQ(patch.sample, first);
    }
}

} // namespace
} // namespace kilosynth
