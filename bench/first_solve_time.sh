#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long Solve any position takes in the real window, from the menu key to its message box,
# for the first and the second time in a session, with the solver's tables already cached (as
# they are after a user's first solve). Runs the program on a virtual X display with openbox, on
# a scrambled cube each time. Give a second build folder to time its program in the same run
# (the program before a change, say); each program gets a cache folder of its own, filled by a
# first session that is not timed.
#
# Usage: bench/first_solve_time.sh BUILD_DIR [OTHER_BUILD_DIR] [SESSIONS]   (3 sessions)
set -euo pipefail
if [ "${1:-}" != --inside ]; then
    build=${1:?usage: first_solve_time.sh BUILD_DIR [OTHER_BUILD_DIR] [SESSIONS]}
    for tool in xvfb-run xdotool openbox; do
        command -v "$tool" >/dev/null || { echo "first_solve_time: $tool is missing" >&2; exit 1; }
    done
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    timeout 600 xvfb-run -a -s "-screen 0 800x700x24 -noreset" "$0" --inside "$work" "$@"
    exit 0
fi
work=$2 build=$3 other=${4:-} sessions=${5:-3}

# One session on the display: prints the two times in milliseconds.
session() {
    local program=$1 cache=$2
    local folder=$work/program
    rm -rf "$folder" "$work/run"
    mkdir -p "$folder" && mkdir -m 700 "$work/run"
    cp -r "$(dirname "$program")"/. "$folder/"
    # A turn per tick, so that the scramble is over in a moment.
    printf 'AStep=90\n' >"$folder/Tesseron.ini"
    XDG_CACHE_HOME=$cache XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb \
        "$folder/tesseron" >"$work/program.log" 2>&1 &
    local pid=$! win=
    for _ in $(seq 100); do
        win=$(xdotool search --name '^Tesseron$' 2>/dev/null | head -1) && [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { echo "first_solve_time: no window" >&2; return 1; }
    sleep 1
    xdotool windowactivate --sync "$win"
    local round times=()
    for round in 1 2; do
        xdotool key alt+c && sleep 0.3 && xdotool key n
        # Forty turns at one a tick: some 2.4 s.
        sleep 4
        xdotool key alt+c && sleep 0.4 && xdotool key s && sleep 0.4
        local start end
        start=$(date +%s%N)
        xdotool key s
        local waited=0
        until xdotool search --name '^Message:$' >/dev/null 2>&1; do
            sleep 0.005
            waited=$((waited + 1))
            if [ "$waited" -gt 12000 ]; then
                import -window root "$work/stuck.png" 2>/dev/null || true
                cp "$work/stuck.png" /tmp/first_solve_stuck.png 2>/dev/null || true
                echo "first_solve_time: no message box after a minute" >&2
                return 1
            fi
        done
        end=$(date +%s%N)
        times+=($(((end - start) / 1000000)))
        sleep 0.3 && xdotool key Return && sleep 0.5
    done
    xdotool key ctrl+q
    wait "$pid"
    echo "${times[@]}"
}

# --- On the virtual display ---
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
sleep 1
n=0
for dir in "$build" ${other:+"$other"}; do
    n=$((n + 1))
    cache=$work/cache-$n
    session "$dir/bin/tesseron" "$cache" >/dev/null # fills the cache
    for ((s = 1; s <= sessions; s++)); do
        echo "$dir: first and second Solve any position (ms): $(session "$dir/bin/tesseron" "$cache")"
    done
done
