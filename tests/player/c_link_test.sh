#!/usr/bin/env bash
# The player archive links into a C program with the C compiler and the
# maths library alone (no C++ runtime), and the program renders as the player
# does in C++:
#
#   c_link_test.sh CC ARCHIVE WORK_DIR REFERENCE_DIGEST PATCH_FILES...
#
# Checks that the archive needs nothing but a few C library functions, has no
# static constructors, then builds RenderDigest.c with `CC ... ARCHIVE -lm` and
# compares its digests with those of REFERENCE_DIGEST.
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

# Everything in the archive, linked as one object: what it still needs from
# outside is what any intro that uses it needs.
"$cc" -nostdlib -r -Wl,--whole-archive "$archive" -Wl,--no-whole-archive -o "$work/player.o"
needed=$(nm -u "$work/player.o" | awk '{ print $2 }' | sort -u | paste -sd ' ')
echo "the player needs: $needed"
allowed=" sin cos sqrt fmod pow memset memcpy memmove _GLOBAL_OFFSET_TABLE_ "
for symbol in $needed; do
    if [[ "$allowed" != *" $symbol "* ]]; then
        echo "FAIL: the player needs $symbol, which a C program does not provide" >&2
        exit 1
    fi
done
if objdump -h "$work/player.o" | grep -Eq '\.(init_array|ctors)'; then
    echo "FAIL: the player has static constructors" >&2
    exit 1
fi

"$cc" -std=c99 -Wall -Wextra -Werror -pedantic -I"$root" "$here/RenderDigest.c" "$archive" -lm \
    -o "$work/render_digest"
"$work/render_digest" "$@" >"$work/digests.txt"
"$reference" "$@" >"$work/reference.txt"
if ! cmp -s "$work/reference.txt" "$work/digests.txt"; then
    echo "FAIL: the C program renders differently:" >&2
    diff "$work/reference.txt" "$work/digests.txt" | head -20 >&2
    exit 1
fi
echo "linked with $cc alone; $(wc -l <"$work/digests.txt") files render the same"
