#!/usr/bin/env bash
# End to end under a virtual X server: a method made on the board survives the program being
# killed. Make it, wait for the recovery copy, kill the program, start it again, answer Ja and
# find the method where it was. Exits 77 (skipped) when the X tools are not installed.
set -euo pipefail
program=$1
shots=${VIRLO_E2E_SHOTS:-}

for tool in xauth import convert identify; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
source "$(dirname "$0")/../e2e/xsession.sh"

# What the program said, when the run fails.
cleanup_saying_why() {
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "failed; what the program said:"
        cat "$work"/*.log 2>/dev/null || true
        xdotool search --name . getwindowname %@ 2>/dev/null | sort | uniq -c || true
    fi
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup_saying_why EXIT
export QT_QPA_PLATFORM=xcb XDG_STATE_HOME="$work/state" VIRLO_RECOVERY_INTERVAL_MS=200
recovery="$XDG_STATE_HOME/virlo/recovery"

# Waits up to thirty seconds for a command to succeed.
waitFor() {
    for _ in $(seq 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "timed out: $*"
    return 1
}
windowNamed() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }
shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

# Double-clicks at a screen point until the named window opens: the first click can come
# before the board takes input.
doubleClickUntil() {
    for _ in $(seq 10); do
        xdotool mousemove "$2" "$3" click --repeat 2 --delay 60 1
        for _ in $(seq 20); do windowNamed "$1" >/dev/null 2>&1 && return 0; sleep 0.1; done
    done
    echo "no window '$1' after double clicks at $2,$3"
    return 1
}

# The board's top-left corner in screen coordinates.
boardOrigin() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y"
}

"$program" 2>"$work/first.log" &
first=$!
pids+=($first)
waitFor windowNamed Virlo
main=$(windowNamed Virlo)
read -r x y < <(boardOrigin "$main")
# A double click on the empty board opens the editor for a new method.
doubleClickUntil "Legg til ny metode" $((x + 300)) $((y + 250))
xdotool windowactivate --sync "$(windowNamed "Legg til ny metode")"
xdotool type --delay 20 "Gjenfunnet"
xdotool key Return
waitFor bash -c "grep -l Gjenfunnet '$recovery'/*.vlp"
shot made
kill -9 "$first"
wait "$first" 2>/dev/null || true

"$program" 2>"$work/second.log" &
second=$!
pids+=($second)
# The question comes before the board is filled: Ja is its default button.
waitFor bash -c "xdotool search --onlyvisible --name '^Virlo\$' | wc -l | grep -qx 2"
shot question
box=$(xdotool search --onlyvisible --name '^Virlo$' | tail -n 1)
xdotool windowactivate --sync "$box" key Return || xdotool key Return
waitFor bash -c "xdotool search --onlyvisible --name '^Virlo\$' | wc -l | grep -qx 1"
sleep 0.3
shot restored

# The cell is where the board's drawing is: the trimmed picture of the board below the menus.
main=$(windowNamed Virlo)
import -window "$main" "$work/board.png"
read -r width height < <(identify -format '%w %h\n' "$work/board.png")
read -r w h left top < <(convert "$work/board.png" -crop "${width}x$((height - 80))+0+40" +repage \
    -trim -format '%w %h %X %Y\n' info: | tr -d '+')
[ "$w" -gt 10 ] && [ "$w" -lt 600 ] || { echo "no cell on the board ($w x $h)"; exit 1; }
read -r x y < <(boardOrigin "$main")
doubleClickUntil "Redigere metode" $((x + left + w / 2)) $((y + 40 + top + h / 2))
shot found
echo "the method came back"
