#!/usr/bin/env bash
# "Lagre som bilde" in the real program on a virtual X display, driven from outside as a user
# would: a small plan opened, the dialog opened from the file menu, its list of file types
# opened and PNG picked in it, a name typed without an ending, and the picture saved; then the
# file is looked at: a PNG of the cells, with the green one in it. Then a picture too big to be
# quick, over a file that was there, cancelled with Escape in its progress window: the old file
# stays. Exits 77 (skipped) only when the X tools are not installed.
#
#   picture_e2e.sh PATH/TO/virlo PLAN.vlp
#
# With VIRLO_E2E_SHOTS set to a folder, a screenshot of each stage is left there, the dialog
# with its list of types open among them.
set -euo pipefail

virlo=$(realpath "$1")
plan_source=$(realpath "$2")

source "$(dirname "$0")/xsession.sh"

command -v identify >/dev/null || { echo "skipped: identify is not installed"; exit 77; }

key() {
    xdotool key "$@"
    sleep 0.4
}

# The plan with its far, green cell moved to ($1, $2), written to $3.
far_cell_at() {
    sed -e "s|<positionX> 3000</positionX>|<positionX> $1</positionX>|" \
        -e "s|<positionY> 2000</positionY>|<positionY> $2</positionY>|" "$plan_source" >"$3"
}

# Fil, Eksportering, Lagre som bilde, and the name $1 typed; sets dialog.
open_picture_dialog() {
    key alt+f
    key e
    key b
    dialog=$(window '^Lagre som$')
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    sleep 0.3
    xdotool type --delay 20 "$1"
}

# The plan with its far, green cell brought near the others, so the picture stays small.
far_cell_at 320 90 "$work/bilde.vlp"
start_program "$work/bilde.vlp"
shot 1-opened

open_picture_dialog "$work/brett"
# A click on the list of types, at the foot of the dialog beside "Filer av typen:", opens it.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" 200 $((HEIGHT - 26)) click 1
sleep 0.6
shot 2-file-types
key Down
key Return
shot 3-png-chosen
key Return
for _ in $(seq 100); do [ -s "$work/brett.png" ] && break; sleep 0.1; done
[ -s "$work/brett.png" ] || fail "no picture brett.png was saved: $(ls "$work")"
gone '^Lagre som$'
shot 4-saved
if [ -n "${VIRLO_E2E_SHOTS:-}" ]; then cp "$work/brett.png" "$VIRLO_E2E_SHOTS/5-brett.png"; fi

[ "$(head -c 8 "$work/brett.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "brett.png is not a PNG"
size=$(identify -format '%w %h' "$work/brett.png")
echo "brett.png: $size pixels"
set -- $size
[ "$1" -gt 100 ] && [ "$2" -gt 20 ] || fail "the picture is too small for the cells: $size"
colours=$(convert "$work/brett.png" -format %c histogram:info:-)
grep -qi '#00FF00' <<<"$colours" || fail "the green cell is not in the picture"
ls "$work" | grep -v '^brett\.png$' | grep -q '^brett' && fail "a stray file was left beside it"
quit_from_menu

# The far cell taken farther still, so that its picture runs long enough to show its progress:
# Escape there cancels it, the file that was there stays, and nothing is left beside it.
far_cell_at 20000 12000 "$work/langt.vlp"
echo gammel >"$work/langt.png"
start_program "$work/langt.vlp"
open_picture_dialog "$work/langt.png"
key Return
# Qt's question whether to replace the file: Ja.
key alt+j
# The progress window has the main window's caption, "Virlo": it is the other one.
other_virlo_window() {
    xdotool search --onlyvisible --name '^Virlo$' 2>/dev/null | grep -vx "$main" | head -n 1
}
progress=
for _ in $(seq 200); do
    progress=$(other_virlo_window || true)
    [ -n "$progress" ] && break
    sleep 0.1
done
[ -n "$progress" ] || fail "no progress window"
shot 6-progress
xdotool windowactivate --sync "$progress" 2>/dev/null || true
key Escape
for _ in $(seq 100); do [ -z "$(other_virlo_window || true)" ] && break; sleep 0.1; done
[ -z "$(other_virlo_window || true)" ] || fail "the progress window stayed open after Escape"
for _ in $(seq 50); do ls -A "$work" | grep -q '^\.virlo-' || break; sleep 0.1; done
left=$(ls -A "$work" | grep '^\.virlo-' || true)
[ -z "$left" ] || fail "the cancelled picture left $left"
[ "$(cat "$work/langt.png")" = gammel ] || fail "the cancelled picture replaced langt.png"
quit_from_menu
echo "picture e2e: passed"
