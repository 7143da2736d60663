// An incremental render after an edit against a whole render from the same
// state (settings and every buffer): every buffer must hold the same bits,
// after every edit of a chain, for every kind of field.

#include "editor/StartupPatch.h"
#include "engine/IncrementalRenderer.h"
#include "storage/PatchFile.h"
#include "tests/oracle/FieldEdit.h"
#include "tests/support/PatchCopy.h"
#include "tests/support/PatchFixtures.h"
#include "tests/support/RandomPatchFile.h"

#include <bit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kilosynth {
namespace {

#ifdef KILOSYNTH_ORACLE_RANDOM_FILES
constexpr int RandomSequences = 4; // the sanitizer build
#else
constexpr int RandomSequences = 40;
#endif
constexpr int EditsPerSequence = 30;

// A Patch rendered incrementally, and beside it a scratch Patch that takes its
// state before each render and renders it whole.
class IncrementalAgainstWhole {
public:
    explicit IncrementalAgainstWhole(const std::function<void(Patch&)>& make) {
        make(*edited);
        renderer->render(*edited);
    }

    // Renders both after the edit; true when every buffer agrees.
    bool renderAfter(const test::FieldEdit& edit) {
        edit.applyTo(*edited);
        test::copyState(*edited, *whole);
        renderer->render(*edited);
        whole->render();
        return test::sameBuffers(*edited, *whole);
    }

    const Patch& patch() const { return *edited; }

private:
    std::unique_ptr<Patch> edited = std::make_unique<Patch>();
    std::unique_ptr<Patch> whole = std::make_unique<Patch>();
    std::unique_ptr<IncrementalRenderer> renderer = std::make_unique<IncrementalRenderer>();
};

void loadRandomFile(Patch& patch, std::uint64_t seed) {
    patch.restoreDefaults();
    ASSERT_TRUE(readPatch(patch, test::randomPatchFile(seed)));
}

struct Fixture {
    std::string name;
    void (*make)(Patch&);
};

const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all = {
        {"start-up", makeStartupPatch},
        {"heavy", test::makeHeavyPatch},
        {"random file 3", [](Patch& patch) { loadRandomFile(patch, 3); }},
        {"random file 8", [](Patch& patch) { loadRandomFile(patch, 8); }},
    };
    return all;
}

// A new value for the field: a byte flips its lowest bit and the modulator
// bit (a switch turns over, an oscillator becomes or stops being a
// modulator), a float moves, a source steps on through none, every
// generator and one that names none.
std::uint32_t changedBits(const Patch& patch, FieldAddress address) {
    const std::uint32_t bits = fieldBits(patch, address);
    switch (patchField(address.field).type) {
    case FieldType::Byte:
        return (bits ^ 0x21u) & 0xFFu;
    case FieldType::Float:
        return std::bit_cast<std::uint32_t>(std::bit_cast<float>(bits) * 1.5f + 7.0f);
    case FieldType::Source:
        return static_cast<std::uint32_t>((static_cast<std::int8_t>(bits & 0xFFu) + 1 + 4) % 19 -
                                          1);
    }
    return bits;
}

// Every field of every part, one after the other, each edit rendered: a
// chain that turns generators on and off, makes modulators, moves sources
// between them and switches the effects.
TEST(IncrementalRender, EveryFieldInTurnMatchesAWholeRender) {
    for (const Fixture& fixture : fixtures()) {
        IncrementalAgainstWhole render(fixture.make);
        forEachFieldAddress([&](FieldAddress address) {
            const test::FieldEdit edit{address, changedBits(render.patch(), address)};
            EXPECT_TRUE(render.renderAfter(edit))
                << fixture.name << ": " << patchField(address.field).key << " " << address.index;
        });
    }
}

// Random edits of every kind, with the values a hand-made file may hold
// (NaN, infinities, sources naming no generator).
TEST(IncrementalRender, RandomEditSequencesMatchAWholeRender) {
    for (int sequence = 0; sequence < RandomSequences; ++sequence) {
        const auto seed = static_cast<std::uint64_t>(9000 + sequence);
        IncrementalAgainstWhole render([seed](Patch& patch) { loadRandomFile(patch, seed); });
        test::SplitMix64 random(seed);
        for (int k = 0; k < EditsPerSequence; ++k) {
            const test::FieldEdit edit = test::randomEdit(random, render.patch());
            ASSERT_TRUE(render.renderAfter(edit)) << "sequence " << sequence << ", edit " << k;
        }
    }
}

// A master setting leaves the generators and the mix before the chain as
// they were: the chain alone runs again, from the kept mix.
TEST(IncrementalRender, RepeatedMasterEditsRunTheChainFromTheKeptMix) {
    IncrementalAgainstWhole render(test::makeHeavyPatch);
    for (const std::uint32_t volume : {10u, 127u, 0u, 200u}) {
        EXPECT_TRUE(render.renderAfter({{FieldId::Volume, 0}, volume})) << volume;
    }
}

} // namespace
} // namespace kilosynth
