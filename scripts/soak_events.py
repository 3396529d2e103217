# SPDX-License-Identifier: GPL-3.0-or-later
"""The events of a soak: key bursts, held keys, drags and taps, toolbar clicks, resizes and
menu commands with the dialogs they open, drawn from the seed one step at a time.

Sections: keys; the pointer; resizes; menu commands; dialogs; steps and the run.
"""

import math
import os
import random
import time

from soak_common import CHECK_CLIENT, OPENING_CLIENT
from soak_driver import Driver
from soak_x import SCREEN, is_menu

# Replays longer than this are not loaded: their playback would take minutes at the normal
# speed, and the keys that turn the cube are refused meanwhile.
LONGEST_LOADED_REPLAY = 60


class Events(Driver):
    def __init__(self, seed, work, x, program, windows):
        super().__init__(seed, work, x, program, windows)
        # The plan of events comes from one generator, the answers from the driver's other.
        self.random = random.Random(seed)
        self.saved = 0
        self.size = OPENING_CLIENT
        self.chrome = (0, 0)
        self.events_started = self.events_ended = None
        # The last seconds before the final check keep the identity view and the window's size.
        self.tail = False
        self.tail_time = 0.0

    # --- Keys ---

    def random_key(self):
        r = self.random.random()
        if r < 0.22:
            keys = [str(self.random.randint(1, 9))]
            kind = "digit keys"
        elif r < 0.30:
            shift = "shift+" if self.random.random() < 0.5 else ""
            keys = [shift + self.random.choice("urfdlbmes")]
            kind = "letter keys"
        elif r < 0.45:
            keys = [f"KP_{self.random.randint(1, 9)}"]
            kind = "keypad keys"
        elif r < 0.65 and not self.tail:
            keys = [self.random.choice(["Left", "Right", "Up", "Down"])]
            kind = "arrow keys"
        elif r < 0.65:
            keys = [str(self.random.randint(1, 9))]
            kind = "digit keys"
        elif r < 0.72:
            keys = [self.random.choice(["Return", "KP_Enter"])]
            kind = "Enter"
        elif r < 0.77:
            keys = ["Escape"]
            kind = "Esc"
        elif r < 0.90:
            # Ctrl chords, Ctrl+Q (the end of the program) never; Ctrl+S and Ctrl+O open
            # their file dialogs, Ctrl+M its dialog and Ctrl+V perhaps a warning: menu
            # commands here.
            letters = "abcdefghijklnprtuwxyz0123456789"
            choice = self.random.random()
            if choice < 0.3:
                keys = ["ctrl+z"]
            elif choice < 0.45:
                keys = ["ctrl+y"]
            elif choice < 0.55:
                keys = ["ctrl+shift+z"]
            else:
                keys = [f"ctrl+{self.random.choice(letters)}"]
            kind = "Ctrl chords"
        else:
            # Alt and a letter that is no menu's: the menus' own letters are menu commands.
            keys = [f"alt+{self.random.choice('abdghijklmnpqrstuwxyz')}"]
            kind = "Alt+letters"
        self.events[kind] += 1
        return keys[0]

    def key_burst(self):
        """A few keys in a row, none of which opens anything."""
        keys = [self.random_key() for _ in range(self.random.randint(1, 10))]
        self.key(*keys, delay=self.random.randint(2, 25))

    def held_key(self):
        keys = [str(self.random.randint(1, 9)), f"KP_{self.random.randint(1, 9)}", "Return"]
        if not self.tail:
            keys += ["Left", "Right", "Up", "Down"]
        key = self.random.choice(keys)
        hold = f"{self.random.uniform(0.2, 1.2):.2f}"
        self.trace(f"hold {key} {hold}")
        self.x.xdotool("keydown", key, "sleep", hold, "keyup", key)
        self.events["held keys"] += 1

    # --- The pointer ---

    def in_view_allowed(self):
        # The menu bar wraps on a narrow window and a press on it opens a menu, which a drag
        # could then walk to any item: presses in the window only where it is wide enough.
        w, h = self.size
        return w >= 300 and h > self.chrome[1] + 10

    def point_in_view(self):
        w, h = self.size
        return (self.random.randrange(0, w), self.random.randrange(self.chrome[1], h))

    def point_outside(self):
        w, h = self.size
        if w >= SCREEN[0] and h >= SCREEN[1]:
            return None
        while True:
            x = self.random.randrange(0, SCREEN[0])
            y = self.random.randrange(0, SCREEN[1])
            if x >= w or y >= h:
                return x, y

    def anywhere(self):
        # Moves may go anywhere, off the cube and off the window, even beyond the screen.
        if self.random.random() < 0.1:
            return (self.random.randint(-50, SCREEN[0] + 50),
                    self.random.randint(-50, SCREEN[1] + 50))
        if self.in_view_allowed() and self.random.random() < 0.7:
            return self.point_in_view()
        return self.random.randrange(0, SCREEN[0]), self.random.randrange(0, SCREEN[1])

    def point_on_cube(self):
        """A point well inside the cube's outline at the final check's size and the identity
        view: the fit makes the hexagon (480 - 40) / 1.2 wide there, so its inner circle has
        that half width as radius; four fifths of it keep clear of the edge."""
        radius = 0.8 * (CHECK_CLIENT[0] - 40) / 1.2 / 2
        r = radius * self.random.random() ** 0.5
        a = self.random.uniform(0, 2 * math.pi)
        return (int(CHECK_CLIENT[0] / 2 + r * math.cos(a)),
                int(self.chrome[1] + CHECK_CLIENT[1] / 2 + r * math.sin(a)))

    def drag(self, tap=False):
        start = None
        if self.tail:
            # A drag from a sticker turns a slice and leaves the view as it is.
            start = self.point_on_cube()
        elif self.in_view_allowed() and self.random.random() < 0.85:
            start = self.point_in_view()
        if start is None:
            start = self.point_outside()
        if start is None:
            self.events["drags skipped (no free place)"] += 1
            return
        command = ["mousemove", str(start[0]), str(start[1]), "mousedown", "1"]
        steps = 0 if tap else self.random.randint(1, 8)
        resized = False
        for _ in range(steps):
            px, py = self.anywhere()
            command += ["sleep", f"{self.random.uniform(0, 0.05):.3f}", "mousemove", str(px),
                        str(py)]
            if not self.tail and not resized and self.random.random() < 0.02:
                # The window changes size under a drag.
                w, h = self.random_size()
                command += ["windowsize", self.windows.main, str(w), str(h)]
                resized = True
        command += ["mouseup", "1"]
        self.trace(" ".join(command))
        self.x.xdotool(*command)
        if resized:
            self.size = self.geometry()
            self.events["resizes under a drag"] += 1
        self.events["taps" if tap else "drags"] += 1
        if tap:
            # In construct mode a tap opens the pop-up: given a moment, it gets an item.
            self.windows.wait_for(is_menu, 0.3)
        self.close_windows(pick_items=True)

    def toolbar_click(self):
        if not self.in_view_allowed():
            return self.drag()
        button = self.random.randrange(5)
        x = 15 + 25 * button + self.random.randint(-5, 5)
        y = self.chrome[1] - 16 + self.random.randint(-4, 4)
        self.trace(f"toolbar click {x} {y}")
        self.x.xdotool("mousemove", str(x), str(y), "click", "1")
        self.events["toolbar clicks"] += 1
        # The help button's window, given a moment to appear.
        self.windows.wait_for(lambda w: True, 0.3)
        self.close_windows(pick_items=True)

    # --- Resizes ---

    def random_size(self):
        r = self.random.random()
        if r < 0.08:
            w, h = 1, 1
        elif r < 0.25:
            w, h = self.random.randint(1, 60), self.random.randint(1, 60)
        elif r < 0.45:
            w, h = self.random.randint(60, 320), self.random.randint(60, 320)
        elif r < 0.85:
            w, h = self.random.randint(300, SCREEN[0]), self.random.randint(300, SCREEN[1])
        elif r < 0.95:
            w, h = self.random.randint(1000, 4000), self.random.randint(800, 3000)
        else:
            w, h = 4000, 3000
        return w, h

    def resize(self):
        w, h = self.random_size()
        self.trace(f"resize {w}x{h}")
        self.x.xdotool("windowsize", self.windows.main, str(w), str(h))
        self.size = self.geometry()
        self.events["resizes"] += 1

    # --- Menu commands ---

    def menu_command(self):
        """One command of the menus (or its shortcut), with what it opens handled."""
        commands = [
            ("About", 4), ("Help", 3), ("Save replay", 8), ("Load replay", 8), ("Find", 4),
            ("Reverse", 3), ("Clear", 3), ("Construct", 4), ("Reset", 4), ("Random", 4),
            ("Macro", 6), ("Undo", 3), ("Redo", 3), ("Rotate", 4), ("Colors", 4),
            ("menu opened and closed", 4), ("F10", 2), ("construct session", 3),
        ]
        name = self.random.choices([c[0] for c in commands], [c[1] for c in commands])[0]
        self.events["menu commands"] += 1
        self.events[f"menu: {name}"] += 1
        self.trace(f"menu command {name}")
        if self.random.random() < 0.5:
            # Long enough for a turn to end: Find, Construct and the files want the cube still.
            time.sleep(0.6)
        self.focus_check()
        shortcut = self.random.random() < 0.4
        if name == "About":
            self.menu_path("alt+f", "a")
            self.dialog("About Tesseron")
        elif name == "Help":
            if shortcut:
                self.key("F1")
            else:
                self.menu_path("alt+f", "h")
            self.dialog("Tesseron help")
        elif name == "Save replay":
            if shortcut:
                self.key("ctrl+s")
            else:
                self.menu_path("alt+f", "s")
            self.save_dialog()
        elif name == "Load replay":
            if shortcut:
                self.key("ctrl+o")
            else:
                self.menu_path("alt+f", "l")
            self.load_dialog()
        elif name == "Find":
            self.menu_path("alt+c", "s", "f")
            # The search runs behind its dialog for a moment, then Esc stops it; a result that
            # comes first shows in a message box, which Esc closes too.
            if self.windows.wait_for(lambda w: not is_menu(w), 1.5):
                time.sleep(self.react.uniform(0, 1.5))
        elif name == "Reverse":
            self.menu_path("alt+c", "s", "r")
        elif name == "Clear":
            self.menu_path("alt+c", "s", "c")
        elif name == "Construct":
            self.menu_path("alt+c", "c")
        elif name == "Reset":
            self.menu_path("alt+c", "r")
        elif name == "Random":
            self.menu_path("alt+c", "n")
        elif name == "Macro":
            if self.open_menu("alt+c"):
                self.key("m")
                time.sleep(0.1)
                self.key(*(["Down"] * self.react.randint(0, 6)), "Return")
        elif name == "Undo":
            if shortcut:
                self.key("ctrl+z")
            else:
                self.menu_path("alt+c", "u")
        elif name == "Redo":
            if shortcut:
                self.key(self.random.choice(["ctrl+y", "ctrl+shift+z"]))
            else:
                self.menu_path("alt+c", "d")
        elif name == "Rotate":
            self.menu_path("alt+o", "r")
            # Confirmed only as it opened: a slower speed would outlast the final check.
            self.dialog("Option:rotate", inner_keys=True, may_accept=True)
        elif name == "Colors":
            self.menu_path("alt+o", "c")
            self.dialog(None, inner_keys=True, may_accept=True)
        elif name == "menu opened and closed":
            if self.open_menu(self.random.choice(["alt+f", "alt+c", "alt+o"])):
                self.key(*(["Right"] * self.react.randint(0, 3)), "Escape")
        elif name == "construct session":
            self.construct_session()
        elif name == "F10":
            self.pointer_aside()
            self.key("F10")
            if self.windows.wait_for(is_menu, 2.0):
                # The File menu opens with About picked: Enter shows it.
                self.key(self.react.choice(["Escape", "Return"]))
        self.close_windows()

    def construct_session(self):
        """Construct mode on, a few cubies deleted, twisted or placed back through the pop-up
        at the tapped sticker (and the place dialog when several would fit), then an attempt to
        leave, which stays refused while a cubie is out."""
        if not self.in_view_allowed():
            # Room for the menu bar and the cube first.
            w = self.random.randint(300, SCREEN[0])
            h = self.random.randint(self.chrome[1] + 200, SCREEN[1])
            self.trace(f"resize {w}x{h}")
            self.x.xdotool("windowsize", self.windows.main, str(w), str(h))
            self.size = self.geometry()
            self.events["resizes"] += 1
        self.menu_path("alt+c", "c")
        self.close_windows()
        w, h = self.size
        view_h = h - self.chrome[1]
        reach = min(w, view_h)
        # Near the middle of the view, where the cube is.
        points = [(int(w / 2 + self.random.uniform(-0.35, 0.35) * reach),
                   int(self.chrome[1] + view_h / 2 + self.random.uniform(-0.35, 0.35) * reach))
                  for _ in range(self.random.randint(2, 5))]
        # Mostly Delete at each point, then Place back at some of them: with two cubies of a
        # kind out, Place asks which one in its dialog.
        taps = [(p, self.random.choices(["d", "r", "p"], [6, 2, 2])[0]) for p in points]
        taps += [(p, "p") for p in points if self.random.random() < 0.6]
        for (x, y), letter in taps:
            self.trace(f"construct tap {x} {y}")
            self.x.xdotool("mousemove", str(x), str(y), "click", "1")
            self.events["taps"] += 1
            if self.windows.wait_for(is_menu, 0.5):
                self.key(letter)
                self.events["pop-up items"] += 1
                self.closed["pop-up menu"] += 1
                if letter == "p" and self.wait_dialog(0.5):
                    self.events["dialogs opened"] += 1
            self.close_windows(pick_items=True)
        if self.random.random() < 0.5:
            self.menu_path("alt+c", "c")

    # --- Dialogs ---

    def dialog(self, expected, inner_keys=False, may_accept=False):
        """A dialog the command opens: perhaps keys that walk and move its controls, then Esc
        (by close_windows) or, where may_accept allows, sometimes Enter. A dialog whose
        changes must not be kept (expected "Option:rotate") is confirmed only untouched."""
        window = self.wait_dialog()
        if not window:
            return
        self.events["dialogs opened"] += 1
        touched = inner_keys and self.react.random() < 0.7
        if touched and expected == "Option:rotate":
            may_accept = False
        if touched:
            # Walks the dialog's controls and moves them; Esc then must undo it all.
            keys = self.react.choices(["Tab", "Left", "Right", "Up", "Down", "Home", "End",
                                        "Prior", "Next"], k=self.react.randint(1, 12))
            self.key(*keys)
            self.events["keys inside dialogs"] += len(keys)
        time.sleep(self.react.uniform(0, 0.3))
        if may_accept and self.react.random() < 0.15:
            # OK: the settings file in the work folder is written, and the final check reads it.
            self.key("Return")
            self.events["dialogs confirmed"] += 1
            self.closed[window[2]] += 1

    def save_dialog(self):
        window = self.wait_dialog()
        if not window:
            return
        self.events["dialogs opened"] += 1
        if self.react.random() < 0.3:
            return  # cancelled by close_windows
        self.saved += 1
        target = os.path.join(self.work.replays, f"soak-{self.saved:04d}.tsn")
        self.focus_dialog(window)
        self.type_text(target)
        self.key("Return")
        self.closed[window[2]] += 1
        # "Cube" says it is saved, "Error" that it is not; either is closed with Esc.
        box = self.windows.wait_for(lambda w: w[2] in ("Cube", "Error"), 3.0)
        if box and box[2] == "Error":
            self.note("a replay save in the work folder failed")
        self.events["replays saved"] += 1 if os.path.exists(target) else 0

    def load_dialog(self):
        window = self.wait_dialog()
        if not window:
            return
        self.events["dialogs opened"] += 1
        if self.react.random() < 0.4:
            return
        choices = []
        for name in sorted(os.listdir(self.work.replays)):
            path = os.path.join(self.work.replays, name)
            try:
                with open(path, "rb") as f:
                    lines = f.read(200000).count(b"\n")
            except OSError:
                continue
            if lines <= LONGEST_LOADED_REPLAY:
                choices.append(path)
        if not choices:
            return
        self.focus_dialog(window)
        self.type_text(self.react.choice(choices))
        self.key("Return")
        self.closed[window[2]] += 1
        self.events["replays loaded"] += 1

    # --- Steps and the run ---

    def pause(self):
        r = self.random.random()
        if r < 0.80:
            time.sleep(self.random.uniform(0, 0.005))
        elif r < 0.98:
            time.sleep(self.random.uniform(0.02, 0.15))
        else:
            # Long enough for a turn to end and the next key to turn again.
            time.sleep(self.random.uniform(0.5, 1.2))

    def step(self):
        r = self.random.random()
        if r < 0.55:
            self.key_burst()
            # Should a key open something after all, it is closed at once.
            self.close_windows(pick_items=True)
        elif r < 0.58:
            self.held_key()
            self.close_windows(pick_items=True)
        elif r < 0.73:
            self.drag()
        elif r < 0.77:
            self.drag(tap=True)
        elif r < 0.80:
            self.toolbar_click()
        elif r < 0.86 and not self.tail:
            self.resize()
        else:
            self.menu_command()
        self.check_alive()
        self.pause()

    def run_events(self, seconds):
        self.events_started = time.monotonic()
        end = self.events_started + seconds
        while time.monotonic() < end:
            self.step()
        self.events_ended = time.monotonic()

    def run_tail(self, seconds):
        """The events of the final check's last seconds: no resizes, no arrow keys, drags only
        from the cube."""
        self.tail = True
        tail_start = time.monotonic()
        while time.monotonic() < tail_start + seconds:
            self.step()
        self.events_ended = time.monotonic()
        self.tail_time = self.events_ended - tail_start

    def events_time(self):
        if self.events_started is None:
            return 0.0
        return (self.events_ended or time.monotonic()) - self.events_started
