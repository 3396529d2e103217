#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program on Wayland (QT_QPA_PLATFORM=wayland) under weston. On the headless backend: it
# shows its window, titled Tesseron with the application id as its app id, and a second start
# hands over to the first and ends with 0. The headless backend has no keyboard or pointer, so
# the endings run on weston's X11 backend inside a virtual X display, whose input weston passes
# on: Ctrl+Q ends the program with 0, and so does the close button of its window. Where weston
# cannot run, the test says why and skips.
#
# Each step waits for the state it checks, however long a loaded machine takes; one limit on
# both runs (LIMIT seconds, below the test's CTest TIMEOUT) ends a run that hangs, saying what it
# was waiting for.
#
# Usage: wayland_test.sh PATH/TO/tesseron APP_ID [LIMIT]
#   (WAYLAND_KEEP=1 keeps the logs and shots)
set -euo pipefail

x_test=wayland
# shellcheck source=../support/x_helpers.sh
. "$(dirname "$0")/../support/x_helpers.sh"

Skip=77
skip() { echo "wayland: SKIP: $*"; exit "$Skip"; }

# weston.ini: a plain background and no panel, so that the window is all that is not
# background in a screenshot.
Background='#203040'

mode=${1:-}
if [ "$mode" != "--headless" ] && [ "$mode" != "--inside" ]; then
    program=${1:?usage: wayland_test.sh PATH/TO/tesseron APP_ID [LIMIT]}
    id=${2:?usage: wayland_test.sh PATH/TO/tesseron APP_ID [LIMIT]}
    limit=${3:-120}
    [ -x "$program" ] || fail "no program at $program"
    for tool in weston weston-screenshooter; do
        command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup installs weston)"
    done
    need_tools convert xvfb-run xdotool timeout
    make_work "${WAYLAND_KEEP:-}"
    # A portable program folder of its own, and a runtime folder for the compositor's socket
    # and the single-instance socket.
    mkdir -p "$work/program" "$work/run" "$work/shots" "$work/home"
    chmod 700 "$work/run"
    copy_program "$program" "$work/program"
    printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=0xff%s\n' \
        "${Background#\#}" >"$work/weston.ini"
    export XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
    export -n DISPLAY
    unset WAYLAND_DISPLAY

    status=0
    timeout "$limit" "$0" --headless "$work" "$id" || status=$?
    [ "$status" -ne 124 ] || fail "the runs under weston did not end within $limit seconds"
    [ "$status" -eq 0 ] || exit "$status"
    echo "wayland: all checks passed"
    exit 0
fi
work=$2 id=${3:-}

# Under the sanitizers the full stack of each allocation is kept: Mesa's EGL, which Qt's Wayland
# plugin starts for the window's decoration, leaks from a driver it unloads before the exit, and
# only the frames further out name it for scripts/lsan.supp.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"; fi

watch_the_run

# Starts weston with the backend $1 on the socket $2 and waits for the socket; skips with
# weston's last words when it cannot start.
start_weston() {
    local backend=$1 socket=$2
    weston --config="$work/weston.ini" --backend="$backend" --use-pixman --debug \
        --socket="$socket" --width=800 --height=600 >"$work/weston-$socket.log" 2>&1 &
    track $!
    local weston=$started
    waiting "weston ($backend) to open its socket"
    while kill -0 "$weston" 2>/dev/null; do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && return 0
        sleep 0.1
    done
    skip "weston ($backend) cannot run here: $(tail -n 3 "$work/weston-$socket.log" | tr '\n' ' ')"
}

# Starts the program on Wayland, its protocol messages in $work/$1.log.
start() {
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$work/program/tesseron" >"$work/$1.log" 2>&1 &
    track $!
}

# Waits until the program of log $1 (the process $2) has shown its window: a buffer attached
# to a surface after its first configure was acknowledged. Skips when Qt has no Wayland
# platform plugin; fails when the program ends first.
wait_for_window() {
    local log="$work/$1.log"
    waiting "the window of the start '$1'"
    while :; do
        if grep -q 'ack_configure' "$log" &&
            sed -n '/ack_configure/,$p' "$log" | grep -q -- '-> wl_surface@[0-9]*\.attach(wl_buffer@'; then
            return 0
        fi
        grep -q 'Could not find the Qt platform plugin "wayland"' "$log" &&
            skip "Qt's Wayland platform plugin is not installed (scripts/setup installs qt6-wayland)"
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.1
    done
}

# A screenshot through weston's screenshooter, taken when two shots in a row agree (weston
# fades its screen in); the window's frame as "W H X Y" in `frame`.
screenshot() {
    local last="" now shot
    waiting "the screen to settle for the shot '$1'"
    while :; do
        rm -f "$work"/shots/*.png
        (cd "$work/shots" && weston-screenshooter) >/dev/null 2>&1 || fail "the screenshooter failed"
        shot=$(ls "$work"/shots/*.png)
        now=$(convert "$shot" rgb:- | md5sum)
        if [ "$now" = "$last" ]; then
            mv "$shot" "$work/$1.png"
            frame=$(convert "$work/$1.png" -fuzz 0 -transparent "$Background" -trim \
                -format '%w %h %X %Y' info:)
            frame=${frame//+/}
            return 0
        fi
        last=$now
        sleep 0.2
    done
}

if [ "$mode" = "--headless" ]; then
    # --- 1. The headless backend ---
    start_weston headless-backend.so tesseron-headless
    export WAYLAND_DISPLAY=tesseron-headless
    start first
    first=$started
    wait_for_window first "$first" || fail "no window shown on Wayland: $(tail -n 3 "$work/first.log" | tr '\n' ' ')"
    grep -q -- '-> xdg_toplevel@[0-9]*\.set_title("Tesseron")' "$work/first.log" ||
        fail "the window is not titled Tesseron"
    grep -q -- "-> xdg_toplevel@[0-9]*\.set_app_id(\"$id\")" "$work/first.log" ||
        fail "the app id is not $id: $(grep -o 'set_app_id([^)]*)' "$work/first.log")"
    screenshot headless
    read -r w h _ _ <<<"$frame"
    [ "$w" -ge 200 ] && [ "$h" -ge 200 ] && [ "$w" -lt 800 ] ||
        fail "the window on screen is $w x $h"
    colours=$(convert "$work/headless.png" -format %c histogram:info:)
    grep -qi '#00FF00' <<<"$colours" || fail "the cube's green is not on screen"

    # A second start hands over to the first and ends; it shows no window.
    waiting "the second start to end"
    start second
    wait_for_exit "$started"
    [ "$status" -eq 0 ] || fail "the second start ended with status $status"
    ! grep -q 'get_toplevel' "$work/second.log" || fail "the second start made a window"
    kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"
    kill -TERM "$first"
    wait "$first" 2>/dev/null || true
    unset WAYLAND_DISPLAY

    # --- 2. The X11 backend, for the keyboard and the pointer ---
    waiting "the run on weston's X11 backend"
    status=0
    "${x_display[@]}" "$0" --inside "$work" || status=$?
    [ "$status" -eq 0 ] || [ "$status" -eq "$Skip" ] ||
        fail "the run on weston's X11 backend failed (status $status)"
    exit "$status"
fi

# --- On the virtual X display: weston's X11 backend ---
work=$2
start_weston x11-backend.so tesseron-x11
export WAYLAND_DISPLAY=tesseron-x11
# The weston window fills the display's top left and has the keyboard; the pointer waits
# outside it, so that weston draws no cursor into the screenshots.
xdotool mousemove 1000 700
waiting "weston's window on the X display"
compositor=$(xdotool search --sync --class '^Weston Compositor$' | head -n 1)
xdotool windowfocus --sync "$compositor"

start keys
wait_for_window keys "$started" || fail "no window on weston's X11 backend"
screenshot before-keys
xdotool key ctrl+q
waiting "Ctrl+Q to end the program on Wayland"
wait_for_exit "$started"
[ "$status" -eq 0 ] || fail "the program ended with status $status after Ctrl+Q"

# The close button of the title bar Qt draws on weston: 17 pixels in from the frame's right
# edge, 14 down from its top.
start close
wait_for_window close "$started" || fail "no window on weston's X11 backend the second time"
screenshot before-close
read -r w h x y <<<"$frame"
xdotool mousemove $((x + w - 17)) $((y + 14))
sleep 0.3
xdotool click 1
waiting "the close button to end the program on Wayland"
wait_for_exit "$started"
[ "$status" -eq 0 ] || fail "the program ended with status $status after its close button"
