#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up times, each run a fresh process, in one run with the cases interleaved (each round
# runs every case once, in an order drawn anew each round), on the offscreen platform and on a
# virtual X display (one Xvfb for the whole run):
# - exec to first frame: tesseron --first-frame-exit against the fair floor (a Qt Widgets main
#   window with a menu bar, a tool bar and a line of text: bench_minimal_window --fair) and the
#   plain minimal window (bench_minimal_window); each prints the system clock when its first
#   frame is painted, which is timed from just before the exec;
# - the same runs as whole processes (to their exit);
# - tesseron-cli render -o x.png --size 1000x1000, whole process.
# Any run that ends with another status than 0, says nothing or something else on stdout than
# the one line of its first frame, or (render) leaves no PNG, stops the script with status 1
# and shows what it printed. Give a second build folder to time its tesseron and tesseron-cli
# in the same run (the program before a change, say); its tesseron must know --first-frame-exit.
#
# Usage: bench/startup_time.sh BUILD_DIR [OTHER_BUILD_DIR] [RUNS]   (RUNS: rounds, default 21)
set -euo pipefail
usage="usage: startup_time.sh BUILD_DIR [OTHER_BUILD_DIR] [RUNS]"

if [ "${1:-}" != --inside ]; then
    build=${1:?$usage}
    command -v xvfb-run >/dev/null || { echo "startup_time: xvfb-run is needed" >&2; exit 1; }
    # One X server for every run; the runs on the offscreen platform ignore it.
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" --inside "$@"
fi
shift
build=$(cd "${1:?$usage}" && pwd)
other=${2:-}
[ -z "$other" ] || other=$(cd "$other" && pwd)
runs=${3:-21}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "startup_time: RUNS must be a number, not '$runs'" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A runtime folder of the runs' own: no running copy of the user's to forward to (each run
# ends normally and leaves the folder as it found it).
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run

fail() {
    echo "startup_time: $*" >&2
    exit 1
}

for program in "$build/bin/tesseron" "$build/bin/tesseron-cli" "$build/bench/bench_minimal_window"; do
    [ -x "$program" ] || fail "no program at $program"
done
if [ -n "$other" ]; then
    for program in "$other/bin/tesseron" "$other/bin/tesseron-cli"; do
        [ -x "$program" ] || fail "no program at $program"
    done
fi

# The cases: a name, the platform (offscreen, xcb, or - for none), and the command.
names=() platforms=() commands=()
add_case() {
    names+=("$1")
    platforms+=("$2")
    shift 2
    commands+=("$(printf '%q ' "$@")")
}
for platform in offscreen xcb; do
    add_case "tesseron" "$platform" "$build/bin/tesseron" --first-frame-exit
    [ -z "$other" ] || add_case "tesseron (other)" "$platform" "$other/bin/tesseron" --first-frame-exit
    add_case "fair floor" "$platform" "$build/bench/bench_minimal_window" --fair --first-frame-exit
    add_case "plain window" "$platform" "$build/bench/bench_minimal_window" --first-frame-exit
done
add_case "tesseron-cli render" - "$build/bin/tesseron-cli" render -o "$work/x.png" --size 1000x1000
[ -z "$other" ] ||
    add_case "tesseron-cli render (other)" - "$other/bin/tesseron-cli" render -o "$work/x.png" --size 1000x1000

# Microseconds of a $EPOCHREALTIME-style time (seconds with six decimals).
micros() { echo $((10#${1%.*} * 1000000 + 10#${1#*.})); }

# One run of case $1; its times in microseconds go to first_<case> and whole_<case>.
declare -A first whole
run_case() {
    local c=$1 status=0 start end line
    local -a command
    eval "command=(${commands[c]})"
    rm -f "$work/x.png"
    start=$EPOCHREALTIME
    if [ "${platforms[c]}" = - ]; then
        timeout 20 "${command[@]}" >"$work/out" 2>"$work/err" || status=$?
    else
        QT_QPA_PLATFORM=${platforms[c]} timeout 20 "${command[@]}" >"$work/out" 2>"$work/err" ||
            status=$?
    fi
    end=$EPOCHREALTIME
    if [ "$status" -ne 0 ]; then
        cat "$work/err" "$work/out" >&2
        fail "${names[c]} (${platforms[c]}) ended with status $status: ${commands[c]}"
    fi
    whole[$c]+="$(($(micros "$end") - $(micros "$start"))) "
    if [ "${platforms[c]}" = - ]; then
        [ -s "$work/x.png" ] || fail "${names[c]} wrote no PNG: ${commands[c]}"
        [ ! -s "$work/out" ] || fail "${names[c]} printed: $(cat "$work/out")"
        return
    fi
    line=$(cat "$work/out")
    [[ $line =~ ^"tesseron: first frame painted at "([0-9]+\.[0-9]{6})$ ]] ||
        fail "${names[c]} (${platforms[c]}) painted no first frame; it printed: '$line'"
    first[$c]+="$(($(micros "${BASH_REMATCH[1]}") - $(micros "$start"))) "
}

# Median, quartiles and minimum of microsecond times, in milliseconds.
summary() {
    tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{a[NR] = $1} END {
        printf "%7.1f  %7.1f-%-7.1f %7.1f", a[int((NR + 1) / 2)] / 1000,
            a[int((NR + 3) / 4)] / 1000, a[int((3 * NR + 3) / 4)] / 1000, a[1] / 1000 }'
}
median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{a[NR] = $1} END { print a[int((NR + 1) / 2)] }'; }

echo "load before: $(uptime)"
count=${#names[@]}
# Each round in an order of its own, drawn from a fixed seed: no case always follows the same
# one (the X server may still be busy with the last client's windows when the next one starts).
RANDOM=1
for ((round = 0; round < runs; round++)); do
    order=()
    for ((k = 0; k < count; k++)); do order+=("$k"); done
    for ((k = count - 1; k > 0; k--)); do
        j=$((RANDOM % (k + 1)))
        swap=${order[k]} order[k]=${order[j]} order[j]=$swap
    done
    for c in "${order[@]}"; do run_case "$c"; done
done
echo "load after:  $(uptime)"
echo "$runs rounds; milliseconds: median, quartiles, minimum"

floor_of() {
    local c
    for ((c = 0; c < count; c++)); do
        if [ "${names[c]}" = "fair floor" ] && [ "${platforms[c]}" = "$1" ]; then
            median "${first[$c]}"
        fi
    done
}
for platform in offscreen xcb; do
    floor=$(floor_of "$platform")
    label=$([ "$platform" = xcb ] && echo "Xvfb" || echo "offscreen")
    printf '\n%-10s %-18s %-36s %-36s %s\n' "$label" "" "exec to first frame" "whole process" "first frame / fair floor"
    for ((c = 0; c < count; c++)); do
        [ "${platforms[c]}" = "$platform" ] || continue
        ratio=$(awk -v a="$(median "${first[$c]}")" -v b="$floor" 'BEGIN { printf "%.2fx", a / b }')
        printf '%-10s %-18s %-36s %-36s %s\n' "" "${names[c]}" "$(summary "${first[$c]}")" \
            "$(summary "${whole[$c]}")" "$ratio"
    done
done
echo
for ((c = 0; c < count; c++)); do
    [ "${platforms[c]}" = - ] || continue
    printf '%-29s %-36s (whole process, 1000x1000)\n' "${names[c]}" "$(summary "${whole[$c]}")"
done
