#!/usr/bin/env bash
# Smoke test of the real program on a real X server: starts kilosynth under
# Xvfb, waits for its main window and checks its size. It types a frequency
# into the field beside its scroll bar, undoes it with Ctrl+Z and redoes it
# with Ctrl+Y, each step shown in the field and the caption's mark, and takes
# a screenshot of the open Edit menu. Then it opens each tab page with a
# mouse click and takes a screenshot of it; on the "Sequencer" page it types
# a few notes first, which must show in the step list at once. Then it
# generates a kick from the Generate menu, zooms the sample view with the
# mouse wheel, shows the spectrum, grows the window and opens the Generate
# and Presets menus, a screenshot of each. Then an edit marks the caption,
# and closing the window asks whether to save it first: Discard closes the
# window. (Should the script stop short of that, the
# window closes itself as its close box does, the hidden --close-after-ms
# option.) The exit status is checked.
#
#   xvfb_smoke.sh PATH/TO/kilosynth OUTPUT_FOLDER
set -euo pipefail

# The tabs' centres, relative to the top left corner of the window's central
# area (below the menu bar): the tab control is at 8, 122 and its tabs read
# "Filters", "Envelopes", "Sequencer".
tab_y=133
tab_x=(35 95 165)
# The step list, the sequencer page's left part, in the same coordinates.
list_crop="150x240+12+163"
# The Frequency field beside its scroll bar (below the menu bar), and a
# point inside it (in the central area).
frequency_crop="68x20+293+84"
frequency_x=327
frequency_y=75
# The central area is 789 x 544 pixels, under a menu bar 19 pixels high.
central_height=544
menu_height=19
# The sample view, in the central area: 585 x 114 pixels at 15, 414.
view_x=15
view_y=414
view_crop="585x114+15+433" # in the window, below the menu bar

if [[ "${1:-}" == "--inside-x" ]]; then
    program=$2
    out_dir=$3
    # Long enough for the clicks, keys and screenshots below; the timer starts
    # when the window is shown.
    "$program" --close-after-ms=40000 &
    pid=$!
    window=""
    for _ in $(seq 1 300); do
        window=$(xdotool search --name '^Kilosynth ' 2>/dev/null | head -n 1 || true)
        [[ -n "$window" ]] && break
        sleep 0.1
    done
    if [[ -z "$window" ]]; then
        echo "smoke: no Kilosynth window appeared" >&2
        kill "$pid" 2>/dev/null || true
        exit 1
    fi
    echo "smoke: window $(xdotool getwindowname "$window")"
    eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
    if [[ "$WIDTH" != "789" ]]; then
        echo "smoke: the window is $WIDTH pixels wide, expected 789" >&2
        exit 1
    fi
    top=$((Y + menu_height)) # below the menu bar
    sleep 1 # let the first paint reach the screen
    xdotool windowfocus --sync "$window"

    shoot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out_dir/$1.png"; }
    caption_marked() { [[ "$(xdotool getwindowname "$window")" == "*Kilosynth "* ]]; }
    open_tab() {
        xdotool mousemove $((X + tab_x[$1])) $((top + tab_y)) click 1
        sleep 0.5
    }

    # A typed frequency: Enter stores it, which marks the caption; Ctrl+Z
    # takes it back to the start-up Patch, Ctrl+Y does it again.
    xdotool mousemove $((X + frequency_x)) $((top + frequency_y)) click --repeat 3 1
    xdotool type --delay 80 '150'
    xdotool key Return
    sleep 0.5
    shoot typed-value
    caption_marked || { echo "smoke: a typed value did not mark the caption" >&2; exit 1; }
    xdotool key ctrl+z
    sleep 0.5
    shoot undone
    ! caption_marked || { echo "smoke: undo left the caption marked" >&2; exit 1; }
    xdotool key ctrl+y
    sleep 0.5
    shoot redone
    caption_marked || { echo "smoke: redo did not mark the caption" >&2; exit 1; }
    xdotool key alt+e
    sleep 0.5
    shoot edit-menu
    xdotool key Escape
    sleep 0.3

    open_tab 0
    shoot filters
    open_tab 1
    shoot envelopes
    open_tab 2
    shoot sequencer-before-typing
    # Typing goes to the step list as soon as the page is shown: C, C#, D, D#,
    # a rest, and the slide flag.
    xdotool type --delay 80 'zsxd o'
    sleep 0.5
    shoot sequencer

    # A kick from the Generate menu (its first item), the sample view zoomed
    # in around its middle, the spectrum, and the window grown.
    xdotool key alt+g
    sleep 0.5
    shoot generate-menu
    xdotool key Return
    sleep 0.5
    shoot generated-kick
    xdotool mousemove $((X + view_x + 150)) $((top + view_y + 57)) click --repeat 4 --delay 100 4
    sleep 0.5
    shoot zoomed
    xdotool key ctrl+k
    sleep 0.5
    shoot spectrum
    xdotool key ctrl+k
    xdotool key alt+t Right
    sleep 0.5
    shoot presets-menu
    xdotool key Escape Escape
    sleep 0.3
    xdotool windowsize --sync "$window" 1000 700
    sleep 0.8
    eval "$(xdotool getwindowgeometry --shell "$window")"
    shoot grown
    if [[ "$WIDTH" != "1000" ]]; then
        echo "smoke: the window did not grow: $WIDTH pixels wide" >&2
        exit 1
    fi

    # Undone back to the start-up Patch, an edit that the file stores
    # ("&Invert", Alt+I) marks the caption, and closing (Alt+F4) then asks
    # Save / Discard / Cancel first; Discard, the button after the focused
    # Save, lets the window close.
    # Seven edits so far; an Undo with nothing left to undo does nothing.
    xdotool key --delay 50 ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z
    sleep 0.5
    ! caption_marked || { echo "smoke: undoing every edit left the caption marked" >&2; exit 1; }
    xdotool key alt+i
    sleep 0.5
    caption_marked || {
        echo "smoke: no unsaved-changes mark in the caption \"$(xdotool getwindowname "$window")\"" >&2
        exit 1
    }
    xdotool key alt+F4
    sleep 0.5
    shoot unsaved-changes
    if ! xdotool search --onlyvisible --name '^Unsaved Changes$' >/dev/null; then
        echo "smoke: closing with an unsaved edit asked nothing" >&2
        exit 1
    fi
    xdotool key Tab space

    status=0
    wait "$pid" || status=$?
    echo "smoke: kilosynth exited with status $status"
    exit "$status"
fi

program=$(realpath "$1")
out_dir=$(mkdir -p "$2" && realpath "$2")
rm -f "$out_dir"/*.png
# Plays into SDL's null device, so the preview path runs without a sound card.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The program's settings go to a scratch folder, never the user's.
config_home=$(mktemp -d)
trap 'rm -rf "$config_home"' EXIT
export XDG_CONFIG_HOME=$config_home
# The window goes to the X server, whatever platform the caller's environment
# names (the other UI tests run with QT_QPA_PLATFORM=offscreen).
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside-x "$program" "$out_dir"

# Each screenshot holds the window, not an empty screen.
for page in typed-value undone redone edit-menu filters envelopes sequencer generate-menu \
    generated-kick zoomed spectrum presets-menu grown unsaved-changes; do
    shot="$out_dir/$page.png"
    [[ -s "$shot" ]] || { echo "smoke: no screenshot $shot" >&2; exit 1; }
    spread=$(identify -format '%[fx:standard_deviation]' "$shot")
    awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' || {
        echo "smoke: the screenshot $shot is blank (deviation $spread)" >&2
        exit 1
    }
    echo "smoke: screenshot $shot"
done

# Each click showed another page.
differ() { [[ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]]; }
differ "$out_dir/filters.png" "$out_dir/envelopes.png" ||
    { echo "smoke: the Envelopes tab did not change the page" >&2; exit 1; }
differ "$out_dir/envelopes.png" "$out_dir/sequencer.png" ||
    { echo "smoke: the Sequencer tab did not change the page" >&2; exit 1; }

crops=$(mktemp -d)
trap 'rm -rf "$crops" "$config_home"' EXIT
crop() { convert "$out_dir/$1.png" -crop "$2" +repage "$crops/$1.png"; echo "$crops/$1.png"; }

# The typed value, undone and redone, in the Frequency field; the Edit menu
# drops down over the window.
undone=$(crop undone "$frequency_crop")
differ "$(crop typed-value "$frequency_crop")" "$undone" ||
    { echo "smoke: undo did not change the Frequency field back" >&2; exit 1; }
differ "$undone" "$(crop redone "$frequency_crop")" ||
    { echo "smoke: redo did not show the typed value again" >&2; exit 1; }
differ "$out_dir/redone.png" "$out_dir/edit-menu.png" ||
    { echo "smoke: the Edit menu did not open" >&2; exit 1; }
echo "smoke: a typed value undone and redone"

# The typed notes are in the step list.
list_before=$crops/list-before.png
list_after=$crops/list-after.png
convert "$out_dir/sequencer-before-typing.png" -crop "$list_crop" +repage "$list_before"
convert "$out_dir/sequencer.png" -crop "$list_crop" +repage "$list_after"
differ "$list_before" "$list_after" ||
    { echo "smoke: the typed notes did not reach the step list" >&2; exit 1; }
echo "smoke: notes typed on the Sequencer page"

# The kick changed the sample view; the wheel zoomed it; the spectrum is
# another picture; the grown window holds a larger one.
view_before=$(crop sequencer "$view_crop")
view_kick=$(crop generated-kick "$view_crop")
differ "$view_before" "$view_kick" ||
    { echo "smoke: generating a kick did not change the sample view" >&2; exit 1; }
view_zoomed=$(crop zoomed "$view_crop")
differ "$view_kick" "$view_zoomed" ||
    { echo "smoke: the mouse wheel did not zoom the sample view" >&2; exit 1; }
differ "$view_zoomed" "$(crop spectrum "$view_crop")" ||
    { echo "smoke: the spectrum looks like the waveform" >&2; exit 1; }
grown_size=$(identify -format '%wx%h' "$out_dir/grown.png")
[[ "$grown_size" == 1000x* ]] ||
    { echo "smoke: the grown window's screenshot is $grown_size" >&2; exit 1; }
echo "smoke: a kick generated, zoomed, its spectrum shown, the window grown"
