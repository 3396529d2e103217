#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process times, each run a fresh process, as medians over the runs:
# - exec to first frame: tesseron --first-frame-exit against the minimal Qt Widgets window of
#   bench/minimal_window.cpp, on the offscreen platform and on a virtual X display (Xvfb);
# - tesseron-cli render -o x.png --size 1000x1000.
# Give a second build folder to time its programs in the same run (the program before a
# change, say).
#
# Usage: bench/startup_time.sh BUILD_DIR [OTHER_BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:?usage: startup_time.sh BUILD_DIR [OTHER_BUILD_DIR] [RUNS]}
other=${2:-}
runs=${3:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median and minimum in milliseconds of `runs` runs of the command.
time_runs() {
    local times=()
    for ((i = 0; i < runs; i++)); do
        local start end
        start=$(date +%s%N)
        timeout 20 "$@" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        times+=($(((end - start) / 10000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {
        printf "median %6.1f ms  min %6.1f ms", a[int((NR + 1) / 2)] / 100, a[1] / 100 }'
}

# A runtime folder of the runs' own: no running copy of the user's to forward to (each run
# ends normally and leaves the folder as it found it).
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run

report() {
    local label=$1
    shift
    printf '%-44s %s\n' "$label" "$(time_runs "$@")"
}

# A program from before --first-frame-exit would only end at the timeout: its start-up is not
# timed, only its render.
knows_first_frame_exit() {
    grep -q -a -e --first-frame-exit "$1/bin/tesseron"
}

if [ "${STARTUP_TIME_ON_X:-}" = 1 ]; then
    for b in "$build" $other; do
        knows_first_frame_exit "$b" || continue
        report "$b: tesseron first frame, Xvfb" env QT_QPA_PLATFORM=xcb \
            "$b/bin/tesseron" --first-frame-exit
        report "$b: minimal window first frame, Xvfb" env QT_QPA_PLATFORM=xcb \
            "$build/bench/bench_minimal_window" --first-frame-exit
    done
    exit 0
fi

for b in "$build" $other; do
    if knows_first_frame_exit "$b"; then
        report "$b: tesseron first frame, offscreen" env QT_QPA_PLATFORM=offscreen \
            "$b/bin/tesseron" --first-frame-exit
        report "$b: minimal window first frame, offscreen" env QT_QPA_PLATFORM=offscreen \
            "$build/bench/bench_minimal_window" --first-frame-exit
    fi
    report "$b: tesseron-cli render 1000x1000" \
        "$b/bin/tesseron-cli" render -o "$work/x.png" --size 1000x1000
done

# The same starts on a virtual X display.
if command -v xvfb-run >/dev/null; then
    STARTUP_TIME_ON_X=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$build" "$other" "$runs"
fi
