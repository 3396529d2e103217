#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tesseron-cli's commands as whole processes, each run a fresh process started by this shell,
# beside /bin/true (what any process costs here): median, minimum and maximum over the runs in
# milliseconds. The runs are interleaved, one of every command (and of every build) a round, so
# that a change of the machine's load falls on all alike. Any run that ends with a status other
# than 0 stops the script with that run's stderr.
#
# Give a second build folder to time its tesseron-cli in the same run (the program before a
# change, say); a command its --help does not list is left out for it. solve --any reads the solver tables from the user's cache folder, as a user's
# call does; a first run before the timed ones makes them when they are missing.
#
# Usage: bench/cli_time.sh BUILD_DIR [OTHER_BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:?usage: cli_time.sh BUILD_DIR [OTHER_BUILD_DIR] [RUNS]}
other=${2:-}
runs=${3:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

builds=("$build")
[ -n "$other" ] && builds+=("$other")
for b in "${builds[@]}"; do
    [ -x "$b/bin/tesseron-cli" ] || { echo "cli_time: no $b/bin/tesseron-cli" >&2; exit 1; }
done
replay=$build/bin/Replay/Scramble.tsn
[ -f "$replay" ] || { echo "cli_time: no $replay" >&2; exit 1; }

# The rows: a label and the command's words after tesseron-cli, the same for every build.
labels=()
commands=()
row() {
    labels+=("$1")
    shift
    commands+=("$(printf '%q ' "$@")")
}
row "turn 0,13,8" turn 0,13,8
row "solve --moves 3,16,7,10 (Find)" solve --moves 3,16,7,10
row "solve --any (cached tables)" solve --any --moves "R U R' U' F2 D L B'"
row "play Replay/Scramble.tsn" play "$replay"
row "scramble --seed 5" scramble --seed 5
row "render -o x.png --size 1000x1000" render -o "$work/x.png" --size 1000x1000

# One run of a command, its time in microseconds appended to the file $1; bash's own clock, so
# that nothing but the process itself is started between the two readings.
time_once() {
    local file=$1
    shift
    local start end status=0
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>"$work/stderr" || status=$?
    end=$EPOCHREALTIME
    if [ "$status" -ne 0 ]; then
        echo "cli_time: '$*' ended with status $status:" >&2
        cat "$work/stderr" >&2
        exit 1
    fi
    echo $((${end/./} - ${start/./})) >>"$file"
}

# Whether build $1's tesseron-cli lists the command of row $2 in its help.
knows() {
    local word=${labels[$2]%% *} help
    help=$("${builds[$1]}/bin/tesseron-cli" --help)
    grep -q "^  $word " <<<"$help"
}

# The tables for solve --any, and every program's pages in the cache, before the timed runs.
for j in "${!builds[@]}"; do
    for i in "${!commands[@]}"; do
        knows "$j" "$i" || continue
        eval "time_once $work/warm $(printf '%q' "${builds[$j]}/bin/tesseron-cli") ${commands[$i]}"
    done
done
time_once "$work/warm" /bin/true

for ((r = 0; r < runs; r++)); do
    time_once "$work/true" /bin/true
    for i in "${!commands[@]}"; do
        for j in "${!builds[@]}"; do
            knows "$j" "$i" || continue
            eval "time_once $work/t.$i.$j $(printf '%q' "${builds[$j]}/bin/tesseron-cli") ${commands[$i]}"
        done
        time_once "$work/true" /bin/true
    done
done

summary() {
    sort -n "$1" | awk '{a[NR] = $1} END {
        printf "median %7.2f ms  min %7.2f  max %7.2f", a[int((NR + 1) / 2)] / 1000, a[1] / 1000,
            a[NR] / 1000 }'
}
echo "runs: $runs each; load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-34s %-8s %s\n' "/bin/true" "" "$(summary "$work/true")"
for i in "${!commands[@]}"; do
    for j in "${!builds[@]}"; do
        result="(not a command of this build)"
        [ -f "$work/t.$i.$j" ] && result=$(summary "$work/t.$i.$j")
        printf '%-34s %-8s %s\n' "${labels[$i]}" "build $((j + 1))" "$result"
    done
done
for j in "${!builds[@]}"; do echo "build $((j + 1)): ${builds[$j]}"; done
