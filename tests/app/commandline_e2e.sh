#!/usr/bin/env bash
# The program started as a file manager starts it, with a plan named on its command line: a
# name relative to the working folder and in Latin-1 bytes, not UTF-8. The plan is read, its
# name shows in the caption, and Ctrl+S writes it back in place (the file replaced stays as
# NAME~) without asking for a name. Exits 77 (skipped) only when the X tools are not installed.
#
#   commandline_e2e.sh PATH/TO/virlo PLAN.vlp
set -euo pipefail

virlo=$(realpath "$1")
plan=$(realpath "$2")

source "$(dirname "$0")/../e2e/xsession.sh"

name=$(printf 'l\370nn.vlp') # "lønn.vlp" in Latin-1
cp "$plan" "$work/$name"
cd "$work"
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
"$virlo" "$name" >"$work/virlo.log" 2>&1 &
virlo_pid=$!
pids+=($virlo_pid)

main=$(window '^Virlo')
xdotool windowactivate --sync "$main" 2>/dev/null || true
sleep 0.3
# The caption names the project and its file once the pointer moves over the board.
xdotool mousemove 700 500
sleep 0.2
xdotool mousemove_relative 10 10
sleep 0.3
caption=$(xdotool getwindowname "$main")
case "$caption" in
"Virlo: Demo (l"*"nn.vlp) (X:"*) ;;
*) fail "caption '$caption' does not name the plan" ;;
esac

xdotool key ctrl+s
for _ in $(seq 100); do [ -e "$work/$name~" ] && break; sleep 0.1; done
[ -e "$work/$name~" ] || fail "Ctrl+S did not write the plan in place"
xdotool search --onlyvisible --name '^Lagre som$' >/dev/null 2>&1 && fail "Ctrl+S asked for a name"
cmp -s "$plan" "$work/$name~" || fail "the file kept as NAME~ is not the plan as it was"
grep -q '<projectName>Demo</projectName>' "$work/$name" || fail "the plan written back lost its name"

quit_from_menu
echo "ok"
