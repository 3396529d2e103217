#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real tesseron on a virtual X display with random input for a while, then checks
that it is still there, said nothing of the sanitizers, and shows exactly what a fresh render
of its cube shows. Started by scripts/soak, which builds the program first.

Sections: arguments; the summary; the run.

The parts live beside this file: soak_x (the display, xdotool, screenshots and the program's
windows), soak_program (the work folder and the program), soak_driver (keys, focus and closing
what the program shows), soak_events (the random events), soak_check (the final check).

Everything the program writes stays in the work folder: it runs from a copy of its program
folder there, with HOME, the XDG folders and its single-instance socket there too, and the
file dialogs are only ever given names inside it.
"""

import argparse
import collections
import os
import shutil
import signal
import subprocess
import sys
import time

# The parts beside this file leave no compiled copies in the source tree.
sys.dont_write_bytecode = True

from soak_check import FinalCheck
from soak_common import OPENING_CLIENT, SoakFailure, log
from soak_events import Events
from soak_program import Program, Work
from soak_x import X, Display, Windows


# --- Arguments ---


def parse_arguments():
    parser = argparse.ArgumentParser(
        prog="scripts/soak",
        description="Random keys, drags, resizes and menu commands to the real program on "
        "a virtual display, then a check of the picture against a fresh render.")
    parser.add_argument("seconds", nargs="?", type=float, default=180,
                        help="how long to send events (default 180)")
    parser.add_argument("seed", nargs="?", type=int, default=None,
                        help="seed of the event sequence (default: from the clock)")
    parser.add_argument("--program-folder", required=True,
                        help="the build's bin/ folder with tesseron, tesseron-cli and resources")
    parser.add_argument("--fixtures", help="folder of replay and macro fixtures to load too")
    parser.add_argument("--suppressions", help="LeakSanitizer suppressions file")
    parser.add_argument("--keep", action="store_true",
                        help="keep the work folder even when the run passes")
    args = parser.parse_args()
    if args.seed is None:
        args.seed = int.from_bytes(os.urandom(4), "little") % 1000000000
    return args


# --- The summary ---


def summary(soak, elapsed, total_time):
    e = soak.events
    key_kinds = ["digit keys", "letter keys", "keypad keys", "arrow keys", "Enter", "Esc",
                 "Ctrl chords", "Alt+letters"]
    keys = sum(e[k] for k in key_kinds)
    kinds = ["held keys", "drags", "taps", "toolbar clicks", "resizes", "menu commands"]
    total = keys + sum(e[k] for k in kinds)
    log(f"events sent: {total} in {elapsed:.1f} s, the last {soak.tail_time:.1f} s of them at the "
        f"final check's size without resizes (the whole run with the check: {total_time:.1f} s)")
    log(f"  key presses {keys}: " + ", ".join(f"{k} {e[k]}" for k in key_kinds))
    log("  " + ", ".join(f"{k} {e[k]}" for k in kinds) +
        f" (and {e['resizes under a drag']} resizes under a drag)")
    within = ["pop-up items", "cubies placed", "dialogs opened", "dialogs confirmed",
              "keys inside dialogs", "replays saved", "replays loaded"]
    log("  with them: " + ", ".join(f"{k} {e[k]}" for k in within))
    menus = sorted((k[6:], v) for k, v in e.items() if k.startswith("menu: "))
    if menus:
        log("  menu commands: " + ", ".join(f"{k} {v}" for k, v in menus))
    if soak.closed:
        log("  windows closed: " + ", ".join(f"{k} {v}" for k, v in sorted(soak.closed.items())))
    for note, count in sorted(soak.notes.items()):
        log(f"  note: {note} ({count}x)")


# --- The run ---


def main():
    args = parse_arguments()
    for tool in ("Xvfb", "xdotool", "xprop", "xwd", "compare"):
        if not shutil.which(tool):
            print(f"soak: {tool} is missing (scripts/setup installs it)", file=sys.stderr)
            return 1
    work = Work(args.program_folder, args.fixtures)
    settings = work.write_start_settings(args.seed)
    log(f"seed {args.seed}, {args.seconds:g} s of events; work folder {work.root}")
    log("start settings: " + ", ".join(f"{k}={v}" for k, v in settings.items()))
    log(f"reproduce with: scripts/soak {args.seconds:g} {args.seed}")
    display = program = x = None
    soak = None
    started = time.monotonic()
    outcome = "FAIL"
    reason = ""
    try:
        display = Display(work)
        x = X(display.name)
        # Num Lock on, so that the keypad keys are digits.
        x.xdotool("key", "Num_Lock")
        program = Program(work, display.name, args.suppressions)
        windows = Windows(x, program)
        windows.find_main()
        soak = Events(args.seed, work, x, program, windows)
        soak.focus_main()
        time.sleep(0.5)
        w, h = soak.geometry()
        soak.chrome = (w - OPENING_CLIENT[0], h - OPENING_CLIENT[1])
        if soak.chrome[0] != 0 or not 0 < soak.chrome[1] < 200:
            raise SoakFailure(f"the window opened at {w}x{h}, which leaves no view of "
                              f"{OPENING_CLIENT[0]}x{OPENING_CLIENT[1]}")
        soak.size = (w, h)
        # The last part of the time goes to the events at the final check's size.
        tail = min(15.0, args.seconds * 0.15)
        soak.run_events(args.seconds - tail)
        check = FinalCheck(soak)
        markers, pixels = check.final_check(tail)
        check.quit()
        outcome = "PASS"
        when = ("after the final save (which changed the cube)" if check.saving_changed_the_cube
                else "before and after the final save")
        reason = (f"the screen equals a fresh render of the final colours {when} ({pixels} "
                  f"pixels, face markers {'on' if markers else 'off'}); no sanitizer report; "
                  f"Ctrl+Q ended the program with 0")
    except (SoakFailure, subprocess.TimeoutExpired) as failure:
        if isinstance(failure, subprocess.TimeoutExpired):
            reason = f"a tool did not answer: {failure}"
        else:
            reason = str(failure)
        if soak:
            soak.trace(f"failed: {reason}")
        if x:
            # What the screen showed when the run failed.
            try:
                x.screenshot(work.path("failure-screen.png"))
            except (subprocess.SubprocessError, OSError):
                pass
    finally:
        if program:
            program.stop()
        if display:
            display.stop()
    if soak:
        summary(soak, soak.events_time(), time.monotonic() - started)
    if program:
        lines = collections.Counter(
            line for line in program.stderr_text().splitlines() if line.strip())
        if lines:
            log(f"  the program's stderr has {sum(lines.values())} lines, {len(lines)} distinct:")
            # The work folder's name differs from run to run; the lines are told apart without it.
            for line, count in lines.most_common(5):
                log(f"    {count}x {line.replace(work.root, '<work>')[:160]}")
        mark = program.sanitizer_mark_anywhere()
        if outcome != "PASS" and mark:
            # The report's first lines: what went wrong and where.
            report = program.stderr_text().splitlines()
            first = next(i for i, line in enumerate(report) if mark in line)
            log("  the sanitizer's report (tesseron.stderr):")
            for line in report[first:first + 25]:
                log(f"    {line}")
    log(f"seed {args.seed}")
    log(f"outcome: {outcome}: {reason}")
    if outcome == "PASS" and not args.keep:
        shutil.rmtree(work.root, ignore_errors=True)
    else:
        log(f"screenshots and logs kept in {work.root}")
    return 0 if outcome == "PASS" else 1


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
