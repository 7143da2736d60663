// Mutate: small changes around a Patch, scaled by a strength, that keep the
// Patch's structure and every locked setting, and stay storable.

#include "generators/PatchMutation.h"

#include "generators/SoundGenerator.h"
#include "storage/PatchFile.h"
#include "storage/PatchSnapshot.h"
#include "tests/generators/CategoryTestName.h"
#include "tests/support/CaseName.h"
#include "tests/support/HexBytes.h"
#include "tests/support/PatchState.h"
#include "tests/support/SampleLevels.h"

#include <gtest/gtest.h>
#include <iomanip>
#include <memory>
#include <sstream>
#include <vector>

namespace kilosynth {
namespace {

std::unique_ptr<Patch> generated(SoundCategory category, std::uint32_t seed) {
    auto patch = std::make_unique<Patch>();
    generatePatch(category, seed, *patch);
    return patch;
}

std::unique_ptr<Patch> mutatedCopy(const Patch& original, std::uint32_t seed, int strength,
                                   const FieldLocks& locks = {}) {
    auto patch = std::make_unique<Patch>();
    PatchSnapshot::of(original).applyTo(*patch);
    mutatePatch(*patch, seed, strength, locks);
    return patch;
}

// How many field addresses differ between two Patches.
int changedFields(const Patch& a, const Patch& b) {
    int changed = 0;
    forEachFieldAddress([&](FieldAddress address) {
        changed += fieldBits(a, address) != fieldBits(b, address) ? 1 : 0;
    });
    return changed;
}

// What Mutate must never touch: which parts are on, the sources, the role
// switches, the steps and the rate.
bool isStructure(FieldAddress address) {
    switch (address.field) {
    case FieldId::Rate:
    case FieldId::Effects:
    case FieldId::SequencerEnabled:
    case FieldId::StepNote:
    case FieldId::StepFlags:
    case FieldId::EnvelopeEnabled:
    case FieldId::OscillatorEnabled:
        return true;
    default:
        return patchField(address.field).type == FieldType::Source;
    }
}

TEST(Mutate, SameInputsGiveTheSamePatch) {
    const auto pad = generated(SoundCategory::Pad, 5);
    const auto first = mutatedCopy(*pad, 42, 50);
    const auto second = mutatedCopy(*pad, 42, 50);
    EXPECT_EQ(test::patchState(*first), test::patchState(*second));
    EXPECT_NE(test::patchState(*first), test::patchState(*mutatedCopy(*pad, 43, 50)));
}

// The file a seed makes, pinned: a mutation must be found again with the same
// seed in every build and every later version.
TEST(Mutate, PinnedResult) {
    const auto kick = generated(SoundCategory::Kick, 1);
    const auto mutated = mutatedCopy(*kick, 7, 40);
    EXPECT_EQ(test::hexBytes(encodePatch(*mutated)),
              "2680c00d030000000028e83000ff30180010da000000ff00015c4f9f43cb1200008c000000");
}

TEST(Mutate, StrengthZeroChangesNothingAndMoreStrengthChangesMore) {
    const auto lead = generated(SoundCategory::Lead, 9);
    EXPECT_EQ(changedFields(*lead, *mutatedCopy(*lead, 1, 0)), 0);
    int total[3] = {0, 0, 0};
    const int strengths[3] = {10, 40, 100};
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        for (int k = 0; k < 3; ++k) {
            total[k] += changedFields(*lead, *mutatedCopy(*lead, seed, strengths[k]));
        }
    }
    EXPECT_GT(total[0], 0);
    EXPECT_LT(total[0], total[1]);
    EXPECT_LT(total[1], total[2]);
}

class MutateEveryCategory : public ::testing::TestWithParam<SoundCategory> {};

// Over many seeds at full strength: the Patch keeps its structure, stays in
// its fields' ranges and still saves and loads back exactly.
TEST_P(MutateEveryCategory, KeepsStructureAndStaysStorable) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        const auto original = generated(GetParam(), seed);
        const auto mutated = mutatedCopy(*original, seed * 7919u, 100);
        EXPECT_TRUE(unstorableFields(*mutated).empty()) << "seed " << seed;
        forEachFieldAddress([&](FieldAddress address) {
            const PatchField& field = patchField(address.field);
            if (isStructure(address)) {
                EXPECT_EQ(fieldBits(*mutated, address), fieldBits(*original, address))
                    << field.key << " " << address.index << ", seed " << seed;
            }
            const double value = fieldValue(*mutated, address);
            if (field.type != FieldType::Source) {
                EXPECT_TRUE(value >= 0.0 && value <= field.maximum)
                    << field.key << " " << value << ", seed " << seed;
            }
        });
        const auto loaded = std::make_unique<Patch>();
        ASSERT_TRUE(readPatch(*loaded, encodePatch(*mutated)));
        EXPECT_EQ(PatchSnapshot::of(*loaded), PatchSnapshot::of(*mutated)) << "seed " << seed;
    }
}

// Mutations of a category's sounds at the menu's middle strength stay
// sounds: the share that still renders audibly and finite.
TEST_P(MutateEveryCategory, MostMutationsStayAudible) {
    constexpr int Seeds = 20;
    int audible = 0;
    for (std::uint32_t seed = 0; seed < Seeds; ++seed) {
        const auto original = generated(GetParam(), seed);
        const auto mutated = mutatedCopy(*original, seed + 1000u, 25);
        mutated->render();
        const test::SampleLevels levels = test::measureLevels(*mutated);
        audible += levels.loudestRms > 0.01 && levels.clippedShare <= 0.1 ? 1 : 0;
    }
    RecordProperty("audible", audible);
    EXPECT_GE(audible, Seeds * 9 / 10) << audible << " of " << Seeds;
}

INSTANTIATE_TEST_SUITE_P(Categories, MutateEveryCategory, ::testing::ValuesIn(allSoundCategories()),
                         test::CategoryTestName{});

struct LockCase {
    const char* name;
    FieldAddress address;
    std::uint8_t bits;
    friend void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
};

class MutateWithALock : public ::testing::TestWithParam<LockCase> {};

// Each lock keeps its setting, or its bits, through a hundred full-strength
// mutations that change that setting when it is not locked, and changes
// nothing else about what the mutations do.
TEST_P(MutateWithALock, KeepsTheLockedSettingAndChangesNothingElse) {
    const LockCase& c = GetParam();
    const auto pad = generated(SoundCategory::Pad, 3);
    FieldLocks locks;
    locks.lock(c.address, c.bits);
    const std::uint32_t before = fieldBits(*pad, c.address);
    int changedWhenUnlocked = 0;
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        const auto free = mutatedCopy(*pad, seed, 100);
        const auto locked = mutatedCopy(*pad, seed, 100, locks);
        EXPECT_EQ(fieldBits(*locked, c.address) & c.bits, before & c.bits) << "seed " << seed;
        changedWhenUnlocked += ((fieldBits(*free, c.address) ^ before) & c.bits) != 0 ? 1 : 0;
        forEachFieldAddress([&](FieldAddress address) {
            if (!(address == c.address)) {
                EXPECT_EQ(fieldBits(*locked, address), fieldBits(*free, address));
            }
        });
        if (c.bits != FieldLocks::AllBits) {
            // The other bits of the byte change as they would without the lock.
            EXPECT_EQ(fieldBits(*locked, c.address) & ~std::uint32_t{c.bits},
                      fieldBits(*free, c.address) & ~std::uint32_t{c.bits});
        }
    }
    EXPECT_GT(changedWhenUnlocked, 0) << "the lock was never put to the test";
}

INSTANTIATE_TEST_SUITE_P(
    Locks, MutateWithALock,
    ::testing::Values(LockCase{"Frequency", {FieldId::Frequency, 0}, FieldLocks::AllBits},
                      LockCase{"EnvelopeAttack", {FieldId::EnvelopeAttack, 0}, FieldLocks::AllBits},
                      LockCase{"Volume", {FieldId::Volume, 0}, FieldLocks::AllBits},
                      LockCase{"InvertSwitch", {FieldId::OscillatorFlags, 0}, Oscillator::Invert},
                      LockCase{
                          "WaveType", {FieldId::OscillatorFlags, 0}, Oscillator::WaveTypeMask}),
    test::CaseName{});

TEST(FieldLocks, LockAndUnlockBitsOfAField) {
    FieldLocks locks;
    const FieldAddress flags{FieldId::OscillatorFlags, 2};
    EXPECT_FALSE(locks.isLocked(flags, Oscillator::Invert));
    locks.lock(flags, Oscillator::Invert);
    locks.lock(flags, Oscillator::WaveTypeMask);
    EXPECT_TRUE(locks.isLocked(flags, Oscillator::Invert | Oscillator::WaveTypeMask));
    EXPECT_FALSE(locks.isLocked(flags));
    EXPECT_FALSE(locks.isLocked({FieldId::OscillatorFlags, 1}, Oscillator::Invert));
    locks.unlock(flags, Oscillator::Invert);
    EXPECT_EQ(locks.lockedBits(flags), Oscillator::WaveTypeMask);
    locks.unlock(flags);
    EXPECT_TRUE(locks.empty());
}

} // namespace
} // namespace kilosynth
