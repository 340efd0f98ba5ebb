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

# The program in a folder of its own, where it writes a fresh virlo.cfg.
start_program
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
