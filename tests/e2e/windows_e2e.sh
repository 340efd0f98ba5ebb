#!/usr/bin/env bash
# The secondary windows against a real window manager (Openbox on a virtual X display): each is
# the main window's own, a click on the disabled main window leaves it in front with the
# keyboard, the method information window opens again where it was left, and the main window's
# close box does nothing while the method editor is open; the typed name is kept. Exits 77
# (skipped) only when the X tools are not installed.
#
#   windows_e2e.sh PATH/TO/virlo
set -euo pipefail

virlo=$(realpath "$1")

for tool in xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
source "$(dirname "$0")/xsession.sh"

# Waits at most 5 seconds for the command to succeed.
eventually() {
    for _ in $(seq 50); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# True when window $1 is stacked above window $2.
above() {
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g')
    local i=0 first=-1 second=-1
    for id in $order; do
        [ $((id)) -eq "$1" ] && first=$i
        [ $((id)) -eq "$2" ] && second=$i
        i=$((i + 1))
    done
    [ "$first" -gt "$second" ] && [ "$second" -ge 0 ]
}
transient_for() {
    xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*# //p'
}
# Clicks the board, which the secondary window $1 does not cover, and checks that it stays in
# front with the keyboard.
click_main_keeps() {
    local secondary=$1 what=$2
    [ $(($(transient_for "$secondary"))) -eq "$main" ] || fail "$what is not the main window's own"
    xdotool mousemove --window "$main" 20 500 click 1
    eventually active_is "$secondary" || fail "$what lost the keyboard to the main window"
    above "$secondary" "$main" || fail "$what went behind the main window"
}
# The main window's close box, at the right end of its title bar.
click_close_box() {
    local x y w
    x=$(xwininfo -id "$main" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$main" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(xwininfo -id "$main" | sed -n 's/.*Width: *//p')
    xdotool mousemove $((x + w - 11)) $((y - 10)) click 1
}
running() { kill -0 "$virlo_pid" 2>/dev/null; }

start_program

# About: F1, a click on the main window, Enter closes it.
xdotool key F1
about=$(window '^Om\.\.\.$')
click_main_keeps "$about" "About"
xdotool key Return
gone '^Om\.\.\.$'

# The method information window: moved, closed with OK, opened again where it was.
eventually active_is "$main" || fail "the main window did not get the keyboard back"
xdotool key ctrl+z
info=$(window '^Metodeinfo/prosjektinfo$')
click_main_keeps "$info" "the method information window"
xdotool windowmove --sync "$info" 58 150
sleep 0.3
place=$(xdotool getwindowgeometry "$info" | grep Position)
xdotool key Return
gone '^Metodeinfo/prosjektinfo$'
eventually active_is "$main" || fail "the main window did not get the keyboard back"
xdotool key ctrl+z
info=$(window '^Metodeinfo/prosjektinfo$')
sleep 0.3
[ "$(xdotool getwindowgeometry "$info" | grep Position)" = "$place" ] ||
    fail "the method information window came back elsewhere than $place"
xdotool key Return
gone '^Metodeinfo/prosjektinfo$'

# The method editor: typing goes on after a click on the main window, and the main window's
# close box neither ends the program nor asks about saving over the editor.
xdotool mousemove --window "$main" 300 300
sleep 0.2
xdotool click --repeat 2 --delay 60 1
editor=$(window '^Legg til ny metode$')
eventually active_is "$editor" || fail "the editor did not get the keyboard"
xdotool type --delay 30 "Be"
click_main_keeps "$editor" "the method editor"
xdotool type --delay 30 "ta"
click_close_box
sleep 0.5
running || fail "the close box ended the program under the method editor"
[ "$(xdotool search --onlyvisible --pid "$virlo_pid" | wc -l)" -eq 2 ] ||
    fail "another window opened over the method editor"
eventually active_is "$editor" || fail "the editor lost the keyboard"
xdotool key Return
gone '^Legg til ny metode$'

# The typed name was kept whole: saved, it is in the file.
eventually active_is "$main" || fail "the main window did not get the keyboard back"
save_as "$work/plan.vlp"
grep -q '<methodName>Beta</methodName>' "$work/plan.vlp" || fail "the typed name was not kept"

# With the editor gone and the plan saved, the same close box ends the program.
click_close_box
eventually bash -c "! kill -0 $virlo_pid 2>/dev/null" || fail "the close box did not end the program"
echo "ok"
