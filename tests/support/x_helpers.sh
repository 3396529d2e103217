# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The shell tests' helpers for running the real program on a display: the tools a test needs,
# its work folder, the run on a virtual X display under one limit, the processes it starts and
# their cleanup, what the run waits for (named when the limit ends it), windows found by name,
# screenshots that settle, and keys.
#
# Sourced by tests/smoke/smoke_test.sh, tests/smoke/wayland_test.sh and
# tests/install/installed_program_test.sh, each of which runs itself again on the display with
# --inside. Before sourcing, a test sets x_test, the name that starts its messages. On the
# display it may set program_log (a failure then shows that log's last lines) and shots (the
# folder of the screenshots, the work folder by default).
#
# Sections: failures and tools; the work folder; the run on the display; the processes and the
# waits; windows; screenshots; keys.
#
# The variables set here for the test to read (work, started, status) and the ones the test
# sets (x_test) are the interface:
# shellcheck disable=SC2034,SC2154

# --- Failures and tools ---

fail() {
    echo "$x_test: FAIL: $*" >&2
    [ -n "${program_log:-}" ] && [ -s "$program_log" ] &&
        tail -n 20 "$program_log" | sed "s/^/$x_test: log: /" >&2
    exit 1
}

need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
    done
}

# --- The work folder ---

# A fresh folder in `work`, removed at the end unless $1 (the test's KEEP variable) is set.
make_work() {
    work=$(mktemp -d)
    if [ -n "$1" ]; then
        echo "$x_test: keeping $work"
    else
        # Made writable first: a test may leave read-only files in it.
        trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
    fi
}

# A portable program folder at $2: the executable $1, its help page and macros beside it.
copy_program() {
    cp "$1" "$2/tesseron"
    cp -r "$(dirname "$1")/Help" "$(dirname "$1")/Macro" "$2/"
}

# --- The run on the display ---

# A virtual X display for a command. -noreset: by default the server resets whenever its last
# client leaves, and a program that connects during the reset aborts; between the steps no
# client may be left.
x_display=(xvfb-run -a -s "-screen 0 1024x768x24 -noreset")

# This script again with --inside and the arguments on a virtual X display, within $1 seconds.
run_on_display() {
    local limit=$1 status=0
    shift
    timeout "$limit" "${x_display[@]}" "$0" --inside "$@" || status=$?
    [ "$status" -ne 124 ] || fail "the run on the virtual display did not end within $limit seconds"
    [ "$status" -eq 0 ] || fail "the run on the virtual display failed (status $status)"
}

# --- The processes and the waits ---

# On the display: every process started is killed at the end, and the limit on the run, which
# ends it with SIGTERM, fails naming what the run was waiting for.
watch_the_run() {
    pids=()
    trap kill_started EXIT
    waiting_for="the start"
    trap 'fail "gave up waiting for $waiting_for"' TERM
}

waiting() { waiting_for=$1; }

kill_started() {
    local p
    for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
}

# A process just started in the background: killed at the end; its id in `started`.
track() {
    pids+=("$1")
    started=$1
}

# Waits for a process to end; its exit status goes to `status`.
wait_for_exit() {
    status=0
    wait "$1" || status=$?
}

# --- Windows ---

# Starts openbox on the display and waits until it manages it; the run ends it at exit.
start_window_manager() {
    local manager
    waiting "the window manager"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    track $!
    manager=$started
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$manager" 2>/dev/null || fail "openbox did not start: $(cat "$work/openbox.log")"
        sleep 0.1
    done
}

# The first visible window whose whole title is $1, once there is one; fails when the process
# $2 ends first.
find_window() {
    local id
    while :; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.1
    done
}

# The number of windows titled Tesseron on the screen.
window_count() {
    { xdotool search --onlyvisible --name '^Tesseron$' 2>/dev/null || true; } | wc -l
}

# The display drops the windows of an ended program a moment after it ends: the next start
# must not find them. $1 names the program in what the run waits for.
windows_gone() {
    waiting "the windows of $1 to go"
    while [ "$(window_count)" -ne 0 ]; do sleep 0.1; done
}

# --- Screenshots ---

# The screen's pixels only, in $shots/$1.rgb: xwd files of the same picture may differ in their
# padding.
shot() {
    local folder=${shots:-$work}
    xwd -root -silent >"$folder/$1.xwd"
    convert "xwd:$folder/$1.xwd" "rgb:$folder/$1.rgb"
}

# Takes screenshots until three in a row show the same picture, and leaves that picture in
# $1.rgb. With $2, only a picture other than $2.rgb counts.
settled() {
    local name=$1 other=${2:-} same=0 folder=${shots:-$work}
    shot "$name"
    while [ "$same" -lt 2 ]; do
        sleep 0.1
        shot "$name.next"
        if cmp -s "$folder/$name.rgb" "$folder/$name.next.rgb" &&
            { [ -z "$other" ] || ! cmp -s "$folder/$name.rgb" "$folder/$other.rgb"; }; then
            same=$((same + 1))
        else
            same=0
            mv "$folder/$name.next.rgb" "$folder/$name.rgb"
        fi
    done
}

# --- Keys ---

# The keys after $1 to the window $1, once it has the focus.
keys_to() {
    local window=$1
    shift
    xdotool windowfocus --sync "$window"
    xdotool key --delay 80 "$@"
}

# Ctrl+Q to the window $2, then the wait for the process $1 to end (its status in `status`);
# $3 names the program in what the run waits for.
send_ctrl_q() {
    keys_to "$2" ctrl+q
    waiting "Ctrl+Q to end $3"
    wait_for_exit "$1"
}
