#!/usr/bin/env bash
# Drives the real program on a virtual X display from outside, as a user would: two methods
# made by double-click and typing, linked with Shift+click, one coloured, saved with Ctrl+S
# through the file dialog, the program quit from its menu; then the saved file is compared with
# the records expected. Exits 77 (skipped) only when the X tools are not installed.
#
#   board_e2e.sh PATH/TO/virlo EXPECTED.vlp
set -euo pipefail

virlo=$(realpath "$1")
expected=$(realpath "$2")

source "$(dirname "$0")/xsession.sh"

# The program in a folder of its own, with a configuration folder of its own where it writes a
# fresh virlo.cfg.
cp "$virlo" "$work/virlo"
cd "$work"
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config"
./virlo >"$work/virlo.log" 2>&1 &
virlo_pid=$!
pids+=($virlo_pid)

main=$(window '^Virlo')
xdotool windowactivate --sync "$main" 2>/dev/null || true
sleep 0.3

# A new method where the pointer is; the editor opens with the focus in the name field.
new_method() {
    local x=$1 y=$2 name=$3
    xdotool mousemove --window "$main" "$x" "$y"
    sleep 0.2
    xdotool click --repeat 2 --delay 60 1
    local editor
    editor=$(window '^Legg til ny metode$')
    xdotool windowactivate --sync "$editor" 2>/dev/null || true
    xdotool type --delay 30 "$name"
    xdotool key Return
    gone '^Legg til ny metode$'
    sleep 0.3
}
new_method 150 200 Alfa
new_method 600 200 Beta

# Select Alfa, then Shift+click Beta: Alfa uses Beta. Then Alfa is coloured green (4).
xdotool mousemove --window "$main" 170 215 click 1
sleep 0.2
xdotool mousemove --window "$main" 620 215 keydown shift click 1 keyup shift
sleep 0.2
xdotool mousemove --window "$main" 170 215 click 1
sleep 0.2
xdotool key 4
sleep 0.2

save_as "$work/plan.vlp"

# Quit from the menu.
quit_from_menu

# Positions depend on the screen's resolution; everything else is exact.
sed -E 's|<position([XY])>[^<]*</position[XY]>|<position\1>#</position\1>|g' "$work/plan.vlp" \
    >"$work/saved.vlp"
if ! cmp -s "$work/saved.vlp" "$expected"; then
    diff <(cat -A "$expected") <(cat -A "$work/saved.vlp") >&2 || true
    fail "the saved plan differs from the expected one"
fi
echo "ok"
