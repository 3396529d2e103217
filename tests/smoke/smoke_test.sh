#!/usr/bin/env bash
# Smoke test of the real program on a virtual X display: it opens its window, a digit key
# turns the cube on screen, Ctrl+Q ends it with status 0, a second start only brings the first
# forward and ends at once, two starts at the same moment leave exactly one window, a lock and
# socket left by a killed run do not stop the next start, on an AZERTY layout the top-row key
# that gives '&' turns the cube, and a program folder whose settings file links to /dev/zero and
# whose first macro is a named pipe still gives the window of a clean start.
#
# With --desktop the display is more like a desktop's: a session bus of its own and a window
# manager (openbox) run before the program, which must connect to the bus; under the sanitizers
# whatever Qt's D-Bus side and the window manager's presence make the system libraries keep
# must still leave no report.
#
# Each step waits for the state it checks, however long a loaded machine takes; one limit on
# the whole run (LIMIT seconds, below the test's CTest TIMEOUT) ends a run that hangs, saying
# what it was waiting for.
#
# Usage: smoke_test.sh [--desktop] PATH/TO/tesseron [LIMIT]
#   (SMOKE_KEEP=1 keeps the screenshots and the log)
set -euo pipefail

fail() { echo "smoke: FAIL: $*" >&2; exit 1; }

if [ "${1:-}" != "--inside" ]; then
    desktop=""
    if [ "${1:-}" = "--desktop" ]; then desktop=desktop; shift; fi
    program=${1:?usage: smoke_test.sh [--desktop] PATH/TO/tesseron [LIMIT]}
    limit=${2:-100}
    [ -x "$program" ] || fail "no program at $program"
    tools=(xvfb-run Xvfb xauth xdotool xwd convert cmp timeout setxkbmap)
    [ -n "$desktop" ] && tools+=(dbus-daemon dbus-send openbox xprop)
    for tool in "${tools[@]}"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
    done

    work=$(mktemp -d)
    if [ -n "${SMOKE_KEEP:-}" ]; then
        echo "smoke: keeping $work"
    else
        trap 'rm -rf "$work"' EXIT
    fi
    # A program folder of its own: the executable, its help page and macros (the portable
    # layout), no settings file.
    mkdir "$work/program"
    cp "$program" "$work/program/tesseron"
    cp -r "$(dirname "$program")/Help" "$(dirname "$program")/Macro" "$work/program/"
    # The single-instance socket lives here, away from any copy the user runs.
    mkdir -m 700 "$work/run"
    export XDG_RUNTIME_DIR="$work/run"

    # -noreset: by default the server resets whenever its last client leaves, and a program
    # that connects during the reset aborts; between the steps no client may be left.
    status=0
    timeout "$limit" xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" --inside "$work" \
        "$desktop" || status=$?
    [ "$status" -ne 124 ] || fail "the run on the virtual display did not end within $limit seconds"
    [ "$status" -eq 0 ] || fail "the run on the virtual display failed (status $status)"
    echo "smoke: all checks passed"
    exit 0
fi

# --- On the virtual display ---
work=$2 desktop=${3:-}
program="$work/program/tesseron"
pids=()
cleanup() { for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
# A failure shows what the program printed last.
fail() {
    echo "smoke: FAIL: $*" >&2
    [ -s "$work/program.log" ] && tail -n 20 "$work/program.log" | sed 's/^/smoke: log: /' >&2
    exit 1
}
# What the run waits for now: the limit on the whole run ends it with SIGTERM, and the failure
# names the step that never came.
waiting_for="the start"
trap 'fail "gave up waiting for $waiting_for"' TERM
waiting() { waiting_for=$1; }

start() {
    "$program" >>"$work/program.log" 2>&1 &
    pids+=($!)
    started=$!
}

# The first window titled Tesseron, once there is one; fails when the process $1 ends first.
find_window() {
    local pid=$1 id
    while :; do
        id=$(xdotool search --onlyvisible --name '^Tesseron$' 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
}

# Fails for a start that shows no window, saying whether it still runs or how it ended.
no_window() {
    local pid=$1 what=$2 code=0
    kill -0 "$pid" 2>/dev/null && fail "$what: no window, though the program runs"
    wait "$pid" || code=$?
    fail "$what: no window; the program ended with status $code"
}

# Waits for a process to end; its exit status goes to `status`.
wait_for_exit() {
    status=0
    wait "$1" || status=$?
}

# Ctrl+Q in the window ends the process with 0; $3 names the run in the failure.
quit_with_ctrl_q() {
    local pid=$1 window=$2 what=$3
    xdotool windowfocus --sync "$window"
    xdotool key ctrl+q
    waiting "Ctrl+Q to end $what"
    wait_for_exit "$pid"
    [ "$status" -eq 0 ] || fail "$what ended with status $status after Ctrl+Q"
}

# The screen's pixels only: xwd files of the same picture may differ in their padding.
shot() {
    xwd -root -silent >"$work/$1.xwd"
    convert "xwd:$work/$1.xwd" "rgb:$work/$1.rgb"
}

# Takes screenshots until three in a row show the same picture, and leaves that picture in
# $1.rgb. With $2, only a picture other than $2.rgb counts.
settled() {
    local name=$1 other=${2:-} same=0
    shot "$name"
    while [ "$same" -lt 2 ]; do
        shot "$name.next"
        if cmp -s "$work/$name.rgb" "$work/$name.next.rgb" &&
            { [ -z "$other" ] || ! cmp -s "$work/$name.rgb" "$work/$other.rgb"; }; then
            same=$((same + 1))
        else
            same=0
            mv "$work/$name.next.rgb" "$work/$name.rgb"
        fi
    done
}

# The number of windows titled Tesseron on the screen.
window_count() {
    { xdotool search --onlyvisible --name '^Tesseron$' 2>/dev/null || true; } | wc -l
}

# The display drops the windows of an ended program a moment after it ends: the next start
# must not find them.
windows_gone() {
    waiting "the windows of $1 to go"
    while [ "$(window_count)" -ne 0 ]; do sleep 0.1; done
}

# --- The desktop: a session bus and a window manager ---
if [ -n "$desktop" ]; then
    waiting "the session bus"
    # Its socket is where libdbus looks first, in the runtime folder of the run.
    dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus" \
        --print-address=3 3>"$work/bus.address" 2>"$work/bus.log" &
    pids+=($!)
    bus=$!
    until [ -s "$work/bus.address" ]; do
        kill -0 "$bus" 2>/dev/null || fail "dbus-daemon did not start: $(cat "$work/bus.log")"
        sleep 0.1
    done
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
    waiting "the window manager"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    manager=$!
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$manager" 2>/dev/null || fail "openbox did not start: $(cat "$work/openbox.log")"
        sleep 0.1
    done
fi

# Whether the process $1 holds a connection to the session bus.
on_the_bus() {
    local name
    for name in $(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.ListNames | grep -o '"[:][0-9.]*"' | tr -d '"'); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
            grep -qx "   uint32 $1" && return 0
    done
    return 1
}

# 1. The window opens and a digit key turns the cube on screen.
waiting "the first window"
start
first=$started
window=$(find_window "$first") || no_window "$first" "the first start"
if [ -n "$desktop" ]; then
    waiting "the program to connect to the session bus"
    until on_the_bus "$first"; do
        kill -0 "$first" 2>/dev/null || fail "the program ended before it reached the bus"
        sleep 0.1
    done
fi
xdotool windowfocus --sync "$window"
waiting "the picture to settle"
settled before
xdotool key 3
waiting "key 3 to change the picture"
settled after before

# 2. A second start finds the first and ends with 0, opening no window; the first runs on.
waiting "the second start to end"
start
second=$started
wait_for_exit "$second"
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"
count=$(window_count)
[ "$count" -eq 1 ] || fail "$count windows are open after the second start"

# 3. Ctrl+Q closes the window and the program ends with 0.
quit_with_ctrl_q "$first" "$window" "the program"
windows_gone "the program"

# 4. A killed run leaves its socket behind; the next start clears it and opens its window.
waiting "the window of the start before the kill"
start
killed=$started
find_window "$killed" >/dev/null || no_window "$killed" "the start before the kill"
kill -KILL "$killed"
wait "$killed" 2>/dev/null || true
windows_gone "the killed run"
waiting "the window of the start after the kill"
start
last=$started
window=$(find_window "$last") || no_window "$last" "the start after a killed run"
quit_with_ctrl_q "$last" "$window" "the start after the killed run"
windows_gone "the start after the killed run"

# 5. Two starts at the same moment, a few times: one of them ends with 0 at once and the other
# runs with the only window.
for round in 1 2 3 4 5; do
    start
    a=$started
    start
    b=$started
    ended=""
    waiting "round $round: one of two starts at the same moment to end"
    while [ -z "$ended" ]; do
        kill -0 "$a" 2>/dev/null || ended=$a
        kill -0 "$b" 2>/dev/null || ended=${ended:-$b}
        [ -n "$ended" ] || sleep 0.05
    done
    running=$a
    [ "$ended" = "$a" ] && running=$b
    wait_for_exit "$ended"
    [ "$status" -eq 0 ] || fail "round $round: the start that ended did so with status $status"
    waiting "round $round: the window of the start that runs"
    window=$(find_window "$running") || fail "round $round: neither start runs"
    count=$(window_count)
    [ "$count" -eq 1 ] || fail "round $round: $count windows after two starts at the same moment"
    quit_with_ctrl_q "$running" "$window" "round $round: the running copy"
    windows_gone "round $round: the running copy"
done

# 6. On an AZERTY layout the top-row key of the 1 gives '&' unshifted, yet it turns the cube.
setxkbmap fr || fail "setxkbmap could not set the French layout"
waiting "the window on the AZERTY layout"
start
last=$started
window=$(find_window "$last") || no_window "$last" "the start on the AZERTY layout"
xdotool windowfocus --sync "$window"
waiting "the picture to settle on the AZERTY layout"
settled azerty_before
xdotool key ampersand
waiting "the '&' key (the 1 key) to change the picture on AZERTY"
settled azerty_after azerty_before
quit_with_ctrl_q "$last" "$window" "the program on the AZERTY layout"
windows_gone "the program on the AZERTY layout"

# 7. A broken program folder: the settings file links to /dev/zero and Macro/1.mac is a named
# pipe without a writer, either of which once held start-up for good. The window opens, shows
# what a clean start showed in step 1, and the program prints nothing.
broken="$work/broken"
mkdir -p "$broken/Macro"
cp "$program" "$broken/tesseron"
ln -s /dev/zero "$broken/Tesseron.ini"
mkfifo "$broken/Macro/1.mac"
waiting "the window of the start in a broken program folder"
"$broken/tesseron" >"$work/broken.log" 2>&1 &
pids+=($!)
last=$!
window=$(find_window "$last") || no_window "$last" "the start in a broken program folder"
xdotool windowfocus --sync "$window"
waiting "the picture to settle in the broken program folder"
settled broken
cmp -s "$work/before.rgb" "$work/broken.rgb" ||
    fail "the start in a broken program folder shows another picture than a clean start"
quit_with_ctrl_q "$last" "$window" "the program in a broken program folder"
[ ! -s "$work/broken.log" ] ||
    fail "the program in a broken program folder printed: $(head -c 300 "$work/broken.log")"
