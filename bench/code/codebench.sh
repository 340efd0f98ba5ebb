#!/usr/bin/env bash
# Times the command-line tools on real code, each run under /usr/bin/time -v (wall seconds, peak
# resident memory), in a Release build, and prints one markdown table:
#   virlo-import of the program's own src/ (reading, the plan made, the board laid out, written),
#   virlo-import of the Python standard library (/usr/lib/python3.11),
#   virlo-export --compare of src/ with the plan imported from it, as an HTML report.
# Usage: bench/code/codebench.sh [BUILD]   (BUILD: a Release build folder, default build-bench;
#        configured and built here when it lacks the tools)
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
build=${1:-build-bench}
python_library=/usr/lib/python3.11

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What the build says is shown only when it fails.
if ! { [ -f "$build/build.ninja" ] ||
           cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release; } \
        >"$work/build" 2>&1 ||
    ! cmake --build "$build" -j 4 --target virlo-import virlo-export >>"$work/build" 2>&1; then
    cat "$work/build" >&2
    exit 1
fi
export QT_QPA_PLATFORM=offscreen

# Runs the command under /usr/bin/time -v; leaves its standard error in $work/err and sets
# seconds and megabytes. A run that fails stops the bench with what it said.
timed() {
    if ! /usr/bin/time -v -o "$work/time" "$@" 2>"$work/err" >/dev/null; then
        echo "codebench: failed: $*" >&2
        cat "$work/err" "$work/time" >&2
        exit 1
    fi
    seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {
        n = split($2, part, ":"); s = 0
        for (i = 1; i <= n; ++i) s = s * 60 + part[i]
        printf "%.2f", s }' "$work/time")
    megabytes=$(awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$work/time")
}

# The number on the report's line that begins with the label ("Metoder: 1234").
counted() {
    awk -F': ' -v label="$1" '$1 == label { print $2 }' "$work/err"
}

echo "| run | files | lines | methods | links | wall s | peak RSS MB |"
echo "|---|---:|---:|---:|---:|---:|---:|"

timed "$build/src/virlo-import" "$source_dir/src" -o "$work/src.vlp"
echo "| virlo-import src/ (read, plan, layout, write) | $(counted "Filer lest") |" \
     "$(counted "Linjer lest") | $(counted "Metoder") | $(counted "Bruk (lenker)") |" \
     "$seconds | $megabytes |"

if [ -d "$python_library" ]; then
    timed "$build/src/virlo-import" "$python_library" -o "$work/python.vlp"
    echo "| virlo-import $python_library | $(counted "Filer lest") |" \
         "$(counted "Linjer lest") | $(counted "Metoder") | $(counted "Bruk (lenker)") |" \
         "$seconds | $megabytes |"
fi

timed "$build/src/virlo-export" --compare "$source_dir/src" -o "$work/report.html" "$work/src.vlp"
echo "| virlo-export --compare src/ -o report.html | | | | | $seconds | $megabytes |"
