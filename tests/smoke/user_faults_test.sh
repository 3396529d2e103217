#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a user trips over, checked in the real window on a virtual X display with a window
# manager (openbox), at a slow animation speed (AStep=2: a turn runs 45 ticks, 2.7 s):
#
#   reset  a digit key, then at once Cube > Reset: the cube is solved, with Turns=0/0, the
#          picture of the fresh start, and stays so after the turn would have ended;
#   held   under the X server's own key repeat, while a turn runs and screenshots keep the
#          server busy (when Qt misreads some repeats' releases as real ones), five times each:
#          holding 5 switches the key layout exactly once, and holding the right arrow for 2 s
#          turns the view one step per four repeats (the picture of as many single presses), not
#          one step per repeat;
#   menus  the Undo item and toolbar button are greyed with nothing to undo; in construct mode
#          Cube > Random, Cube > Solution > Find, the macros and File > Save replay are greyed
#          (each item's darkest pixel against the same item where it is available; the toolbar
#          has no buttons for these);
#   save   Ctrl+S, my3turns, Enter writes my3turns.tsn in the dialog's Replay folder, and the
#          Open dialog offers it: typed "my3", its completion loads the three turns saved.
#
# Each check runs in a program of its own and all of them run, so that a run names every check
# that fails. Each step waits for the state it checks, however long a loaded machine takes; one
# limit on the whole run (LIMIT seconds, below the test's CTest TIMEOUT) ends a run that hangs,
# saying what it was waiting for.
#
# Usage: user_faults_test.sh PATH/TO/tesseron PATH/TO/tesseron-cli [LIMIT] [CHECK...]
#   (USER_FAULTS_KEEP=1 keeps the screenshots and the log)
set -euo pipefail

x_test=user_faults
# shellcheck source=../support/x_helpers.sh
. "$(dirname "$0")/../support/x_helpers.sh"

# The X server's key repeat: the first repeat after this many milliseconds, then one every
# interval.
repeat_delay=500 repeat_interval=20
# The animation speed of the settings file, degrees per 60 ms tick.
turn_step=2
all_checks=(reset held menus save)

if [ "${1:-}" != "--inside" ] && [ "${1:-}" != "--check" ]; then
    usage="usage: user_faults_test.sh PATH/TO/tesseron PATH/TO/tesseron-cli [LIMIT] [CHECK...]"
    program=${1:?$usage}
    cli=${2:?$usage}
    limit=${3:-240}
    shift $(($# < 3 ? $# : 3))
    checks=("$@")
    [ ${#checks[@]} -gt 0 ] || checks=("${all_checks[@]}")
    [ -x "$program" ] || fail "no program at $program"
    [ -x "$cli" ] || fail "no tesseron-cli at $cli"
    need_tools xvfb-run Xvfb xauth xdotool xwd xwininfo convert compare cmp timeout openbox xprop

    make_work "${USER_FAULTS_KEEP:-}"
    # A program folder of its own: the executable, its help page, macros and replays (the
    # portable layout, so the file dialogs start in its Replay/), and a slow animation.
    mkdir "$work/program"
    copy_program "$program" "$work/program"
    if [ -d "$(dirname "$program")/Replay" ]; then
        cp -r "$(dirname "$program")/Replay" "$work/program/"
    else
        mkdir "$work/program/Replay"
    fi
    # Each check starts from a fresh cube: no session carried over from the check before.
    printf 'AStep=%s\nRestoreSession=0\n' "$turn_step" >"$work/program/Tesseron.ini"
    # render draws through the helpers beside tesseron-cli.
    cp "$cli" "$work/tesseron-cli"
    cp "$(dirname "$cli")/tesseron-render" "$(dirname "$cli")/tesseron-render-qt" "$work/"
    # The single-instance socket lives here; Qt's file dialog keeps its history below HOME.
    mkdir -m 700 "$work/run"
    mkdir "$work/home"
    export XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

    # The server's key repeat at a known pace; the rest as for every test on a display.
    x_display=(xvfb-run -a -s "-screen 0 1024x768x24 -noreset -ardelay $repeat_delay
        -arinterval $repeat_interval")
    run_on_display "$limit" "$work" "${checks[*]}"
    echo "user_faults: all checks passed"
    exit 0
fi

# --- On the virtual display: the window manager, then each check in a process of its own ---

if [ "$1" = "--inside" ]; then
    work=$2
    read -r -a checks <<<"$3"
    watch_the_run
    # The limit stops a check; its own message says what it waited for.
    trap 'fail "the limit stopped the run in a check; failed before: ${failed[*]:-none}"' TERM
    start_window_manager
    # The pointer out of the way of the menus and the cube.
    xdotool mousemove 0 0
    failed=()
    for check in "${checks[@]}"; do
        mkdir -p "$work/$check"
        echo "user_faults: $check"
        "$0" --check "$check" "$work" || failed+=("$check")
        # The next check's program must not find this one's window.
        windows_gone "the program of the check $check"
    done
    [ ${#failed[@]} -eq 0 ] || fail "these checks failed: ${failed[*]}"
    exit 0
fi

check=$2 work=$3
program="$work/program/tesseron"
cli="$work/tesseron-cli"
shots="$work/$check"
program_log="$shots/program.log"
x_test="user_faults: $check"
watch_the_run

# --- The program ---

# Starts the program and waits for its window (its id in `window`, the process in `pid`) and
# for the picture to settle (in fresh.ppm).
open_program() {
    waiting "the program's window"
    "$program" >>"$program_log" 2>&1 &
    track $!
    pid=$started
    window=$(find_window Tesseron "$pid") || fail "no window; the program ended"
    xdotool windowfocus --sync "$window"
    waiting "the picture of the fresh start to settle"
    settled_window fresh
    geometry "$window"
    window_y=$gy window_w=$gw window_h=$gh
}

quit_program() {
    send_ctrl_q "$pid" "$window" "the program"
    [ "$status" -eq 0 ] || fail "the program ended with status $status after Ctrl+Q"
}

# The window's place on the screen and its size, in gx, gy, gw, gh.
geometry() {
    local info
    info=$(xwininfo -id "$1")
    gx=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    gy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    gw=$(sed -n 's/^ *Width: *//p' <<<"$info")
    gh=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# --- Pictures of one window ---

# The window $1's own pixels (a menu is a window of its own, which a screenshot of the screen
# shows black here) in $shots/$2.ppm; the same picture gives the same bytes.
window_shot() {
    xwd -id "$1" -silent | convert xwd:- "ppm:$shots/$2.ppm"
}

# Pictures of the window $3 (the main window by default) until three in a row are the same; the
# last in $1.ppm. With $2, only a picture other than $2.ppm counts.
settled_window() {
    local name=$1 other=${2:-} id=${3:-$window} same=0
    window_shot "$id" "$name"
    while [ "$same" -lt 2 ]; do
        sleep 0.1
        window_shot "$id" "$name.next"
        if cmp -s "$shots/$name.ppm" "$shots/$name.next.ppm" &&
            { [ -z "$other" ] || ! cmp -s "$shots/$name.ppm" "$shots/$other.ppm"; }; then
            same=$((same + 1))
        else
            same=0
            mv "$shots/$name.next.ppm" "$shots/$name.ppm"
        fi
    done
    rm -f "$shots/$name.next.ppm"
}

same_picture() { cmp -s "$shots/$1.ppm" "$shots/$2.ppm"; }

# Whether the cube view in the window's picture $1.ppm, above the status line (the bottom 40
# rows, whose turn counter a render cannot know), is pixel for pixel tesseron-cli's render of the
# solved cube after the move codes $2 (none: the solved cube). The view is the opening size, below the menu bar and the
# toolbar.
view_width=480 view_height=536 status_rows=40
view_is_render() {
    local top=$((window_h - view_height)) area="${view_width}x$((view_height - status_rows))"
    local moves=()
    [ -n "$2" ] && moves=(--moves "$2")
    QT_QPA_PLATFORM=offscreen "$cli" render -o "$shots/$1.render.png" \
        --size "${view_width}x${view_height}" "${moves[@]}" >/dev/null ||
        fail "tesseron-cli render ${moves[*]} failed"
    convert "$shots/$1.render.png" -crop "$area+0+0" +repage "ppm:$shots/$1.render.ppm"
    crop "$1" "$1.view" "$area+0+$top"
    [ "$(compare -metric AE "$shots/$1.view.ppm" "$shots/$1.render.ppm" null: 2>&1)" = 0 ]
}

# Crops $1.ppm to $3 (WxH+X+Y) in $2.ppm.
crop() { convert "$shots/$1.ppm" -crop "$3" +repage "ppm:$shots/$2.ppm"; }

# The darkest grey level 0..255 of $1.ppm, or of its part $2 (WxH+X+Y).
darkest() {
    local picture=$shots/$1.ppm
    [ -n "${2:-}" ] && picture=("$picture" -crop "$2" +repage)
    convert "${picture[@]}" -colorspace Gray -format '%[fx:round(255*minima)]' info:
}

# --- Menus ---

# The visible windows of the program other than the main window and those named after $1.
other_windows() {
    local id known
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
        [ "$id" = "$window" ] && continue
        for known in "$@"; do [ "$id" = "$known" ] && continue 2; done
        echo "$id"
    done
}

# Waits for a pop-up window other than the ones named (a menu, a submenu, a completion list);
# its id in `popup`, its picture, once settled, in $1.ppm.
await_popup() {
    local name=$1
    shift
    popup=""
    while [ -z "$popup" ]; do
        popup=$(other_windows "$@" | head -n 1)
        [ -n "$popup" ] || sleep 0.05
    done
    settled_window "$name" "" "$popup"
}

# Waits for every window of the program but the main one to close.
await_popups_gone() {
    while [ -n "$(other_windows)" ]; do sleep 0.05; done
}

# The rows of the menu picture $1.ppm that hold an item, as "top height" lines: runs of at least
# six rows with anything other than the menu's white inside its frame (a separator is one row;
# a letter's underline lies in a row of its own below the text).
item_rows() {
    convert "$shots/$1.ppm" -shave 2x2 -colorspace Gray -threshold 98% -negate -scale '1x!' \
        -depth 8 txt:- |
        awk -F'[ ,:()]+' 'NR > 1 {
            if ($3 > 0) { if (run == 0) top = $2; run++ }
            else { if (run >= 6) print top + 2, run; run = 0 }
        } END { if (run >= 6) print top + 2, run }'
}

# The darkest grey level of the item $2 (1 = the first) of the menu picture $1.ppm, which must
# show $3 items; fails naming $4 when it does not.
item_darkest() {
    local rows count top height width
    rows=$(item_rows "$1")
    count=$(wc -l <<<"$rows")
    [ "$count" -eq "$3" ] || fail "$4 shows $count rows of items, not $3 ($1.ppm)"
    read -r top height <<<"$(sed -n "${2}p" <<<"$rows")"
    width=$(convert "$shots/$1.ppm" -format '%w' info:)
    darkest "$1" "$((width - 4))x${height}+2+${top}"
}

# Records a failure of a visible state without ending the check, so that the check names all.
problems=()
problem() {
    echo "$x_test: FAIL: $*" >&2
    problems+=("$1")
}

# An item (or button) is greyed when its darkest pixel is clearly lighter than where it is
# available: text and icons are drawn near black when enabled and in light grey when not.
# $1: what, $2: its darkest level where it must be greyed, $3: where it must be available.
expect_greyed() {
    [ "$3" -lt 100 ] ||
        fail "$1 is not drawn dark even where it is available (darkest level $3): the pictures are not what this check reads"
    [ "$2" -ge $(($3 + 60)) ] ||
        problem "$1 is not greyed (its darkest pixel is at level $2, where it is available at $3)"
}

# --- The checks ---

# A digit key starts a slow turn; Cube > Reset at once must leave the solved cube of the fresh
# start, not the turn finished on it.
check_reset() {
    open_program
    view_is_render fresh "" ||
        fail "the fresh start's cube view is not tesseron-cli's render of the solved cube at ${view_width}x$view_height (fresh.view.ppm, fresh.render.ppm): the window is not laid out as this check reads it"
    keys_to "$window" 3
    local since
    since=$(date +%s%N)
    waiting "key 3 to start a turn"
    window_shot "$window" turning
    while same_picture turning fresh; do
        sleep 0.05
        window_shot "$window" turning
    done
    keys_to "$window" alt+c r
    waiting "the picture to settle after Cube > Reset during the turn"
    settled_window reset
    if ! same_picture reset fresh; then
        # Key 3 in the first layout is move 12.
        view_is_render reset 12 &&
            fail "after key 3 and at once Cube > Reset, the cube shows key 3's turn made on the solved cube (the picture of tesseron-cli render --moves 12), not the solved cube"
        fail "after key 3 and at once Cube > Reset, the window shows another picture than the solved cube of the fresh start (reset.ppm against fresh.ppm)"
    fi
    # The turn would have ended 45 ticks of 60 ms after the key; it must not show up then.
    waiting "the time the turn would have ended"
    while [ $((($(date +%s%N) - since) / 1000000)) -lt $((2 * 45 * 60)) ]; do sleep 0.1; done
    waiting "the picture to settle after the turn would have ended"
    settled_window later
    same_picture later fresh ||
        fail "after Cube > Reset during a turn, the cube was solved at first but changed by the time the turn would have ended (later.ppm)"
    quit_program
}

# Holds the key $1 for 2 s while taking pictures of the window, as many as it can, each handed
# to the function $2 as held.ppm; the hold's length in milliseconds in `held_ms`. The pictures
# keep the X server busy, as a busy desktop does: the repeats then reach the program less
# neatly, which is when their releases were misread.
hold_key() {
    local key=$1 each=$2 start now
    xdotool windowfocus --sync "$window"
    start=$(date +%s%N)
    now=$start
    xdotool keydown "$key"
    while [ $((now - start)) -lt 2000000000 ]; do
        window_shot "$window" held
        "$each" held
        now=$(date +%s%N)
    done
    xdotool keyup "$key"
    held_ms=$((($(date +%s%N) - start) / 1000000))
}

# The layout (1, 2, 3, or ? for none) that the arrow in the picture $1.ppm shows.
layout_of() {
    local layout
    crop "$1" corner "$corner"
    for layout in 1 2 3; do
        if same_picture corner "layout$layout"; then
            echo "$layout"
            return
        fi
    done
    echo "?"
}

# Adds the layout of the picture $1.ppm to `seen` when it differs from the last one there; a
# picture of none (taken while the corner was being repainted) counts as no change.
note_layout() {
    local layout
    layout=$(layout_of "$1")
    [ "$layout" = "?" ] || [ "$layout" = "${seen##* }" ] || seen="$seen $layout"
}

no_picture_work() { :; }

# Holding a key under the X server's repeat, a few times each, while a turn runs (as when a
# user holds a key while the cube moves): 5 switches the layout once, the right arrow turns the
# view one step per four repeats.
check_held() {
    # A misread repeat is not seen in every hold.
    local rounds=5
    open_program
    # The key layout arrow in the window's bottom right corner, for each of the three layouts.
    corner="40x30+$((window_w - 40))+$((window_h - 30))"
    crop fresh layout1 "$corner"
    local previous=fresh layout
    for layout in 2 3 1; do
        keys_to "$window" 5
        waiting "key 5 to show layout $layout"
        settled_window "layout_shown$layout" "$previous"
        previous=layout_shown$layout
        [ "$layout" = 1 ] || crop "$previous" "layout$layout" "$corner"
    done
    [ "$(layout_of layout_shown1)" = 1 ] || fail "three presses of 5 did not bring the first layout back"

    local round from=1 to
    for ((round = 1; round <= rounds; round++)); do
        to=$((from % 3 + 1))
        seen=$from
        keys_to "$window" 3
        hold_key 5 note_layout
        waiting "the picture to settle after 5 was held (round $round)"
        settled_window after5
        [ "$(layout_of after5)" != "?" ] ||
            fail "after 5 was held the arrow shows none of the three layouts (after5.ppm)"
        note_layout after5
        if [ "$seen" != "$from $to" ]; then
            problem "holding 5 for $held_ms ms (some $(((held_ms - repeat_delay) / repeat_interval)) key repeats) showed the layouts $seen in turn; it must switch once, from $from to $to (round $round of $rounds)"
            break
        fi
        from=$to
    done

    local presses most k found i
    for ((round = 1; round <= rounds; round++)); do
        keys_to "$window" Return
        waiting "the view at the start before the right arrow is held (round $round)"
        settled_window before_right
        keys_to "$window" 3
        hold_key Right no_picture_work
        waiting "the picture to settle after the right arrow was held (round $round)"
        settled_window held_right before_right
        # At most 1 + (held - delay) / interval presses, one more for the rounding; a step of 5
        # degrees for the first and each fourth after it.
        presses=$((2 + (held_ms - repeat_delay) / repeat_interval))
        most=$(((presses + 3) / 4))
        # The views of single presses from the start view, until one is the held one: the
        # first few at once, since the hold turned the view by close to the most steps.
        keys_to "$window" Return
        waiting "Enter to put the view back after the right arrow was held (round $round)"
        settled_window single0 held_right
        k=$((most > 4 ? most - 4 : 1)) found=0
        local presses_at_once=()
        for ((i = 0; i < k; i++)); do presses_at_once+=(Right); done
        keys_to "$window" "${presses_at_once[@]}"
        waiting "$k single presses of the right arrow to turn the view (round $round)"
        settled_window "single$k" single0
        same_picture "single$k" held_right && found=$k
        while [ "$found" -eq 0 ] && [ "$k" -lt "$most" ]; do
            k=$((k + 1))
            keys_to "$window" Right
            waiting "single press $k of the right arrow to turn the view (round $round)"
            settled_window "single$k" "single$((k - 1))"
            same_picture "single$k" held_right && found=$k
        done
        [ "$found" -ge 2 ] && continue
        # Further, only to say how far it turned.
        while [ "$found" -eq 0 ] && [ "$k" -lt $((presses + 4)) ]; do
            k=$((k + 1))
            keys_to "$window" Right
            waiting "single press $k of the right arrow, past the most steps (round $round)"
            settled_window "single$k" "single$((k - 1))"
            same_picture "single$k" held_right && found=$k
        done
        local what="to none of the views of $((most > 4 ? most - 4 : 1)) to $k single presses"
        [ "$found" -eq 0 ] || what="by $found steps ($((found * 5)) degrees), the view of $found single presses"
        problem "holding the right arrow for $held_ms ms (at most $presses presses with the repeats) turned the view $what; one step per four repeats is 2 to $most steps (round $round of $rounds)"
        break
    done
    quit_program
    [ ${#problems[@]} -eq 0 ] || exit 1
}

# Opens the menu $1 (Alt and its letter) and leaves its picture in $2.ppm; with $3, opens the
# submenu of its item $3 (1 = the first) instead and leaves that one's picture. The submenu is
# opened by the pointer resting on its item, which marks none of the submenu's items (the
# keyboard would mark the first, and a marked item looks neither enabled nor greyed). Closes
# them all again.
menu_picture() {
    local key=$1 name=$2 sub=${3:-} outer top height
    keys_to "$window" "alt+$key"
    waiting "the menu of Alt+$key ($name)"
    await_popup "$name"
    outer=$popup
    geometry "$outer"
    # The menu bar's height: the menu opens right below it.
    menu_bar_h=$((gy - window_y))
    if [ -n "$sub" ]; then
        read -r top height <<<"$(item_rows "$name" | sed -n "${sub}p")"
        [ -n "$height" ] || fail "the menu of Alt+$key shows no item $sub ($name.ppm)"
        xdotool mousemove "$((gx + 40))" "$((gy + top + height / 2))"
        waiting "the submenu of item $sub of the menu of Alt+$key ($name)"
        await_popup "$name" "$outer"
        # Escape closes one level.
        xdotool key Escape
    fi
    # The last Escape leaves the menu bar for the cube view.
    xdotool key Escape
    waiting "the menus of $name to close"
    await_popups_gone
    xdotool mousemove 0 0
}

# The toolbar's first button, Undo, from the window's settled picture $1.ppm.
undo_button() { darkest "$1" "26x24+0+$((menu_bar_h + 2))"; }

check_menus() {
    open_program
    # With nothing to undo.
    menu_picture c cube_start
    menu_picture e edit_start
    waiting "the picture to settle with the menus closed at the start"
    settled_window start_closed
    # After a turn, the menus opened again: the state of every item and button is shown anew.
    keys_to "$window" 3
    waiting "key 3 to turn the cube"
    settled_window turned fresh
    menu_picture c cube_normal
    menu_picture c solution_normal 1
    menu_picture c macro_normal 6
    menu_picture f file_normal
    waiting "the picture to settle with the menus closed after a turn"
    settled_window normal_closed
    # In construct mode (which empties the history).
    keys_to "$window" alt+c c
    waiting "Cube > Construct to show construct mode"
    settled_window construct normal_closed
    menu_picture c cube_construct
    menu_picture f file_construct

    # The Cube menu: Solution, Construct, Reset, Random, Random position, Macro, Enter moves…,
    # Undo, Redo.
    local cube_items=9
    expect_greyed "Cube > Undo with nothing to undo" \
        "$(item_darkest cube_start 8 $cube_items "the Cube menu at the start")" \
        "$(item_darkest cube_normal 8 $cube_items "the Cube menu after a turn")"
    expect_greyed "Cube > Enter moves… in construct mode" \
        "$(item_darkest cube_construct 7 $cube_items "the Cube menu in construct mode")" \
        "$(item_darkest cube_normal 7 $cube_items "the Cube menu after a turn")"
    # Edit: Copy moves, Copy position, Paste. Opened by its key, the menu marks its first
    # available item, so Copy moves is held against Paste in the same picture.
    expect_greyed "Edit > Copy moves with nothing to copy" \
        "$(item_darkest edit_start 1 3 "the Edit menu at the start")" \
        "$(item_darkest edit_start 3 3 "the Edit menu at the start")"
    expect_greyed "the toolbar's Undo button with nothing to undo" \
        "$(undo_button start_closed)" "$(undo_button normal_closed)"
    expect_greyed "Cube > Random in construct mode" \
        "$(item_darkest cube_construct 4 $cube_items "the Cube menu in construct mode")" \
        "$(item_darkest cube_normal 4 $cube_items "the Cube menu after a turn")"
    expect_greyed "Cube > Random position in construct mode" \
        "$(item_darkest cube_construct 5 $cube_items "the Cube menu in construct mode")" \
        "$(item_darkest cube_normal 5 $cube_items "the Cube menu after a turn")"
    # Solution: Find (brute-force), Solve any position, Hint, Reverse, Clear; the Solution item
    # itself greyed, or else Find.
    local solution_c solution_n
    solution_c=$(item_darkest cube_construct 1 $cube_items "the Cube menu in construct mode")
    solution_n=$(item_darkest cube_normal 1 $cube_items "the Cube menu after a turn")
    if [ "$solution_c" -lt $((solution_n + 60)) ]; then
        menu_picture c solution_construct 1
        expect_greyed "Cube > Solution > Find in construct mode" \
            "$(item_darkest solution_construct 1 5 "Cube > Solution in construct mode")" \
            "$(item_darkest solution_normal 1 5 "Cube > Solution after a turn")"
    fi
    # The macros: the Macro item itself greyed, or else each of its six items.
    local macro_c macro_n
    macro_c=$(item_darkest cube_construct 6 $cube_items "the Cube menu in construct mode")
    macro_n=$(item_darkest cube_normal 6 $cube_items "the Cube menu after a turn")
    if [ "$macro_c" -lt $((macro_n + 60)) ]; then
        menu_picture c macro_construct 6
        expect_greyed "Cube > Macro > Checkerboard in construct mode" \
            "$(item_darkest macro_construct 1 6 "Cube > Macro in construct mode")" \
            "$(item_darkest macro_normal 1 6 "Cube > Macro after a turn")"
    fi
    # File: About Tesseron, Help, Save replay, Load replay, Exit.
    expect_greyed "File > Save replay in construct mode" \
        "$(item_darkest file_construct 3 5 "the File menu in construct mode")" \
        "$(item_darkest file_normal 3 5 "the File menu after a turn")"
    quit_program
    [ ${#problems[@]} -eq 0 ] || exit 1
}

# Ctrl+S, my3turns, Enter after three turns, then the Open dialog's completion of "my3" loads it.
check_save() {
    open_program
    local previous=fresh key
    for key in 1 2 3; do
        keys_to "$window" "$key"
        waiting "key $key to turn the cube"
        settled_window "turn$key" "$previous"
        previous=turn$key
    done
    keys_to "$window" ctrl+s
    waiting "the file dialog of Ctrl+S"
    local dialog
    dialog=$(find_window "Save As" "$pid") || fail "Ctrl+S showed no file dialog; the program ended"
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 50 my3turns
    xdotool key Return
    waiting "the message after saving the replay as my3turns"
    local message
    message=$(find_window Cube "$pid") || fail "no message after saving; the program ended"
    keys_to "$message" Return
    local replays="$work/program/Replay"
    [ -s "$replays/my3turns.tsn" ] ||
        fail "saving as my3turns wrote no my3turns.tsn; $replays holds: $(cd "$replays" && printf '%s ' *)"

    keys_to "$window" alt+c r
    waiting "Cube > Reset to show the solved cube before loading"
    settled_window solved turn3
    same_picture solved fresh || fail "Cube > Reset did not show the solved cube of the fresh start"
    keys_to "$window" ctrl+o
    waiting "the file dialog of Ctrl+O"
    dialog=$(find_window Open "$pid") || fail "Ctrl+O showed no file dialog; the program ended"
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 50 my3
    # The completion offers only what the dialog lists (the *.tsn files).
    waiting "the Open dialog to offer a completion of my3 (my3turns.tsn among its files)"
    await_popup completion "$dialog"
    xdotool key Down Return
    waiting "the completion to fill in the file name"
    while [ -n "$(other_windows "$dialog")" ]; do sleep 0.05; done
    xdotool key Return
    waiting "the Open dialog to close after the completion of my3 was chosen"
    await_popups_gone
    waiting "the loaded replay to play its three turns"
    settled_window loaded solved
    same_picture loaded turn3 ||
        fail "the replay chosen in the Open dialog as the completion of my3 played another picture than the three turns saved (loaded.ppm against turn3.ppm)"
    quit_program
}

case "$check" in
reset | held | menus | save) "check_$check" ;;
*) fail "no check named $check (the checks: ${all_checks[*]})" ;;
esac
