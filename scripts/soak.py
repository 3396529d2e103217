#!/usr/bin/env python3
"""Drives the real tesseron on a virtual X display with random input for a while, then checks
that it is still there, said nothing of the sanitizers, and shows exactly what a fresh render
of its cube shows. Started by scripts/soak, which builds the program first.

Sections: arguments; the work folder; the display and the program; windows; input; the
events; the final check; the summary.

Everything the program writes stays in the work folder: it runs from a copy of its program
folder there, with HOME, the XDG folders and its single-instance socket there too, and the
file dialogs are only ever given names inside it.
"""

import argparse
import collections
import math
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The opening client size of the program and the size of the final check: tall, so that the
# cube, fitted to the width, stays well clear of the status line at the bottom.
OPENING_CLIENT = (480, 536)
CHECK_CLIENT = (480, 720)
# The bottom rows left out of the comparison: the status line's text (the turn counter, which a
# fresh render cannot know) and the key layout indicator.
STATUS_STRIP = 40
SCREEN = (1280, 1024)
# Replays longer than this are not loaded: their playback would take minutes at the normal
# speed, and the keys that turn the cube are refused meanwhile.
LONGEST_LOADED_REPLAY = 60

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer")


class SoakFailure(Exception):
    pass


def log(message):
    print(f"soak: {message}", flush=True)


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


# --- The work folder ---


class Work:
    """The temporary folder: the program folder copy, home, runtime folder, logs, pictures."""

    def __init__(self, program_folder, fixtures):
        self.root = tempfile.mkdtemp(prefix="tesseron-soak.")
        self.program = os.path.join(self.root, "program")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "run")
        self.replays = os.path.join(self.program, "Replay")
        os.makedirs(self.program)
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        # A copy, not a link: the program finds its folder from its own resolved path.
        shutil.copy2(os.path.join(program_folder, "tesseron"), self.program)
        for folder in ("Help", "Macro", "Replay"):
            source = os.path.join(program_folder, folder)
            if os.path.isdir(source):
                shutil.copytree(source, os.path.join(self.program, folder))
        os.makedirs(self.replays, exist_ok=True)
        if fixtures and os.path.isdir(fixtures):
            for name in sorted(os.listdir(fixtures)):
                if name.endswith((".tsn", ".mac")):
                    shutil.copy2(os.path.join(fixtures, name),
                                 os.path.join(self.replays, "fixture-" + name))
        self.cli = os.path.join(program_folder, "tesseron-cli")
        self.stderr_path = os.path.join(self.root, "tesseron.stderr")
        self.stdout_path = os.path.join(self.root, "tesseron.stdout")

    def path(self, name):
        return os.path.join(self.root, name)

    def write_start_settings(self, seed):
        """A settings file for the start, drawn from the seed: most runs have the free view
        drags, some the sliders; both rotation modes; the normal speed mostly, some faster ones
        (never slower, so that a replay's playback ends in time for the final check)."""
        pick = random.Random(f"settings {seed}")
        settings = {
            "AStep": pick.choice([10, 10, 10, 15, 30, 45, 90]),
            "HideBars": 0 if pick.random() < 0.35 else 1,
            "RotBy": 0 if pick.random() < 0.35 else 1,
        }
        with open(os.path.join(self.program, "Tesseron.ini"), "w") as f:
            for key, value in settings.items():
                f.write(f"{key}={value}\n")
        return settings


# --- The display and the program ---


class Display:
    def __init__(self, work):
        read_end, write_end = os.pipe()
        self.log = open(work.path("xvfb.log"), "w")
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=self.log, stderr=subprocess.STDOUT,
            start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            raise SoakFailure("Xvfb did not start (see xvfb.log)")
        self.name = ":" + number.decode().strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.log.close()


class X:
    """xdotool and friends on the virtual display."""

    def __init__(self, display):
        self.env = dict(os.environ, DISPLAY=display)

    def run(self, *args, check=False, timeout=20):
        result = subprocess.run(list(args), env=self.env, capture_output=True, text=True,
                                timeout=timeout)
        if check and result.returncode != 0:
            raise SoakFailure(f"{' '.join(args)} failed: {result.stderr.strip()}")
        return result

    def xdotool(self, *args):
        return self.run("xdotool", *args)

    def screenshot(self, path):
        """The screen's pixels into path (PPM, PNG, ... by its ending). xwd reads them; convert
        only changes the format (a PPM has no time stamp, so equal pictures give equal files)."""
        xwd = path + ".xwd"
        with open(xwd, "wb") as out:
            subprocess.run(["xwd", "-root", "-silent"], env=self.env, stdout=out, check=True,
                           timeout=20)
        subprocess.run([convert_tool(), "xwd:" + xwd, path], check=True, timeout=60)
        os.remove(xwd)


def convert_tool():
    # ImageMagick's own convert, where a wrapper of the same name sits earlier on the path.
    return "/usr/bin/convert" if os.access("/usr/bin/convert", os.X_OK) else "convert"


class Program:
    def __init__(self, work, display, suppressions):
        env = dict(os.environ)
        for variable in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "SESSION_MANAGER",
                         "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(variable, None)
        env.update(
            DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=work.home,
            XDG_RUNTIME_DIR=work.runtime, XDG_CONFIG_HOME=os.path.join(work.home, ".config"),
            XDG_CACHE_HOME=os.path.join(work.home, ".cache"),
            XDG_DATA_HOME=os.path.join(work.home, ".local/share"),
            ASAN_OPTIONS="detect_leaks=1",
            UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
        if suppressions:
            env["LSAN_OPTIONS"] = f"suppressions={suppressions}:print_suppressions=0"
        self.stdout = open(work.stdout_path, "w")
        self.stderr = open(work.stderr_path, "w")
        self.process = subprocess.Popen([os.path.join(work.program, "tesseron")],
                                        cwd=work.home, env=env, stdout=self.stdout,
                                        stderr=self.stderr, stdin=subprocess.DEVNULL,
                                        start_new_session=True)
        self.work = work
        self.scanned = 0
        self.tail = ""

    @property
    def pid(self):
        return self.process.pid

    def alive(self):
        return self.process.poll() is None

    def stderr_text(self):
        with open(self.work.stderr_path, errors="replace") as f:
            return f.read()

    def sanitizer_report(self):
        """The first sanitizer mark in what the program wrote to stderr since the last look (a
        line cut by the last look is looked at again)."""
        with open(self.work.stderr_path, "rb") as f:
            f.seek(self.scanned)
            new = f.read()
        self.scanned += len(new)
        text = self.tail + new.decode(errors="replace")
        self.tail = text[-200:]
        return next((mark for mark in SANITIZER_MARKS if mark in text), None)

    def sanitizer_mark_anywhere(self):
        text = self.stderr_text()
        return next((mark for mark in SANITIZER_MARKS if mark in text), None)

    def stop(self):
        if self.alive():
            self.process.kill()
            self.process.wait()
        self.stdout.close()
        self.stderr.close()


# --- Windows ---


class Windows:
    """The program's windows on screen: the main window and whatever else it shows."""

    def __init__(self, x, program):
        self.x = x
        self.program = program
        self.main = None
        self.kinds = {}

    def find_main(self, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.program.alive():
                raise SoakFailure("the program ended before it showed its window")
            result = self.x.xdotool("search", "--onlyvisible", "--pid", str(self.program.pid),
                                    "--name", "^Tesseron$")
            ids = result.stdout.split()
            if ids:
                self.main = ids[0]
                return self.main
            time.sleep(0.1)
        raise SoakFailure("no window titled Tesseron appeared")

    def kind(self, window):
        """(kind, name) of a window: POPUP for menus and the like, TOOLTIP, WINDOW for dialogs
        and other top-level windows, or GONE for one that has been destroyed meanwhile. Pop-ups are the windows that bypass the window
        manager; their window type alone would not do, since Qt shows a menu again with only
        the type "normal"."""
        if window not in self.kinds:
            info = self.x.run("xwininfo", "-id", window)
            if info.returncode != 0:
                return "GONE", ""
            out = info.stdout
            name = re.search(r'Window id: \S+ "(.*)"', out)
            name = name.group(1) if name else ""
            if "Override Redirect State: yes" in out:
                types = self.x.run("xprop", "-id", window, "_NET_WM_WINDOW_TYPE").stdout
                kind = "TOOLTIP" if "_NET_WM_WINDOW_TYPE_TOOLTIP" in types else "POPUP"
            else:
                kind = "WINDOW"
            # A dialog whose title is not there yet is asked again next time.
            if kind != "WINDOW" or name:
                self.kinds[window] = (kind, name)
            return kind, name
        return self.kinds[window]

    def others(self):
        """The program's visible windows besides the main one, tool tips left out; newest last."""
        result = self.x.xdotool("search", "--onlyvisible", "--pid", str(self.program.pid))
        found = []
        for window in result.stdout.split():
            if window == self.main:
                continue
            kind, name = self.kind(window)
            if kind in ("TOOLTIP", "GONE"):
                continue
            found.append((window, kind, name))
        return sorted(found, key=lambda w: int(w[0]))

    def wait_for(self, predicate, timeout):
        deadline = time.monotonic() + timeout
        while True:
            windows = self.others()
            match = [w for w in windows if predicate(w)]
            if match:
                return match[-1]
            if time.monotonic() >= deadline or not self.program.alive():
                return None
            time.sleep(0.05)

    def focus(self):
        result = self.x.xdotool("getwindowfocus")
        return result.stdout.strip()


def is_menu(window):
    return window[1] == "POPUP"


# --- Input ---


class Soak:
    def __init__(self, args, work, x, program, windows):
        self.args = args
        self.work = work
        self.x = x
        self.program = program
        self.windows = windows
        # The plan of events comes from one generator and the answers to what the program
        # shows (which item of a pop-up, what to do in a dialog) from another, so that a seed
        # sends the same events however quickly the program's windows come and go.
        self.random = random.Random(args.seed)
        self.react = random.Random(f"answers {args.seed}")
        self.events = collections.Counter()
        self.closed = collections.Counter()
        self.notes = collections.Counter()
        self.saved = 0
        self.unnamed = 0
        self.size = OPENING_CLIENT
        self.chrome = (0, 0)
        self.started = time.monotonic()
        self.events_started = self.events_ended = None
        # The last seconds before the final check keep the identity view and the window's size.
        self.tail = False
        self.tail_time = 0.0
        self.saving_changed_the_cube = False
        self.trace_file = open(work.path("events.log"), "w")

    def trace(self, what):
        """One line of the event log in the work folder, which a failed run keeps."""
        self.trace_file.write(f"{time.monotonic() - self.started:8.3f} {what}\n")
        self.trace_file.flush()

    # The window's size as the X server has it.
    def geometry(self):
        out = self.x.xdotool("getwindowgeometry", "--shell", self.windows.main).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def check_alive(self):
        if not self.program.alive():
            raise SoakFailure(
                f"the program ended during the run with status {self.program.process.returncode}")
        mark = self.program.sanitizer_report()
        if mark:
            raise SoakFailure(f"the program's stderr shows a sanitizer report ({mark})")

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

    # --- The events ---

    def random_key(self):
        r = self.random.random()
        if r < 0.30:
            keys = [str(self.random.randint(1, 9))]
            kind = "digit keys"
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
            # their file dialogs and are menu commands here.
            letters = "abcdefghijklmnprtuvwxyz0123456789"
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
            keys = [f"alt+{self.random.choice('abdeghijklmnpqrstuvwxyz')}"]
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

    def open_menu(self, caption_key):
        self.pointer_aside()
        self.key(caption_key)
        # A window too narrow for the menu bar has its captions in the bar's own pop-up, where
        # Alt and a letter reach none of them.
        return self.windows.wait_for(is_menu, 1.0) is not None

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

    def note(self, what):
        self.trace(f"note: {what}")
        self.notes[what] += 1

    def focus_check(self):
        # A window that opened late (the help after a click on its button, say) goes first.
        self.close_windows()
        focus = self.windows.focus()
        if focus != self.windows.main:
            what = self.windows.kind(focus) if focus.isdigit() else ""
            self.trace(f"focus is on {focus} {what}")
            self.note("keys not with the main window before a command")
            self.focus_main()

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

    def events_time(self):
        if self.events_started is None:
            return 0.0
        return (self.events_ended or time.monotonic()) - self.events_started

    # --- The final check ---

    def wait_until_settled(self, name, timeout=120):
        """Screenshots until the picture stays the same for a second: no turn, scramble or
        playback runs. Returns the last one's path."""
        path = self.work.path(f"{name}.ppm")
        previous = None
        same_since = None
        deadline = time.monotonic() + timeout
        while True:
            self.check_alive()
            self.x.screenshot(path)
            with open(path, "rb") as f:
                data = f.read()
            now = time.monotonic()
            if data == previous:
                if same_since is None:
                    same_since = now
                if now - same_since >= 1.0:
                    return path
            else:
                same_since = None
            previous = data
            if now > deadline:
                raise SoakFailure(f"the picture did not settle within {timeout} s")
            time.sleep(0.25)

    def final_save(self):
        """Saves the replay of the final position, leaving construct mode first if need be.
        A position with removed cubies outside construct mode (a replay without a colour line
        loaded in construct mode leaves them out) is saved with colour 8, which no colour line
        reads back: then Reset gives the check a position it can name."""
        replay = self.save_final_replay("final.tsn")
        with open(replay) as f:
            first = f.readline().strip().split(",")
        if len(first) == 54 and all(v in ("0", "1", "2", "3", "4", "5") for v in first):
            return replay
        self.note("removed cubies outside construct mode: Reset before the final check")
        self.saving_changed_the_cube = True
        self.menu_path("alt+c", "r")
        self.close_windows()
        return self.save_final_replay("final-after-reset.tsn")

    def save_final_replay(self, name):
        target = os.path.join(self.work.replays, name)
        for attempt in range(3):
            self.close_windows()
            self.focus_main()
            self.wait_until_settled("settling")
            self.key("ctrl+s")
            window = self.wait_dialog(5.0)
            if window:
                self.focus_dialog(window)
                self.type_text(target)
                self.key("Return")
                box = self.windows.wait_for(lambda w: w[2] in ("Cube", "Error"), 10.0)
                self.close_windows()
                if not box or box[2] != "Cube" or not os.path.exists(target):
                    raise SoakFailure("the final replay was not saved")
                return target
            # Nothing runs, yet Save replay is refused: construct mode. Reset gives every
            # cubie back, so that Construct leaves the mode.
            self.note("construct mode left for the final save")
            self.saving_changed_the_cube = True
            self.menu_path("alt+c", "r")
            self.close_windows()
            self.wait_until_settled("settling")
            self.menu_path("alt+c", "c")
            self.close_windows()
        raise SoakFailure("Save replay did not open its dialog at the end")

    def settings_for_render(self):
        """The options of the render that the settings file in the work folder asks for."""
        path = os.path.join(self.work.program, "Tesseron.ini")
        options = []
        if not os.path.exists(path):
            return options
        values = {}
        with open(path, errors="replace") as f:
            for line in f:
                if "=" in line:
                    key, value = line.split("=", 1)
                    values[key.strip()] = re.split(r"[ ;\r\n]", value, maxsplit=1)[0]
        if values.get("HideBars", "1").strip() == "0":
            options.append("--bars")
        for i in range(9):
            value = values.get(f"Color{i}")
            if value and value.isdigit():
                options += ["--colour", f"{i}={value}"]
        return options

    def resize_to(self, w, h):
        self.trace(f"final resize {w}x{h}")
        self.x.xdotool("windowsize", self.windows.main, str(w), str(h))
        self.size = self.geometry()
        if self.size != (w, h):
            raise SoakFailure(f"the window is {self.size}, not the {w}x{h} asked for")

    def final_check(self, tail_seconds):
        """The window at the check's size, fitted with the identity view; then tail_seconds
        more events that keep that view (no resizes, no arrow keys, drags only from the cube,
        which turn slices), so that the screen at the end holds what the program's own repaint
        regions painted, not a last repaint of everything; then the final replay and the
        screen against a fresh render. A mismatch is looked at once more after Enter (the view
        reset, which repaints the whole window): gone then, it was a stale region."""
        self.trace("final check")
        self.x.xdotool("keyup", "ctrl", "alt", "shift", "mouseup", "1")
        self.close_windows()
        w, h = CHECK_CLIENT[0] + self.chrome[0], CHECK_CLIENT[1] + self.chrome[1]
        self.x.xdotool("windowmove", self.windows.main, "0", "0")
        # The fit measures the cube as the view shows it at a resize: the view is reset first,
        # and the window resized twice, since a resize to the size it has changes nothing.
        self.focus_main()
        self.pointer_aside()
        self.key("Return")
        self.wait_until_settled("settling")
        self.resize_to(w + 1, h + 1)
        self.resize_to(w, h)
        self.tail = True
        tail_start = time.monotonic()
        while time.monotonic() < tail_start + tail_seconds:
            self.step()
        self.events_ended = time.monotonic()
        self.tail_time = self.events_ended - tail_start
        self.x.xdotool("keyup", "ctrl", "alt", "shift", "mouseup", "1")
        self.close_windows()
        self.pointer_aside()
        # The screen before the save: the save's dialogs activate the main window again when
        # they close, and the activation repaints the whole view.
        before = self.wait_until_settled("before-save-screen")
        replay = self.final_save()
        played = subprocess.run([self.work.cli, "play", replay], capture_output=True,
                                text=True, timeout=60)
        if played.returncode != 0:
            raise SoakFailure(f"tesseron-cli play of the final replay failed: {played.stderr}")
        colours = played.stdout.strip()
        with open(self.work.path("final-colours.txt"), "w") as f:
            f.write(colours + "\n")
        if self.geometry() != (w, h):
            raise SoakFailure(f"the window is {self.geometry()} at the end, not {w}x{h}")
        self.pointer_aside()
        if not self.saving_changed_the_cube:
            differing = self.compare_shot(before, colours, "before-save")
            if not any(d == 0 for d, _ in differing):
                after = self.compare_screen(colours, "after-save")
                verdict = ("the same picture once the save's dialogs had closed and the view "
                           "was repainted whole: a region the program did not repaint"
                           if any(d == 0 for d, _ in after) else
                           "still different once the save's dialogs had closed")
                raise SoakFailure(f"before the final save the screen differed from a fresh "
                                  f"render of the final colours: {self.describe(differing)}; "
                                  f"{verdict} (before-save-*.png, after-save-*.png)")
        differing = self.compare_screen(colours, "final")
        if not any(d == 0 for d, _ in differing):
            self.focus_main()
            self.key("Return")
            again = self.compare_screen(colours, "after-enter")
            first = self.describe(differing)
            verdict = ("the same picture after Enter, which repaints everything"
                       if any(d == 0 for d, _ in again) else
                       "still different after Enter, which repaints everything")
            raise SoakFailure(f"the screen differs from a fresh render of the final colours: "
                              f"{first}; {verdict} (final-*.png, after-enter-*.png)")
        markers = next(m for d, m in differing if d == 0)
        return markers, CHECK_CLIENT[0] * (CHECK_CLIENT[1] - STATUS_STRIP)

    @staticmethod
    def describe(differing):
        return ", ".join(f"{d} pixels differ {'with' if m else 'without'} face markers"
                         for d, m in differing)

    def compare_screen(self, colours, name):
        return self.compare_shot(self.wait_until_settled(f"{name}-screen"), colours, name)

    def compare_shot(self, shot, colours, name):
        """Pixels of the view in a screenshot that differ from a render of these colours,
        without and with face markers (whose toggle the toolbar clicks leave unknown), as
        (count, markers); stops at the first that matches."""
        view = self.work.path(f"{name}-view.png")
        width, height = CHECK_CLIENT
        compared = height - STATUS_STRIP
        subprocess.run([convert_tool(), shot, "-crop",
                        f"{width}x{compared}+{self.chrome[0]}+{self.chrome[1]}", "+repage",
                        view], check=True)
        results = []
        for markers in (False, True):
            suffix = "-markers" if markers else ""
            render = self.work.path(f"{name}-render{suffix}.png")
            command = [self.work.cli, "render", "-o", render, "--size", f"{width}x{height}",
                       "--from", colours] + self.settings_for_render()
            if markers:
                command.append("--markers")
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            done = subprocess.run(command, capture_output=True, text=True, env=env, timeout=60)
            if done.returncode != 0:
                raise SoakFailure(f"tesseron-cli render failed: {done.stderr.strip()}")
            cropped = self.work.path(f"{name}-render{suffix}-cropped.png")
            subprocess.run([convert_tool(), render, "-crop", f"{width}x{compared}+0+0",
                            "+repage", cropped], check=True)
            diff = self.work.path(f"{name}-diff{suffix}.png")
            compared_out = subprocess.run(["compare", "-metric", "AE", view, cropped, diff],
                                          capture_output=True, text=True)
            try:
                differing = int(float(compared_out.stderr.split()[0]))
            except (ValueError, IndexError):
                raise SoakFailure(f"compare failed: {compared_out.stderr.strip()}")
            results.append((differing, markers))
            if differing == 0:
                break
        return results

    def quit(self):
        """Ctrl+Q ends the program: only then does LeakSanitizer report."""
        self.close_windows()
        self.focus_main()
        self.key("ctrl+q")
        try:
            status = self.program.process.wait(60)
        except subprocess.TimeoutExpired:
            raise SoakFailure("Ctrl+Q did not end the program within 60 s")
        mark = self.program.sanitizer_mark_anywhere()
        if mark:
            raise SoakFailure(f"the program's stderr shows a sanitizer report ({mark})")
        if status != 0:
            raise SoakFailure(f"the program ended with status {status} after Ctrl+Q")


# --- The summary ---


def summary(soak, elapsed, total_time):
    e = soak.events
    key_kinds = ["digit keys", "keypad keys", "arrow keys", "Enter", "Esc", "Ctrl chords",
                 "Alt+letters"]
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
        soak = Soak(args, work, x, program, windows)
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
        markers, pixels = soak.final_check(tail)
        soak.quit()
        outcome = "PASS"
        when = ("after the final save (which changed the cube)" if soak.saving_changed_the_cube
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
