#pragma once

#include "generators/SoundCategory.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace kilosynth {

// Test names and messages show the category's name.
inline void PrintTo(SoundCategory category, std::ostream* out) {
    *out << categoryName(category);
}

namespace test {

// Names each instance of a test over the categories after its category,
// without the characters a test name cannot hold ("HiHat").
struct CategoryTestName {
    std::string operator()(const ::testing::TestParamInfo<SoundCategory>& info) const {
        std::string name(categoryName(info.param));
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    }
};

} // namespace test
} // namespace kilosynth
