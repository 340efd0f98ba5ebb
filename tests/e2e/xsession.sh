# What the scripts that drive the real program on a virtual X display share; they source it
# after reading their arguments. It runs the calling script again under xvfb-run (exit 77,
# skipped, when the X tools are not installed), makes a fresh folder $work that goes at the end
# with every process listed in pids, starts openbox as the window manager and waits for it, and gives the
# helpers fail, window, gone, start_program, new_method, save_as, quit_from_menu (which read
# $virlo, $main and $virlo_pid) and shot (a screenshot into $VIRLO_E2E_SHOTS, when it is set).

if [ -z "${VIRLO_E2E_DISPLAY:-}" ]; then
    for tool in xvfb-run Xvfb xdotool xprop openbox; do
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

# The screen as it is, named $1, in the folder $VIRLO_E2E_SHOTS when that is set.
shot() {
    if [ -n "${VIRLO_E2E_SHOTS:-}" ]; then
        import -window root "$VIRLO_E2E_SHOTS/$1.png"
    fi
}

# The program $virlo in the folder $work, with settings, recovery copies and recent plans of its
# own there, given the arguments of this call; sets virlo_pid, and main to its main window,
# activated.
start_program() {
    cp "$virlo" "$work/virlo"
    cd "$work"
    export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
    ./virlo "$@" >"$work/virlo.log" 2>&1 &
    virlo_pid=$!
    pids+=($virlo_pid)
    main=$(window '^Virlo')
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    sleep 0.3
}

# A new method named $3 made at ($1, $2) in the main window by a double-click; the editor opens
# with the focus in the name field.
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

# Ctrl+S on a plan without a name: the path $1 typed into "Lagre som", waited for on disk.
save_as() {
    xdotool key ctrl+s
    local dialog
    dialog=$(window '^Lagre som$')
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    sleep 0.3
    xdotool type --delay 20 "$1"
    xdotool key Return
    for _ in $(seq 100); do [ -s "$1" ] && break; sleep 0.1; done
    [ -s "$1" ] || fail "the plan was not saved"
    gone '^Lagre som$'
}
# Alt+F opens "Fil", A chooses "Avslutt programmet"; the program must end.
quit_from_menu() {
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool key alt+f
    sleep 0.3
    xdotool key a
    for _ in $(seq 100); do kill -0 "$virlo_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$virlo_pid" 2>/dev/null; then fail "the program did not end"; fi
}

# Openbox, waited for until it says what it supports, which it does once it is ready for
# windows. On a loaded machine it has been seen never to get there: it is started again.
start_window_manager() {
    for attempt in 1 2 3; do
        openbox >"$work/openbox.log" 2>&1 &
        local wm=$!
        pids+=($wm)
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && return 0
            sleep 0.1
        done
        echo "the window manager was not ready after 10 s (try $attempt): $(cat "$work/openbox.log")"
        kill "$wm" 2>/dev/null || true
    done
    fail "no window manager"
}
start_window_manager
