#!/usr/bin/env bash
# The player archive links into a C program with the C compiler alone (no
# maths library, no C++ runtime), and the program renders as the player does
# in C++:
#
#   c_link_test.sh CC ARCHIVE WORK_DIR REFERENCE_DIGEST PATCH_FILES...
#
# Checks that the archive needs nothing but memset, memcpy and memmove
# (player_symbols.sh) and has no static constructors, then builds
# RenderDigest.c with `CC ... ARCHIVE` (no -lm) and compares its digests
# with those of REFERENCE_DIGEST.
set -euo pipefail

cc=$1
archive=$2
work=$3
reference=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
rm -rf "$work"
mkdir -p "$work"

"$here/player_symbols.sh" "$cc" "$archive" "$work"
objdump -h "$work/player-whole.o" >"$work/sections.txt"
if grep -Eq '\.(init_array|ctors)' "$work/sections.txt"; then
    echo "FAIL: the player has static constructors" >&2
    exit 1
fi

"$cc" -std=c99 -Wall -Wextra -Werror -pedantic -I"$root" "$here/RenderDigest.c" "$archive" \
    -o "$work/render_digest"
"$work/render_digest" "$@" >"$work/digests.txt"
"$reference" "$@" >"$work/reference.txt"
if ! cmp -s "$work/reference.txt" "$work/digests.txt"; then
    echo "FAIL: the C program renders differently:" >&2
    diff "$work/reference.txt" "$work/digests.txt" | head -20 >&2 || true
    exit 1
fi
echo "linked with $cc alone, without -lm; $(wc -l <"$work/digests.txt") files render the same"
