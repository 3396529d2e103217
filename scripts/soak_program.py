# SPDX-License-Identifier: GPL-3.0-or-later
"""The work folder of a soak and the program running from it, with what it writes to stderr
looked through for sanitizer reports.

Everything the program writes stays in the work folder: it runs from a copy of its program
folder there, with HOME, the XDG folders and its single-instance socket there too.
"""

import os
import random
import shutil
import subprocess
import tempfile

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer")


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

