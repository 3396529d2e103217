#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the real window costs while a digit key is held, on a virtual X display (Xvfb), for this
# build and, in the same run and interleaved (A, B, A, B), another one (the program before a
# change, say). For each client size and each run, a fresh X server and a fresh program in a
# program folder of its own (the build's Help/ and Macro/, the default animation speed, no
# session) measure, first at rest and then with key 3 held (the X server's own repeat: the first
# after 660 ms, then every 40 ms):
# - the program's CPU seconds per second (utime + stime of /proc/PID/stat) and the X server's;
# - the program's resident memory (VmRSS) after start and after the key was held;
# - in a second pass with the program connected through xtrace: the images it sends to the X
#   server per second (PutImage and MIT-SHM PutImage requests) and their megapixels per second.
# GUI_CPU_LONG=SECONDS adds a long session to each build and size once: the keys 1, 2, 3, 7, 8
# and 9 held in turn for that long, then VmRSS again against the one after start.
#
# Medians over the runs, with the lowest and highest in brackets. Fails when anything it runs
# fails, the program included (it must end with status 0 on Ctrl+Q).
#
# Usage: bench/gui_cpu.sh BUILD_DIR [OTHER_BUILD_DIR]
#   GUI_CPU_RUNS (3), GUI_CPU_SECONDS per measured stretch (5), GUI_CPU_SIZES
#   ("480x536 1920x1080", the view's client area), GUI_CPU_LONG (0)
set -euo pipefail
usage="usage: gui_cpu.sh BUILD_DIR [OTHER_BUILD_DIR]"
builds=("${1:?$usage}")
[ -n "${2:-}" ] && builds+=("$2")
runs=${GUI_CPU_RUNS:-3}
seconds=${GUI_CPU_SECONDS:-5}
read -r -a sizes <<<"${GUI_CPU_SIZES:-480x536 1920x1080}"
long=${GUI_CPU_LONG:-0}
for b in "${builds[@]}"; do
    [ -x "$b/bin/tesseron" ] || { echo "gui_cpu: no program at $b/bin/tesseron" >&2; exit 1; }
done
for tool in Xvfb xdotool xwininfo xtrace timeout; do
    command -v "$tool" >/dev/null || { echo "gui_cpu: $tool is missing (scripts/setup)" >&2; exit 1; }
done

work=$(mktemp -d)
server_pid="" program_pid=""
cleanup() {
    # Only what this script started.
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "gui_cpu: $*" >&2
    exit 1
}
hz=$(getconf CLK_TCK)
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir "$work/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# CPU seconds (utime + stime) of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
now_ns() { date +%s%N; }
# Lines of the xtrace log that send an image (a core or a shared-memory PutImage), and their
# pixels.
images_sent() {
    awk '/MIT-SHM-Request\(130,3\): PutImage/ {
             n++; for (i = 1; i <= NF; i++) {
                 if ($i ~ /^src-width=/) { split($i, a, "="); w = a[2] }
                 if ($i ~ /^src-height=/) { split($i, a, "="); h = a[2] } }
             px += w * h; next }
         /Request\(72\): PutImage/ {
             n++; for (i = 1; i <= NF; i++) {
                 if ($i ~ /^width=/) { split($i, a, "="); w = a[2] }
                 if ($i ~ /^height=/) { split($i, a, "="); h = a[2] } }
             px += w * h }
         END { printf "%d %d\n", n, px }' "$1"
}

# A fresh X server of its own; its display in `display`.
start_server() {
    local fifo=$work/displayfd
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp -noreset -ardelay 660 -arinterval 40 \
        3>"$fifo" >"$work/server.log" 2>&1 &
    server_pid=$!
    read -r -t 20 number <"$fifo" || fail "the X server did not start: $(cat "$work/server.log")"
    display=:$number
}

stop_server() {
    kill "$server_pid"
    wait "$server_pid" || true # ended by the signal
    server_pid=""
}

# The program folder of build $1 in $2: the program, its help page and macros, the default
# animation speed, no session carried over.
program_folder() {
    rm -rf "$2"
    mkdir -p "$2"
    cp "$1/bin/tesseron" "$2/"
    cp -r "$1/bin/Help" "$1/bin/Macro" "$2/"
    printf 'RestoreSession=0\n' >"$2/Tesseron.ini"
}

# Starts the program of folder $1 on `display` (through xtrace into $2 when given), waits for
# its window (in `window`) and gives the view the client size $3 (WxH).
open_program() {
    local folder=$1 trace=$2 size=$3 info w h
    if [ -n "$trace" ]; then
        # The tracer's own display: a number no other server on the machine holds.
        local fake=$((number + 100))
        while [ -e "/tmp/.X11-unix/X$fake" ] || [ -e "/tmp/.X$fake-lock" ]; do
            fake=$((fake + 1))
        done
        DISPLAY=$display xtrace -n -d "$display" -D ":$fake" -o "$trace" -- \
            "$folder/tesseron" >"$work/program.log" 2>&1 &
    else
        DISPLAY=$display "$folder/tesseron" >"$work/program.log" 2>&1 &
    fi
    program_pid=$!
    # Under xtrace the program is the tracer's child.
    local pid=$program_pid
    if [ -n "$trace" ]; then
        for _ in $(seq 100); do
            pid=$(pgrep -P "$program_pid" -x tesseron || true)
            [ -n "$pid" ] && break
            sleep 0.1
        done
        [ -n "$pid" ] || fail "the program did not start under xtrace"
    fi
    measured_pid=$pid
    window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --pid "$pid" |
        head -n 1) || fail "no window from $folder/tesseron: $(cat "$work/program.log")"
    # The view opens at 480x536 where the screen has room; the menu and tool bars take the rest
    # of the window's height.
    info=$(DISPLAY=$display xwininfo -id "$window")
    w=$(sed -n 's/^ *Width: *//p' <<<"$info")
    h=$(sed -n 's/^ *Height: *//p' <<<"$info")
    local want_w=$((${size%x*} + w - 480)) want_h=$((${size#*x} + h - 536))
    if [ "$want_w" != "$w" ] || [ "$want_h" != "$h" ]; then
        DISPLAY=$display xdotool windowsize --sync "$window" "$want_w" "$want_h"
    fi
    DISPLAY=$display xdotool windowfocus --sync "$window"
    # The first frames, the fonts and the window's size settle.
    sleep 2
}

close_program() {
    DISPLAY=$display xdotool windowfocus --sync "$window" key ctrl+q
    local status=0
    timeout 20 tail --pid="$program_pid" -f /dev/null || fail "the program did not end on Ctrl+Q"
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"
}

# One stretch of `seconds`: the program's and the X server's CPU seconds per second, and (with a
# trace) images and megapixels per second; appended to the results file as one line.
measure() {
    local label=$1 trace=$2
    local p0 x0 t0 p1 x1 t1 i0 i1
    p0=$(cpu_ticks "$measured_pid") x0=$(cpu_ticks "$server_pid") t0=$(now_ns)
    [ -n "$trace" ] && i0=$(images_sent "$trace")
    sleep "$seconds"
    p1=$(cpu_ticks "$measured_pid") x1=$(cpu_ticks "$server_pid") t1=$(now_ns)
    if [ -n "$trace" ]; then
        i1=$(images_sent "$trace")
        awk -v a="$i0" -v b="$i1" -v t=$((t1 - t0)) -v l="$label" 'BEGIN {
            split(a, x, " "); split(b, y, " "); s = t / 1e9
            printf "%s images %.1f mpx %.2f\n", l, (y[1] - x[1]) / s, (y[2] - x[2]) / s / 1e6 }' \
            >>"$work/results"
    else
        awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) -v hz="$hz" -v l="$label" \
            'BEGIN { s = t / 1e9; printf "%s cpu %.4f xcpu %.4f\n", l, p / hz / s, x / hz / s }' \
            >>"$work/results"
    fi
}

# One run of build $1 at size $2: CPU and memory, or (with $3 = trace) the images sent.
one_run() {
    local build=$1 size=$2 pass=$3 trace="" rss0 rss1
    start_server
    program_folder "$build" "$work/program"
    [ "$pass" = trace ] && trace=$work/trace.log && rm -f "$trace"
    open_program "$work/program" "$trace" "$size"
    rss0=$(rss_kib "$measured_pid")
    local tag=""
    [ -n "$trace" ] && tag=.img
    measure "$build $size rest$tag" "$trace"
    DISPLAY=$display xdotool keydown 3
    # Past the repeat's delay: the key turns the slices again and again.
    sleep 1
    measure "$build $size held$tag" "$trace"
    DISPLAY=$display xdotool keyup 3
    rss1=$(rss_kib "$measured_pid")
    [ "$pass" = trace ] || echo "$build $size rss $rss0 $rss1" >>"$work/results"
    close_program
    stop_server
}

# The long session: the turning keys held in turn for `long` seconds, memory before and after.
long_run() {
    local build=$1 size=$2 rss0 rss1 start key
    start_server
    program_folder "$build" "$work/program"
    open_program "$work/program" "" "$size"
    rss0=$(rss_kib "$measured_pid")
    start=$(date +%s)
    while [ $(($(date +%s) - start)) -lt "$long" ]; do
        for key in 1 2 3 7 8 9; do
            DISPLAY=$display xdotool keydown "$key"
            sleep 3
            DISPLAY=$display xdotool keyup "$key"
        done
    done
    sleep 1
    rss1=$(rss_kib "$measured_pid")
    echo "$build $size long $rss0 $rss1" >>"$work/results"
    close_program
    stop_server
}

: >"$work/results"
echo "gui_cpu: load $(uptime | sed 's/.*load average: //')"
for size in "${sizes[@]}"; do
    for ((r = 1; r <= runs; r++)); do
        for b in "${builds[@]}"; do one_run "$b" "$size" cpu; done
        for b in "${builds[@]}"; do one_run "$b" "$size" trace; done
    done
    if [ "$long" -gt 0 ]; then
        for b in "${builds[@]}"; do long_run "$b" "$size"; done
    fi
done
echo "gui_cpu: load $(uptime | sed 's/.*load average: //')"

# Median [lowest..highest] of the field $3 of the lines "$1 $2 $3 ..." (build, size, what).
stat_of() {
    awk -v b="$1" -v s="$2" -v what="$3" -v f="$4" '$1 == b && $2 == s && $3 == what { print $f }' \
        "$work/results" | sort -g | awk -v fmt="$5" '{ a[NR] = $1 } END {
            if (NR == 0) { print "-"; exit }
            m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
            printf fmt " [" fmt ".." fmt "]", m, a[1], a[NR] }'
}
median_of() {
    awk -v b="$1" -v s="$2" -v what="$3" -v f="$4" '$1 == b && $2 == s && $3 == what { print $f }' \
        "$work/results" | sort -g | awk '{ a[NR] = $1 } END {
            print NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}

for size in "${sizes[@]}"; do
    echo
    echo "client $size, $runs runs of ${seconds} s each"
    for b in "${builds[@]}"; do
        echo "  $b"
        for what in rest held; do
            printf '    %-5s program %s CPU s/s, X server %s CPU s/s, %s images/s, %s Mpx/s\n' \
                "$what" "$(stat_of "$b" "$size" "$what" 5 %.3f)" \
                "$(stat_of "$b" "$size" "$what" 7 %.3f)" \
                "$(stat_of "$b" "$size" "$what.img" 5 %.1f)" \
                "$(stat_of "$b" "$size" "$what.img" 7 %.2f)"
        done
        printf '    memory  VmRSS after start %s KiB, after the key was held %s KiB\n' \
            "$(stat_of "$b" "$size" rss 4 %.0f)" "$(stat_of "$b" "$size" rss 5 %.0f)"
        if [ "$long" -gt 0 ]; then
            awk -v b="$b" -v s="$size" -v l="$long" '$1 == b && $2 == s && $3 == "long" {
                printf "    long session (%d s of held keys): VmRSS %d KiB after start, %d KiB after, %+d KiB\n",
                    l, $4, $5, $5 - $4 }' "$work/results"
        fi
    done
    if [ ${#builds[@]} -eq 2 ]; then
        awk -v a="$(median_of "${builds[0]}" "$size" held 5)" \
            -v b="$(median_of "${builds[1]}" "$size" held 5)" \
            -v xa="$(median_of "${builds[0]}" "$size" held 7)" \
            -v xb="$(median_of "${builds[1]}" "$size" held 7)" 'BEGIN {
            printf "  held key, this build against the other: program %.2fx, X server %.2fx\n",
                (b > 0 ? a / b : 0), (xb > 0 ? xa / xb : 0) }'
    fi
done
