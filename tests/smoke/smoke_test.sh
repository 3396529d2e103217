#!/usr/bin/env bash
# Smoke test of the real program on a virtual X display: it opens its window, a digit key
# turns the cube on screen, Ctrl+Q ends it with status 0, a second start only brings the first
# forward and ends at once, and a socket left by a killed run does not stop the next start.
#
# Usage: smoke_test.sh PATH/TO/tesseron   (SMOKE_KEEP=1 keeps the screenshots and the log)
set -euo pipefail

fail() { echo "smoke: FAIL: $*" >&2; exit 1; }

if [ "${1:-}" != "--inside" ]; then
    program=${1:?usage: smoke_test.sh PATH/TO/tesseron}
    [ -x "$program" ] || fail "no program at $program"
    for tool in xvfb-run Xvfb xauth xdotool xwd convert cmp timeout; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
    done

    work=$(mktemp -d)
    if [ -n "${SMOKE_KEEP:-}" ]; then
        echo "smoke: keeping $work"
    else
        trap 'rm -rf "$work"' EXIT
    fi
    # A program folder of its own: the executable and its help page, no settings file.
    mkdir "$work/program"
    cp "$program" "$work/program/tesseron"
    cp -r "$(dirname "$program")/Help" "$work/program/"
    # The single-instance socket lives here, away from any copy the user runs.
    mkdir -m 700 "$work/run"
    export XDG_RUNTIME_DIR="$work/run"

    timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside "$work" \
        || fail "the run on the virtual display failed (status $?)"
    echo "smoke: all checks passed"
    exit 0
fi

# --- On the virtual display ---
work=$2
program="$work/program/tesseron"
pids=()
cleanup() { for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

start() {
    "$program" >>"$work/program.log" 2>&1 &
    pids+=($!)
    started=$!
}

find_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name '^Tesseron$' 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    return 1
}

# Waits for a process to end, at most $2 seconds; its exit status goes to `status`.
wait_for_exit() {
    local pid=$1 limit=$2
    for _ in $(seq $((limit * 10))); do
        kill -0 "$pid" 2>/dev/null || { status=0; wait "$pid" || status=$?; return 0; }
        sleep 0.1
    done
    return 1
}

# The screen's pixels only: xwd files of the same picture may differ in their padding.
shot() {
    xwd -root -silent >"$work/$1.xwd"
    convert "xwd:$work/$1.xwd" "rgb:$work/$1.rgb"
}

# 1. The window opens and a digit key turns the cube on screen.
start
first=$started
window=$(find_window) || fail "no window titled Tesseron appeared"
xdotool windowfocus --sync "$window"
sleep 0.5
shot before
sleep 0.5
shot still
cmp -s "$work/before.rgb" "$work/still.rgb" || fail "the picture changes with nothing happening"
xdotool key 3
sleep 1.5
shot after
cmp -s "$work/before.rgb" "$work/after.rgb" && fail "key 3 changed nothing on screen"

# 2. A second start finds the first, ends at once with 0, and the first runs on.
begin=$(date +%s)
second_status=0
timeout 10 "$program" >>"$work/program.log" 2>&1 || second_status=$?
[ "$second_status" -eq 0 ] || fail "the second start ended with status $second_status"
[ $(($(date +%s) - begin)) -le 5 ] || fail "the second start took more than 5 seconds"
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"
count=$(xdotool search --onlyvisible --name '^Tesseron$' | wc -l)
[ "$count" -eq 1 ] || fail "$count windows are open after the second start"

# 3. Ctrl+Q closes the window and the program ends with 0.
xdotool windowfocus --sync "$window"
xdotool key ctrl+q
wait_for_exit "$first" 15 || fail "Ctrl+Q did not end the program"
[ "$status" -eq 0 ] || fail "the program ended with status $status after Ctrl+Q"

# 4. A killed run leaves its socket behind; the next start clears it and opens its window.
start
killed=$started
find_window >/dev/null || fail "no window on the start before the kill"
kill -KILL "$killed"
wait "$killed" 2>/dev/null || true
start
last=$started
window=$(find_window) || fail "no window after a killed run left its socket"
xdotool windowfocus --sync "$window"
xdotool key ctrl+q
wait_for_exit "$last" 15 || fail "the start after the killed run did not end on Ctrl+Q"
[ "$status" -eq 0 ] || fail "the start after the killed run ended with status $status"
