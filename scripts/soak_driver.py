# SPDX-License-Identifier: GPL-3.0-or-later
"""The soak's hands on the program: keys and text sent to it, each written to the event log,
and whatever it shows besides its main window answered and closed, so that the keys are with
the main window again. The events and the final check both act through it.

Sections: the event log and the program's state; keys and focus; closing what the program
shows; menus and dialogs.
"""

import collections
import random
import time

from soak_common import SoakFailure
from soak_x import SCREEN, is_menu


class Driver:
    def __init__(self, seed, work, x, program, windows):
        self.work = work
        self.x = x
        self.program = program
        self.windows = windows
        # The answers to what the program shows (which item of a pop-up, what to do in a
        # dialog) come from a generator of their own, so that a seed sends the same events
        # however quickly the program's windows come and go.
        self.react = random.Random(f"answers {seed}")
        self.events = collections.Counter()
        self.closed = collections.Counter()
        self.notes = collections.Counter()
        self.unnamed = 0
        self.started = time.monotonic()
        self.trace_file = open(work.path("events.log"), "w")

    # --- The event log and the program's state ---

    def trace(self, what):
        """One line of the event log in the work folder, which a failed run keeps."""
        self.trace_file.write(f"{time.monotonic() - self.started:8.3f} {what}\n")
        self.trace_file.flush()

    def note(self, what):
        self.trace(f"note: {what}")
        self.notes[what] += 1

    def check_alive(self):
        if not self.program.alive():
            raise SoakFailure(
                f"the program ended during the run with status {self.program.process.returncode}")
        mark = self.program.sanitizer_report()
        if mark:
            raise SoakFailure(f"the program's stderr shows a sanitizer report ({mark})")

    # The window's size as the X server has it.
    def geometry(self):
        out = self.x.xdotool("getwindowgeometry", "--shell", self.windows.main).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["WIDTH"]), int(values["HEIGHT"])

    # --- Keys and focus ---

    def key(self, *keys, delay=15):
        self.trace("key " + " ".join(keys))
        self.x.xdotool("key", "--delay", str(delay), *keys)

    def type_text(self, text):
        self.trace(f"type {text}")
        self.x.xdotool("type", "--delay", "5", text)

    def pointer_aside(self):
        # Keys open menus at the top left; a pointer resting on one would pick its item.
        self.x.xdotool("mousemove", str(SCREEN[0] - 1), str(SCREEN[1] - 1))

    def focus_main(self):
        self.x.xdotool("windowfocus", "--sync", self.windows.main)

    # --- Closing what the program shows ---

    def close_windows(self, pick_items=False):
        """Closes whatever the program shows besides its main window, newest first, with Esc;
        with pick_items a pop-up sometimes gets one of its items instead. The keys must then be
        with the main window again."""
        deadline = time.monotonic() + 20
        closed = []
        picked = set()
        while True:
            self.check_alive()
            others = self.windows.others()
            if not others:
                break
            if time.monotonic() > deadline:
                raise SoakFailure("a window does not close: " +
                                  ", ".join(f"{kind} '{name}'" for _, kind, name in others))
            window = others[-1]
            if window[1] == "WINDOW" and not window[2]:
                # A window without its title yet: given a moment, it says what it is.
                time.sleep(0.3)
                window = (window[0],) + self.windows.kind(window[0])
                if window[1] == "GONE":
                    continue
                if not window[2]:
                    self.unnamed += 1
                    self.x.screenshot(self.work.path(f"unnamed-window-{self.unnamed}.png"))
            if window[0] not in [w[0] for w in closed]:
                closed.append(window)
            self.trace(f"closing {window}")
            if is_menu(window):
                # One item per pop-up: a greyed one leaves it open, and Esc closes it then.
                if pick_items and window[0] not in picked and self.react.random() < 0.6:
                    picked.add(window[0])
                    # The construct pop-up's Place, Delete and Rotate; in any other pop-up the
                    # events can open (the toolbar's, a menu's), these letters pick no Exit.
                    self.key(self.react.choice(["p", "d", "r"]))
                    self.events["pop-up items"] += 1
                else:
                    self.key("Escape")
                self.closed["pop-up menu"] += 1
            else:
                self.handle_dialog(window)
            time.sleep(0.05)
        if closed:
            names = [f"'{name}'" if kind == "WINDOW" else "a pop-up" for _, kind, name in closed]
            self.restore_focus(" and ".join(names) + " closed")

    def handle_dialog(self, window):
        wid, kind, name = window
        # Keys go to the focused window; a dialog without the focus would never see Esc.
        if self.windows.focus() != wid:
            self.x.xdotool("windowfocus", wid)
            time.sleep(0.05)
        if name == "Place cubies" and self.react.random() < 0.5:
            self.key(*self.react.choices(["Right", "Left", "Down", "Up"], k=3), "Return")
            self.events["cubies placed"] += 1
        else:
            self.key("Escape")
        self.closed[name or kind] += 1

    def restore_focus(self, why):
        deadline = time.monotonic() + 1.0
        while self.windows.focus() != self.windows.main and time.monotonic() < deadline:
            time.sleep(0.05)
        if self.windows.focus() != self.windows.main:
            # Not a failure of the run: noted, since the keys would be dead for a user too.
            self.note(f"keys not back with the main window after {why}")
            self.focus_main()

    def focus_check(self):
        # A window that opened late (the help after a click on its button, say) goes first.
        self.close_windows()
        focus = self.windows.focus()
        if focus != self.windows.main:
            what = self.windows.kind(focus) if focus.isdigit() else ""
            self.trace(f"focus is on {focus} {what}")
            self.note("keys not with the main window before a command")
            self.focus_main()

    # --- Menus and dialogs ---

    def open_menu(self, caption_key):
        self.pointer_aside()
        self.key(caption_key)
        # A window too narrow for the menu bar has its captions in the bar's own pop-up, where
        # Alt and a letter reach none of them.
        return self.windows.wait_for(is_menu, 1.0) is not None

    def menu_path(self, caption_key, *letters):
        if not self.open_menu(caption_key):
            self.note(f"{caption_key} opened no menu")
            return
        for letter in letters:
            self.key(letter)
            time.sleep(0.05)

    def wait_dialog(self, timeout=1.2):
        return self.windows.wait_for(lambda w: not is_menu(w), timeout)

    def focus_dialog(self, window):
        """Waits until a dialog just shown has the keys: typed before, a name would go partly
        to the main window."""
        deadline = time.monotonic() + 2.0
        while self.windows.focus() != window[0]:
            if time.monotonic() > deadline:
                self.note(f"'{window[2]}' did not take the keys by itself")
                self.x.xdotool("windowfocus", "--sync", window[0])
                break
            time.sleep(0.02)
