// libFuzzer target: any bytes through both patch readers, the full one and
// the player's. They must accept and refuse alike, refuse for the same
// reason, and leave the same Patch behind; anything else traps.

#include "player/PatchLoader.h"
#include "storage/PatchFile.h"
#include "tests/support/PatchState.h"
#include "tests/support/PlayerCodes.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using kilosynth::Patch;

void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two Patches for the whole run (their buffers are large); every field a
    // file touches is set to the same values before each input.
    static Patch* const full = new Patch;
    static Patch* const minimal = new Patch;
    kilosynth::test::fillEveryField(*full);
    kilosynth::test::fillEveryField(*minimal);

    const kilosynth::ReadResult read = kilosynth::readPatch(*full, std::span(data, size));
    const int code = kilosynth::player::loadPatch(*minimal, data, size);
    require(code == (read ? KS_OK : kilosynth::test::playerCodeForRefusal(read.error)));
    require(kilosynth::test::patchState(*full) == kilosynth::test::patchState(*minimal));
    return 0;
}
