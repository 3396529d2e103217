#!/usr/bin/env bash
# Smoke test of the real program on a virtual X display: it opens its window, a digit key
# turns the cube on screen, Ctrl+Q ends it with status 0, a second start only brings the first
# forward and ends at once, two starts at the same moment leave exactly one window, a lock and
# socket left by a killed run do not stop the next start, on an AZERTY layout the top-row key
# that gives '&' turns the cube, and a program folder whose settings file links to /dev/zero and
# whose first macro is a named pipe still gives the window of a clean start within 5 seconds.
#
# Usage: smoke_test.sh PATH/TO/tesseron   (SMOKE_KEEP=1 keeps the screenshots and the log)
set -euo pipefail

fail() { echo "smoke: FAIL: $*" >&2; exit 1; }

if [ "${1:-}" != "--inside" ]; then
    program=${1:?usage: smoke_test.sh PATH/TO/tesseron}
    [ -x "$program" ] || fail "no program at $program"
    for tool in xvfb-run Xvfb xauth xdotool xwd convert cmp timeout setxkbmap; do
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
    timeout 100 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" --inside "$work" \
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
# A failure shows what the program printed last.
fail() {
    echo "smoke: FAIL: $*" >&2
    [ -s "$work/program.log" ] && tail -n 20 "$work/program.log" | sed 's/^/smoke: log: /' >&2
    exit 1
}

start() {
    "$program" >>"$work/program.log" 2>&1 &
    pids+=($!)
    started=$!
}

# The first window titled Tesseron, waiting for one at most 20 seconds.
find_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name '^Tesseron$' 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    return 1
}

# Fails for a start that shows no window, saying whether it still runs or how it ended.
no_window() {
    local pid=$1 what=$2 code=0
    kill -0 "$pid" 2>/dev/null && fail "$what: no window, though the program runs"
    wait "$pid" || code=$?
    fail "$what: no window; the program ended with status $code"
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

# Ctrl+Q in the window ends the process with 0; $3 names the run in the failure.
quit_with_ctrl_q() {
    local pid=$1 window=$2 what=$3
    xdotool windowfocus --sync "$window"
    xdotool key ctrl+q
    wait_for_exit "$pid" 15 || fail "Ctrl+Q did not end $what"
    [ "$status" -eq 0 ] || fail "$what ended with status $status after Ctrl+Q"
}

# The screen's pixels only: xwd files of the same picture may differ in their padding.
shot() {
    xwd -root -silent >"$work/$1.xwd"
    convert "xwd:$work/$1.xwd" "rgb:$work/$1.rgb"
}

# Takes screenshots until three in a row show the same picture, at most 10 seconds, and leaves
# that picture in $1.rgb. With $2, only a picture other than $2.rgb counts. Fails when no such
# picture settles in time.
settled() {
    local name=$1 other=${2:-} same=0 deadline=$((SECONDS + 10))
    shot "$name"
    while [ "$same" -lt 2 ]; do
        [ "$SECONDS" -le "$deadline" ] || return 1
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

# 1. The window opens and a digit key turns the cube on screen.
start
first=$started
window=$(find_window) || no_window "$first" "the first start"
xdotool windowfocus --sync "$window"
settled before || fail "the picture keeps changing with nothing happening"
xdotool key 3
settled after before || fail "key 3 changed nothing on screen"

# 2. A second start finds the first, ends at once with 0, and the first runs on.
begin=$(date +%s)
second_status=0
timeout 10 "$program" >>"$work/program.log" 2>&1 || second_status=$?
[ "$second_status" -eq 0 ] || fail "the second start ended with status $second_status"
[ $(($(date +%s) - begin)) -le 5 ] || fail "the second start took more than 5 seconds"
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"
count=$(window_count)
[ "$count" -eq 1 ] || fail "$count windows are open after the second start"

# 3. Ctrl+Q closes the window and the program ends with 0.
quit_with_ctrl_q "$first" "$window" "the program"

# 4. A killed run leaves its socket behind; the next start clears it and opens its window.
start
killed=$started
find_window >/dev/null || no_window "$killed" "the start before the kill"
kill -KILL "$killed"
wait "$killed" 2>/dev/null || true
start
last=$started
window=$(find_window) || no_window "$last" "the start after a killed run"
quit_with_ctrl_q "$last" "$window" "the start after the killed run"

# 5. Two starts at the same moment, a few times: one of them ends with 0 at once and the other
# runs with the only window.
for round in 1 2 3 4 5; do
    start
    a=$started
    start
    b=$started
    ended=""
    deadline=$((SECONDS + 10))
    while [ -z "$ended" ] && [ "$SECONDS" -le "$deadline" ]; do
        kill -0 "$a" 2>/dev/null || ended=$a
        kill -0 "$b" 2>/dev/null || ended=${ended:-$b}
        [ -n "$ended" ] || sleep 0.05
    done
    [ -n "$ended" ] || fail "round $round: both starts at the same moment are still running"
    running=$a
    [ "$ended" = "$a" ] && running=$b
    status=0
    wait "$ended" || status=$?
    [ "$status" -eq 0 ] || fail "round $round: the start that ended did so with status $status"
    window=$(find_window) || fail "round $round: no window after two starts at the same moment"
    kill -0 "$running" 2>/dev/null || fail "round $round: neither start runs"
    count=$(window_count)
    [ "$count" -eq 1 ] || fail "round $round: $count windows after two starts at the same moment"
    quit_with_ctrl_q "$running" "$window" "round $round: the running copy"
done

# 6. On an AZERTY layout the top-row key of the 1 gives '&' unshifted, yet it turns the cube.
setxkbmap fr || fail "setxkbmap could not set the French layout"
start
last=$started
window=$(find_window) || no_window "$last" "the start on the AZERTY layout"
xdotool windowfocus --sync "$window"
settled azerty_before || fail "the picture keeps changing on the AZERTY layout"
xdotool key ampersand
settled azerty_after azerty_before || fail "the '&' key (the 1 key) changed nothing on AZERTY"
quit_with_ctrl_q "$last" "$window" "the program on the AZERTY layout"

# 7. A broken program folder: the settings file links to /dev/zero and Macro/1.mac is a named
# pipe without a writer, either of which once held start-up for good. The window opens within
# 5 seconds, shows what a clean start showed in step 1, and the program prints nothing.
broken="$work/broken"
mkdir -p "$broken/Macro"
cp "$program" "$broken/tesseron"
ln -s /dev/zero "$broken/Tesseron.ini"
mkfifo "$broken/Macro/1.mac"
begin=$SECONDS
"$broken/tesseron" >"$work/broken.log" 2>&1 &
pids+=($!)
last=$!
window=$(find_window) || no_window "$last" "the start in a broken program folder"
[ $((SECONDS - begin)) -le 5 ] || fail "the start in a broken program folder took more than 5 seconds"
xdotool windowfocus --sync "$window"
settled broken || fail "the picture keeps changing in the broken program folder"
cmp -s "$work/before.rgb" "$work/broken.rgb" ||
    fail "the start in a broken program folder shows another picture than a clean start"
quit_with_ctrl_q "$last" "$window" "the program in a broken program folder"
[ ! -s "$work/broken.log" ] ||
    fail "the program in a broken program folder printed: $(head -c 300 "$work/broken.log")"
