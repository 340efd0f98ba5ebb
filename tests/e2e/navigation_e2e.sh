#!/usr/bin/env bash
# Finding the way on the board in the real program on a virtual X display, driven from outside
# as a user would: a method far off-screen found with Ctrl+F, the board moved by a click in the
# overview, a method renamed with the arrow keys and F2 alone, and the plan opened again from
# "Nylig brukte" after the program was started afresh. Where the board stands is read from the
# caption, which names the board point under the pointer. Exits 77 (skipped) only when the X
# tools are not installed.
#
#   navigation_e2e.sh PATH/TO/virlo PLAN.vlp
#
# With VIRLO_E2E_SHOTS set to a folder, a screenshot of each stage is left there.
set -euo pipefail

virlo=$(realpath "$1")
plan_source=$(realpath "$2")

source "$(dirname "$0")/xsession.sh"

key() {
    xdotool key "$@"
    sleep 0.4
}

# The board point under the middle of the main window, as the caption gives it: "X Y".
board_point_at_middle() {
    local width height
    eval "$(xdotool getwindowgeometry --shell "$main")"
    width=$WIDTH
    height=$HEIGHT
    # Two moves, so the caption is written for the last one whatever the pointer did before.
    xdotool mousemove --window "$main" $((width / 2 + 1)) $((height / 2))
    sleep 0.2
    xdotool mousemove --window "$main" $((width / 2)) $((height / 2))
    sleep 0.4
    xdotool getwindowname "$main" | sed -n 's/.*(X: *\(-\?[0-9]*\) *Y: *\(-\?[0-9]*\))$/\1 \2/p'
}

# Whether the board point "X Y" lies within $3 units of ($1, $2).
near() {
    local x=$1 y=$2 slack=$3 point
    point=$(board_point_at_middle)
    [ -n "$point" ] || fail "no board point in the caption '$(xdotool getwindowname "$main")'"
    set -- $point
    echo "board point at the middle: $1 $2"
    [ $(( ($1 - x) * ($1 - x) <= slack * slack )) -eq 1 ] &&
        [ $(( ($2 - y) * ($2 - y) <= slack * slack )) -eq 1 ]
}

plan="$work/navigation.vlp"
cp "$plan_source" "$plan"
# Read, the plan is compressed: lagreFil, drawn green, stands at (2990, 1990), about 3,000 units
# from the corner the window shows.
start_program "$plan"
shot 1-opened
near 64 64 80 || fail "the board does not start at its corner"

# Ctrl+F, the name typed in capitals, Enter: the board shows lagreFil in its middle.
key ctrl+f
xdotool type --delay 40 "LAGREFIL"
key Return
shot 2-found
near 3005 1997 30 || fail "Ctrl+F did not bring lagreFil to the middle of the board"
key Escape

# Back to the corner, and a click on empty board, so that lagreFil is no longer marked; then the
# overview, where the one green cell is lagreFil: a click on it brings the board there again.
key ctrl+r
near 64 64 80 || fail "Ctrl+R did not put the board back in its corner"
xdotool mousemove --window "$main" 150 500 click 1
sleep 0.3
key ctrl+shift+o
sleep 0.5
shot 3-overview
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window "$main" "$work/window.png"
convert "$work/window.png" -crop "$((WIDTH / 3))x${HEIGHT}+$((WIDTH * 2 / 3))+0" +repage \
    txt:"$work/window.txt"
green=$(sed -n '/#00FF00/{s/^\([0-9]*\),\([0-9]*\):.*/\1 \2/p;q}' "$work/window.txt")
[ -n "$green" ] || fail "no green cell in the overview"
set -- $green
xdotool mousemove --window "$main" $(($1 + WIDTH * 2 / 3)) "$2" click 1
sleep 0.5
shot 4-overview-clicked
near 3005 1997 80 || fail "a click in the overview did not move the board there"
key ctrl+shift+o

# Keys alone: Tab from lagreFil wraps round to the first cell in reading order, start; the
# right arrow goes to hjelper beside it; F2 opens it for editing, and the new name is saved.
key Tab
key Right
key F2
editor=$(window '^Redigere metode$')
xdotool windowactivate --sync "$editor" 2>/dev/null || true
key ctrl+a
xdotool type --delay 30 "skriver"
key Return
gone '^Redigere metode$'
shot 5-renamed
key ctrl+s
for _ in $(seq 50); do grep -q '<methodName>skriver</methodName>' "$plan" && break; sleep 0.1; done
grep -q '<methodName>skriver</methodName>' "$plan" || fail "the renamed method was not saved"
grep -q '<methodName>hjelper</methodName>' "$plan" && fail "hjelper was not the method renamed"
quit_from_menu

# Started afresh, with no plan: "Nylig brukte" in the file menu holds the plan first.
start_program
key alt+f
key y
shot 6-recent
key 1
sleep 0.5
board_point_at_middle >/dev/null
caption=$(xdotool getwindowname "$main")
echo "caption: $caption"
case "$caption" in
    *"Navigasjon (navigation.vlp)"*) ;;
    *) fail "the plan was not opened from Nylig brukte" ;;
esac
quit_from_menu
echo "navigation e2e: passed"
