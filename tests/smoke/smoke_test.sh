#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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

x_test=smoke
# shellcheck source=../support/x_helpers.sh
. "$(dirname "$0")/../support/x_helpers.sh"

if [ "${1:-}" != "--inside" ]; then
    desktop=""
    if [ "${1:-}" = "--desktop" ]; then desktop=desktop; shift; fi
    program=${1:?usage: smoke_test.sh [--desktop] PATH/TO/tesseron [LIMIT]}
    limit=${2:-100}
    [ -x "$program" ] || fail "no program at $program"
    tools=(xvfb-run Xvfb xauth xdotool xwd convert cmp timeout setxkbmap)
    [ -n "$desktop" ] && tools+=(dbus-daemon dbus-send openbox xprop)
    need_tools "${tools[@]}"

    make_work "${SMOKE_KEEP:-}"
    # A program folder of its own: the executable, its help page and macros (the portable
    # layout), no settings file.
    mkdir "$work/program"
    copy_program "$program" "$work/program"
    # The single-instance socket lives here, away from any copy the user runs.
    mkdir -m 700 "$work/run"
    export XDG_RUNTIME_DIR="$work/run"

    run_on_display "$limit" "$work" "$desktop"
    echo "smoke: all checks passed"
    exit 0
fi

# --- On the virtual display ---
work=$2 desktop=${3:-}
program="$work/program/tesseron"
# A failure shows what the program printed last.
program_log="$work/program.log"
watch_the_run

start() {
    "$program" >>"$program_log" 2>&1 &
    track $!
}

# Fails for a start that shows no window, saying whether it still runs or how it ended.
no_window() {
    local pid=$1 what=$2 code=0
    kill -0 "$pid" 2>/dev/null && fail "$what: no window, though the program runs"
    wait "$pid" || code=$?
    fail "$what: no window; the program ended with status $code"
}

# Ctrl+Q in the window ends the process with 0; $3 names the run in the failure.
quit_with_ctrl_q() {
    local pid=$1 window=$2 what=$3
    send_ctrl_q "$pid" "$window" "$what"
    [ "$status" -eq 0 ] || fail "$what ended with status $status after Ctrl+Q"
}

# --- The desktop: a session bus and a window manager ---
if [ -n "$desktop" ]; then
    waiting "the session bus"
    # Its socket is where libdbus looks first, in the runtime folder of the run.
    dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus" \
        --print-address=3 3>"$work/bus.address" 2>"$work/bus.log" &
    track $!
    bus=$started
    until [ -s "$work/bus.address" ]; do
        kill -0 "$bus" 2>/dev/null || fail "dbus-daemon did not start: $(cat "$work/bus.log")"
        sleep 0.1
    done
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
    start_window_manager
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
window=$(find_window Tesseron "$first") || no_window "$first" "the first start"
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
find_window Tesseron "$killed" >/dev/null || no_window "$killed" "the start before the kill"
kill -KILL "$killed"
wait "$killed" 2>/dev/null || true
windows_gone "the killed run"
waiting "the window of the start after the kill"
start
last=$started
window=$(find_window Tesseron "$last") || no_window "$last" "the start after a killed run"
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
    window=$(find_window Tesseron "$running") || fail "round $round: neither start runs"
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
window=$(find_window Tesseron "$last") || no_window "$last" "the start on the AZERTY layout"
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
track $!
last=$started
window=$(find_window Tesseron "$last") || no_window "$last" "the start in a broken program folder"
xdotool windowfocus --sync "$window"
waiting "the picture to settle in the broken program folder"
settled broken
cmp -s "$work/before.rgb" "$work/broken.rgb" ||
    fail "the start in a broken program folder shows another picture than a clean start"
quit_with_ctrl_q "$last" "$window" "the program in a broken program folder"
[ ! -s "$work/broken.log" ] ||
    fail "the program in a broken program folder printed: $(head -c 300 "$work/broken.log")"
