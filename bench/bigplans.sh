#!/usr/bin/env bash
# Big plans on this machine and on two of its cores, beside Graphviz drawing the same boards:
# for each plan, the whole program from its start to an idle window (bench/windowopen.sh, three
# runs on every core and three pinned to two cores with its X server), its peak memory, and
# `neato -n2 -Tsvg` on the graph plan_dot makes of the board (runs alternate with the program's,
# so both see the same machine); for the biggest plan also the zoom steps of plan_bench --zoom.
# Prints one markdown table. Run by scripts/bench bigplans, which builds what it needs.
# Usage: bench/bigplans.sh BUILD_DIR [METHODS...]   (default 1000 32000 200000)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(1000 32000 200000)
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The smallest and largest of the figures given, as "a–b".
range() { printf '%s\n' "$@" | sort -n | sed -n '1p;$p' | paste -sd' ' | awk '{print ($1 == $2) ? $1 : $1 "–" $2}'; }

echo "| plan | this machine | pinned to 2 cores | peak MB | Graphviz SVG | ratio | ratio, 2 cores |"
echo "|---|---|---|---|---|---|---|"
for n in "${sizes[@]}"; do
    plan=/tmp/virlo-plan-$n.vlp
    [ -f "$plan" ] || "$build/bench/plan_bench" --write "$n" "$plan" 2>/dev/null
    "$build/bench/plan_dot" --settings-of "$build/src/virlo-export" "$plan" "$work/board.dot" \
        >/dev/null 2>&1
    # Read from the page cache every time: a run that waits on the disk looks idle to windowopen.
    cat "$plan" >/dev/null
    all=() two=() peaks=() graphviz=()
    for k in 1 2 3; do
        read -r t p < <(WINDOWOPEN_PEAK=1 bench/windowopen.sh "$build/src/virlo" "$plan")
        all+=("$t")
        peaks+=("$p")
        read -r t p < <(WINDOWOPEN_PEAK=1 taskset -c 0,1 bench/windowopen.sh "$build/src/virlo" "$plan")
        two+=("$t")
        # Graphviz's 200k picture takes most of a minute: timed once.
        if [ "$k" -eq 1 ] || [ "$n" -lt 100000 ]; then
            start=$(date +%s.%N)
            neato -n2 -Tsvg -o "$work/board.svg" "$work/board.dot" 2>/dev/null
            graphviz+=("$(python3 -c "import time; print(f'{time.time() - $start:.2f}')")")
        fi
    done
    best() { printf '%s\n' "$@" | sort -n | head -1; }
    worst() { printf '%s\n' "$@" | sort -n | tail -1; }
    gv=$(printf '%s\n' "${graphviz[@]}" | sort -n | sed -n "$(((${#graphviz[@]} + 1) / 2))p")
    ratio=$(python3 -c "print(f'{$(worst "${all[@]}") / $gv:.3f}')")
    ratio2=$(python3 -c "print(f'{$(worst "${two[@]}") / $gv:.3f}')")
    echo "| $n | $(range "${all[@]}") s | $(range "${two[@]}") s | $(range "${peaks[@]}") | $(range "${graphviz[@]}") s | $ratio | $ratio2 |"
done
echo
echo "Ratios: the slowest run of the program over the median of Graphviz's."
biggest=${sizes[${#sizes[@]} - 1]}
echo
echo "Zoom steps of the $biggest plan (plan_bench --zoom, in process):"
"$build/bench/plan_bench" --zoom "/tmp/virlo-plan-$biggest.vlp" 2>/dev/null | paste -sd';'
