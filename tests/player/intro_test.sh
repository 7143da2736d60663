#!/usr/bin/env bash
# The intro example writes, byte for byte, the WAV files that
# `kilosynth-cli render` writes for the same patches:
#
#   intro_test.sh INTRO CLI WORK_DIR EXAMPLES_DIR
set -euo pipefail

intro=$1
cli=$2
work=$3
examples=$4
rm -rf "$work"
mkdir -p "$work/intro" "$work/cli"

"$intro" "$work/intro"
"$cli" render "$examples/kick.trq" "$examples/arpeggio.trq" -o "$work/cli/"
for name in kick arpeggio; do
    if ! cmp "$work/cli/$name.wav" "$work/intro/$name.wav"; then
        echo "FAIL: the intro's $name.wav differs from kilosynth-cli render's" >&2
        exit 1
    fi
done
echo "the intro writes what kilosynth-cli render writes: $(ls "$work/intro" | paste -sd ' ')"
