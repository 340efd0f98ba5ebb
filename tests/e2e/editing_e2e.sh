#!/usr/bin/env bash
# Editing several methods in the real program on a virtual X display, driven from outside as a
# user would: three methods made in a row, two of them caught with a rubber band and dragged,
# the third deleted; three undos and one redo; a link, select all, copy and paste at the
# pointer; saved with Ctrl+S through the file dialog and the program quit from its menu. The
# saved file is compared with the records expected, and the methods' places with each other.
# Exits 77 (skipped) only when the X tools are not installed.
#
#   editing_e2e.sh PATH/TO/virlo EXPECTED.vlp
#
# With VIRLO_E2E_SHOTS set to a folder, a screenshot of each stage and the saved plan are left
# there.
set -euo pipefail

virlo=$(realpath "$1")
expected=$(realpath "$2")

source "$(dirname "$0")/xsession.sh"

# The program in a folder of its own.
start_program

# A left drag from ($1, $2) to ($3, $4) in a few steps, as a hand moves.
drag() {
    xdotool mousemove --window "$main" "$1" "$2"
    sleep 0.1
    xdotool mousedown 1
    for k in 1 2 3 4; do
        xdotool mousemove --window "$main" $(($1 + ($3 - $1) * k / 4)) $(($2 + ($4 - $2) * k / 4))
        sleep 0.1
    done
    xdotool mouseup 1
    sleep 0.3
}
click_at() {
    xdotool mousemove --window "$main" "$1" "$2" click 1
    sleep 0.2
}
key() {
    xdotool key "$1"
    sleep 0.3
}

# One row: all three at one height.
new_method 150 200 Alfa
new_method 400 200 Beta
new_method 650 200 Gamma
shot 1-made

# The band from empty board around Alfa and Beta, short of Gamma; then the two dragged down
# by Alfa.
drag 120 170 560 260
shot 2-banded
drag 170 215 170 415
shot 3-dragged

# Gamma alone, deleted: Enter answers the question with its first button, Ja.
click_at 670 215
xdotool key Delete
question=$(window '^Bekreft sletting$')
xdotool windowactivate --sync "$question" 2>/dev/null || true
shot 4-question
key Return
gone '^Bekreft sletting$'
shot 5-deleted

# Undone: the delete, the drag, Gamma's making; then Gamma made again.
key alt+BackSpace
key alt+BackSpace
key alt+BackSpace
shot 6-undone
key ctrl+y
shot 7-redone

# Alfa uses Beta; everything selected, copied and pasted below the row.
click_at 170 215
xdotool mousemove --window "$main" 420 215 keydown shift click 1 keyup shift
sleep 0.2
key ctrl+a
key ctrl+shift+c
xdotool mousemove --window "$main" 150 500
sleep 0.2
key ctrl+v
shot 8-pasted

save_as "$work/plan.vlp"
quit_from_menu
if [ -n "${VIRLO_E2E_SHOTS:-}" ]; then cp "$work/plan.vlp" "$VIRLO_E2E_SHOTS/"; fi

# Positions depend on the screen's resolution; everything else is exact.
sed -E 's|<position([XY])>[^<]*</position[XY]>|<position\1>#</position\1>|g' "$work/plan.vlp" \
    >"$work/saved.vlp"
if ! cmp -s "$work/saved.vlp" "$expected"; then
    diff <(cat -A "$expected") <(cat -A "$work/saved.vlp") >&2 || true
    fail "the saved plan differs from the expected one"
fi

# The places, in the methods' order. The drag is undone, so the row is one height again; the
# copies lie below it as one row, each as far from its original as the others.
mapfile -t xs < <(sed -n 's|.*<positionX>\([^<]*\)</positionX>.*|\1|p' "$work/plan.vlp")
mapfile -t ys < <(sed -n 's|.*<positionY>\([^<]*\)</positionY>.*|\1|p' "$work/plan.vlp")
[ "${#ys[@]}" -eq 6 ] || fail "expected six places, found ${#ys[@]}"
same() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a == b) }'; }
for k in 1 2; do
    same "${ys[$k]}" "${ys[0]}" || fail "the row is not one height again: ${ys[*]}"
done
awk -v a="${ys[3]}" -v b="${ys[0]}" 'BEGIN { exit !(a > b) }' ||
    fail "the copies are not below the row: ${ys[*]}"
for k in 1 2; do
    same "$(awk -v a="${xs[$((k + 3))]}" -v b="${xs[$k]}" 'BEGIN { print a - b }')" \
        "$(awk -v a="${xs[3]}" -v b="${xs[0]}" 'BEGIN { print a - b }')" &&
        same "${ys[$((k + 3))]}" "${ys[3]}" ||
        fail "the copies do not keep the row's places: X ${xs[*]}, Y ${ys[*]}"
done
echo "ok"
