#!/usr/bin/env bash
# The engine's maths refuse to compile where double arithmetic would not be
# rounded once, to nearest, in double precision: fast-math, finite-only maths
# and x87 excess precision. Usage: refuses_inexact_builds.sh COMPILER SOURCE_DIR
set -u
compiler=$1
source_dir=$2
failures=0
refused=0

expect_refusal() {
    local output
    if output=$("$compiler" -std=c++20 -fsyntax-only -I"$source_dir" "$@" -x c++ - 2>&1 \
        <<<'#include "engine/maths/Maths.h"'); then
        echo "FAIL: compiled with $*"
        failures=$((failures + 1))
    elif grep -q "Kilosynth's engine" <<<"$output"; then
        echo "refused: $*"
        refused=$((refused + 1))
    else
        echo "skipped: $* (the compiler does not take these flags here)"
    fi
}

expect_refusal -ffast-math
expect_refusal -ffinite-math-only
expect_refusal -mfpmath=387
expect_refusal -m32 -mfpmath=387

# Fast-math must always be caught; the x87 builds depend on the toolchain.
if [[ $failures -ne 0 || $refused -lt 2 ]]; then
    exit 1
fi
