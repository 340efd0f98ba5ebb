#!/usr/bin/env bash
# Times the program from its start to an idle window showing a plan, under Xvfb with openbox:
# the window is found with xdotool, and the program is idle once its CPU time stops growing
# (50 ms steps). Prints the seconds from the start to the last growth, and with
# WINDOWOPEN_PEAK=1 also the program's peak resident memory in MB by then.
# Usage: bench/windowopen.sh PROGRAM PLAN
set -euo pipefail
if [ -z "${VIRLO_BENCH_DISPLAY:-}" ]; then
    VIRLO_BENCH_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1400x1000x24" "$0" "$@"
fi
program=$1
plan=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
openbox >/dev/null 2>&1 &
sleep 0.5

cpu() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo gone; }
now() { date +%s.%N; }

start=$(now)
HOME=$home XDG_CONFIG_HOME=$home XDG_RUNTIME_DIR=$home QT_QPA_PLATFORM=xcb \
    "$program" "$plan" >/dev/null 2>&1 &
pid=$!
# Looked for every 20 ms (xdotool's own --sync waits half a second between looks).
for ((tries = 0; ; ++tries)); do
    xdotool search --pid "$pid" --name "Virlo" >/dev/null 2>&1 && break
    if [ "$tries" -gt 3000 ]; then
        kill "$pid" 2>/dev/null || true
        echo "windowopen: no window appeared" >&2
        exit 1
    fi
    sleep 0.02
done
last=$(cpu "$pid")
grown=$(now)
quiet=0
while [ "$quiet" -lt 4 ]; do
    sleep 0.05
    c=$(cpu "$pid")
    if [ "$c" != "$last" ]; then
        last=$c
        grown=$(now)
        quiet=0
    else
        quiet=$((quiet + 1))
    fi
done
peak=$(awk '/^VmHWM:/ {printf "%.0f", $2 / 1024}' "/proc/$pid/status" 2>/dev/null || echo 0)
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ "${WINDOWOPEN_PEAK:-0}" = 1 ]; then
    python3 -c "print(f'{$grown - $start:.2f} $peak')"
else
    python3 -c "print(f'{$grown - $start:.2f}')"
fi
