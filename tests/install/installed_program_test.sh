#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program on a virtual X display, from a read-only prefix with a fresh HOME: it
# starts, opens the shipped help page and plays a shipped macro, saves a replay into the user's
# replay folder and a change of settings into the config folder, and the next start reads that
# change back. The prefix is the same afterwards. As root the program runs as nobody, so that
# the read-only prefix means something.
#
# Each step waits for the state it checks, however long a loaded machine takes; one limit on
# the run on the display (LIMIT seconds, below the test's CTest TIMEOUT) ends a run that hangs,
# saying what it was waiting for.
#
# Usage: installed_program_test.sh BUILD_DIR [LIMIT]
#   (INSTALLED_KEEP=1 keeps the folder and the shots)
set -euo pipefail

x_test=installed
# shellcheck source=../support/x_helpers.sh
. "$(dirname "$0")/../support/x_helpers.sh"

if [ "${1:-}" != "--inside" ]; then
    build=${1:?usage: installed_program_test.sh BUILD_DIR [LIMIT]}
    limit=${2:-150}
    need_tools xvfb-run Xvfb xauth xdotool xwd convert cmp timeout setpriv
    make_work "${INSTALLED_KEEP:-}"
    chmod 755 "$work"
    DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
        { cat "$work/install.log" >&2; fail "cmake --install failed"; }
    chmod -R a-w "$work/root"
    (cd "$work/root" && find . -type f -exec md5sum {} + | LC_ALL=C sort) >"$work/prefix.before"

    # The runner's own folders: a fresh home, the runtime folder (the single-instance socket)
    # and a log folder; a stand-in for xdg-open that notes what it was asked to open.
    runner=$(id -u)
    [ "$runner" -eq 0 ] && runner=65534
    mkdir -p "$work/home" "$work/run" "$work/log" "$work/bin"
    chmod 700 "$work/run"
    cat >"$work/bin/xdg-open" <<'OPEN'
#!/bin/sh
echo "$1" >>"$TESSERON_TEST_LOG/opened"
OPEN
    chmod 755 "$work/bin/xdg-open"
    chown "$runner" "$work/home" "$work/run" "$work/log"

    run_on_display "$limit" "$work" "$runner"
    (cd "$work/root" && find . -type f -exec md5sum {} + | LC_ALL=C sort) >"$work/prefix.after"
    cmp -s "$work/prefix.before" "$work/prefix.after" || fail "the run changed the prefix"
    echo "installed: all checks passed"
    exit 0
fi

# --- On the virtual display ---
work=$2 runner=$3
home="$work/home"
program="$work/root/usr/bin/tesseron"
shared="$work/root/usr/share/tesseron"
# The display's cookie, readable by the runner.
cp "$XAUTHORITY" "$work/log/xauthority"
chown "$runner" "$work/log/xauthority"
# A failure shows what the program printed last; the screenshots go beside that log.
program_log="$work/log/program.log"
shots="$work/log"
watch_the_run

start() {
    local as=()
    [ "$(id -u)" -ne "$runner" ] && as=(setpriv --reuid="$runner" --regid="$runner" --clear-groups)
    # A fresh user: nothing but HOME; the XDG folders are the defaults below it.
    env -i PATH="$work/bin:/usr/bin:/bin" HOME="$home" DISPLAY="$DISPLAY" \
        XAUTHORITY="$work/log/xauthority" XDG_RUNTIME_DIR="$work/run" \
        TESSERON_TEST_LOG="$work/log" ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
        ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
        "${as[@]}" "$program" >>"$program_log" 2>&1 &
    track $!
}

# Waits for a file to exist; fails when the program (the process $2) ends first.
wait_for_file() {
    waiting "the file $1"
    until [ -e "$1" ]; do
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.1
    done
}

quit() {
    send_ctrl_q "$1" "$2" "the program"
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    windows_gone "the ended program"
}

# 1. It starts from the read-only prefix with nothing in HOME.
waiting "the window of the first start"
start
first=$started
window=$(find_window Tesseron "$first") || fail "no window at the first start"
keys_to "$window" Escape
waiting "the picture to settle at the first start"
settled start
[ -z "$(ls -A "$home")" ] || fail "starting wrote into HOME: $(cd "$home" && find . | tr '\n' ' ')"

# 2. F1 hands the shipped help page to the desktop.
keys_to "$window" F1
wait_for_file "$work/log/opened" "$first" || fail "F1 opened nothing"
grep -qx "file://$shared/Help/tesseron.htm" "$work/log/opened" ||
    fail "F1 opened $(cat "$work/log/opened"), not the shipped page"

# 3. The first shipped macro is in Cube > Macro and turns the cube.
keys_to "$window" alt+c m Return
waiting "the first macro of Cube > Macro to change the picture"
settled macro start

# 4. Save replay starts in the user's replay folder, made for it, and writes there.
keys_to "$window" ctrl+s
waiting "the file dialog of Ctrl+S"
dialog=$(find_window "Save As" "$first") || fail "Ctrl+S showed no file dialog"
[ -d "$home/.local/share/tesseron/Replay" ] || fail "no replay folder made for the save"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 50 mine.tsn
xdotool key Return
waiting "the message after saving the replay"
message=$(find_window Cube "$first") || fail "no message after saving the replay"
keys_to "$message" Return
replay="$home/.local/share/tesseron/Replay/mine.tsn"
[ -s "$replay" ] || fail "the replay is not in $home/.local/share/tesseron/Replay"
[ "$(wc -l <"$replay")" -gt 1 ] || fail "the saved replay holds no turns"

# 5. Options > Rotate: "hide trackbars" off, OK; the settings go to the config folder.
keys_to "$window" alt+o r
waiting "the dialog of Options > Rotate"
dialog=$(find_window Option:rotate "$first") || fail "Options > Rotate showed no dialog"
keys_to "$dialog" Tab Tab space Return
settings="$home/.config/tesseron/Tesseron.ini"
wait_for_file "$settings" "$first" || fail "no settings file in $home/.config/tesseron"
grep -qx 'HideBars=0' "$settings" || fail "the settings file says $(grep HideBars "$settings")"
quit "$first" "$window"

# 6. The next start reads the change back: the sliders are there from the start.
waiting "the window of the second start"
start
second=$started
window=$(find_window Tesseron "$second") || fail "no window at the second start"
keys_to "$window" Escape
waiting "the second start to show the sliders of the settings it read"
settled again start
quit "$second" "$window"
[ ! -e "$work/root/usr/bin/Tesseron.ini" ] || fail "a settings file beside the program"
