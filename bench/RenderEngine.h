#pragma once

// What the render comparison needs of an engine, in types of the standard
// library only: the engine as it is now and the frozen copy under
// bench/baseline/ are built from the same source (EngineUnderTest.cpp) in
// namespaces of their own, and one benchmark run sets them side by side.

#include <cstdint>
#include <memory>
#include <span>

namespace renderbench {

class RenderEngine {
public:
    virtual ~RenderEngine() = default;

    // Sets up the editor's start-up Patch, the heavy benchmark Patch, or the
    // patch file (false when the file is refused).
    virtual void makeStartupPatch() = 0;
    virtual void makeHeavyPatch() = 0;
    virtual bool loadPatchFile(std::span<const std::uint8_t> bytes) = 0;

    virtual void render() = 0;
    // The rendered length of the 16-bit samples and of the mix.
    virtual std::span<const std::int16_t> samples() const = 0;
    virtual std::span<const float> mix() const = 0;
};

} // namespace renderbench
