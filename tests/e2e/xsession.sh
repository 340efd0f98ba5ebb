# What the scripts that drive the real program on a virtual X display share; they source it
# after reading their arguments. It runs the calling script again under xvfb-run (exit 77,
# skipped, when the X tools are not installed), makes a fresh folder $work that goes at the end
# with every process listed in pids, starts openbox as the window manager, and gives the
# helpers fail, window and gone.

if [ -z "${VIRLO_E2E_DISPLAY:-}" ]; then
    for tool in xvfb-run Xvfb xdotool openbox; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
    done
    VIRLO_E2E_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1400x1000x24" "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# The window whose name is $1, waited for at most 20 seconds; gone waits for it to close.
window() {
    timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1 || fail "no window '$1'"
}

gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "window '$1' stayed open"
}

openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
