#!/usr/bin/env bash
# What a player archive needs from outside, and a failure when that is more
# than the few C library functions any C program has: memset, memcpy and
# memmove (which compilers emit for copies and clears). Nothing from the
# maths library, the C++ runtime or the compiler's runtime.
#
#   player_symbols.sh CC ARCHIVE WORK_DIR [LINK_FLAGS...]
#
# Prints "the player needs: ..." and exits 1 on anything else.
set -euo pipefail

cc=$1
archive=$2
work=$3
shift 3
mkdir -p "$work"

# Everything in the archive linked as one object: what it still needs from
# outside is what any program that uses it needs.
"$cc" "$@" -nostdlib -r -Wl,--whole-archive "$archive" -Wl,--no-whole-archive \
    -o "$work/player-whole.o"
needed=$(nm -u "$work/player-whole.o" | awk '{ print $2 }' | sort -u | paste -sd ' ')
echo "the player needs: ${needed:-nothing}"
allowed=" memset memcpy memmove _GLOBAL_OFFSET_TABLE_ "
status=0
for symbol in $needed; do
    if [[ "$allowed" != *" $symbol "* ]]; then
        echo "FAIL: the player needs $symbol, which a C program without -lm does not provide" >&2
        status=1
    fi
done
exit $status
