#!/usr/bin/env bash
# The player renders the same bits whatever compiler and flags an intro
# builds it with: GCC and Clang, -O0 to -O3, each compiler's default
# multiply-add contraction (GCC's GNU mode fuses across statements, Clang
# within expressions), -march=native, 32-bit x86 (SSE2) at -O2, and the size
# build for x86-64 and 32-bit x86:
#
#   flag_variants.sh WORK_DIR REFERENCE_DIGEST WRITE_RANDOM_PATCHES COUNT
#
# Each build renders the examples and COUNT random patch files; its digests
# must equal those of REFERENCE_DIGEST (the player as the project builds it).
# Every build links without the maths library and needs nothing from it
# (player_symbols.sh). Where the CPU has FMA, the -march=native builds of the
# engine and the C API must also contain no fused multiply-add instruction,
# while the same flags do fuse a plain a*b+c. The maths are left out of that
# check: their results are correctly rounded whichever way a compiler fuses
# their evaluation (their error bounds hold either way), and where the target
# has FMA they use it for exact products on purpose.
set -euo pipefail

work=$1
reference=$2
write_random=$3
count=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cc=${CC:-cc}
rm -rf "$work"
mkdir -p "$work"

"$write_random" "$work/patches" "$count"
files=("$root"/examples/*.trq "$work"/patches/*.trq)
"$reference" "${files[@]}" >"$work/reference.txt"
echo "${#files[@]} patch files (the examples and $count random ones) in every build"

fused='vfn?m(add|sub)[0-9]+[sp][ds]'
failures=0

# Checks what DIR's archive needs, links RenderDigest.c against it with
# LINK_FLAGS (and without -lm), renders every file and compares with the
# reference.
compare() {
    local name=$1 dir=$2
    shift 2
    local machine=()
    if [[ " $* " == *" -m32 "* ]]; then
        machine=(-m32)
    fi
    if ! "$here/player_symbols.sh" "$cc" "$dir/libkilosynth_player.a" "$dir" "${machine[@]}" |
        sed 's/^/    /'; then
        echo "  NEEDS MORE THAN THE C LIBRARY: $name"
        failures=$((failures + 1))
    fi
    "$cc" -std=c99 -I"$root" "$@" "$here/RenderDigest.c" "$dir/libkilosynth_player.a" \
        -o "$dir/render_digest"
    "$dir/render_digest" "${files[@]}" >"$dir/digests.txt"
    if cmp -s "$work/reference.txt" "$dir/digests.txt"; then
        echo "  same samples: $name"
    else
        echo "  DIFFERENT SAMPLES: $name ($(diff "$work/reference.txt" "$dir/digests.txt" |
            grep -c '^>') files)"
        diff "$work/reference.txt" "$dir/digests.txt" | head -6 || true
        failures=$((failures + 1))
    fi
}

# variant NAME CXX FLAGS...: builds the player with these flags and compares.
variant() {
    local name=$1 cxx=$2
    shift 2
    local dir=$work/$name
    "$root/scripts/player-build" "$dir" "$cxx" "$@"
    local link=()
    if [[ " $* " == *" -m32 "* ]]; then
        link=(-m32)
    fi
    compare "$name ($cxx $*)" "$dir" "${link[@]}"
    if [[ " $* " == *" -march=native "* ]]; then
        echo 'double f(double a, double b, double c) { return a * b + c; }' >"$dir/control.cpp"
        "$cxx" "$@" -c "$dir/control.cpp" -o "$dir/control.o"
        # Disassembled to files first: `objdump | grep -q` under pipefail
        # fails whenever grep stops reading before objdump is done.
        objdump -d "$dir/control.o" >"$dir/control.txt"
        mkdir -p "$dir/objects"
        (cd "$dir/objects" && ar x ../libkilosynth_player.a)
        local objects=()
        for object in "$dir"/objects/*.o; do
            [[ $(basename "$object") == maths-* ]] || objects+=("$object")
        done
        objdump -d "${objects[@]}" >"$dir/engine.txt"
        if ! grep -Eq "$fused" "$dir/control.txt"; then
            echo "    (this CPU has no FMA: the fused-instruction check is skipped)"
        elif grep -Eq "$fused" "$dir/engine.txt"; then
            echo "    FUSED MULTIPLY-ADD in the engine or the C API:"
            grep -E -m 5 "$fused" "$dir/engine.txt"
            failures=$((failures + 1))
        else
            echo "    no fused multiply-add in the engine and the C API, though these flags fuse a*b+c"
        fi
    fi
}

variant gcc-gnu-O2-native g++ -std=gnu++20 -O2 -march=native
variant gcc-O3-native-contract-fast g++ -O3 -march=native -ffp-contract=fast
variant gcc-gnu-O0 g++ -std=gnu++20 -O0
variant clang-O2-native clang++ -O2 -march=native
variant clang-O3-native-contract-fast clang++ -O3 -march=native -ffp-contract=fast
variant clang-O1 clang++ -O1
variant gcc-O2-x86 g++ -O2 -m32 -msse2 -mfpmath=sse

# The size build, exactly as scripts/player-size makes it.
"$root/scripts/player-size" "$work/size"
compare "size build, x86-64" "$work/size/x86-64" -Wl,--gc-sections
compare "size build, x86" "$work/size/x86" -m32 -msse2 -mfpmath=sse -Wl,--gc-sections

if [[ $failures -gt 0 ]]; then
    echo "$failures builds fail: other samples, or more than the C library needed" >&2
    exit 1
fi
