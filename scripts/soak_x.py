# SPDX-License-Identifier: GPL-3.0-or-later
"""The X helpers of the soak: the virtual display, xdotool and the screenshots on it, and the
program's windows found there (the main one, and the pop-ups and dialogs it shows).

Sections: the display; xdotool and screenshots; windows.
"""

import os
import re
import subprocess
import time

from soak_common import SoakFailure

SCREEN = (1280, 1024)


# --- The display ---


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


# --- xdotool and screenshots ---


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
        and other top-level windows, or GONE for one that has been destroyed meanwhile. Pop-ups
        are the windows that bypass the window manager; their window type alone would not do,
        since Qt shows a menu again with only the type "normal"."""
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
