#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The engine once more, built with the C library's sin, cos, pow, fmod and
// sqrt in place of its own (LibmRender.cpp, compiled into the namespace
// kilosynth_libm): the render as it was before the engine had its own maths.
namespace kilosynth_libm::test {

struct Render {
    std::vector<std::int16_t> samples;
    std::vector<float> mix;
};

// A new Patch, the file applied by the player's reader, one render; false
// when the reader refuses the file.
bool renderFile(const std::uint8_t* data, std::size_t size, Render& out);

// The benchmark's heavy Patch (tests/support/PatchFixtures.h), rendered once.
Render renderHeavyPatch();

} // namespace kilosynth_libm::test
