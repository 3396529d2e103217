# SPDX-License-Identifier: GPL-3.0-or-later
"""The final check of a soak: the window at the check's size and the identity view, the last
events, the final replay saved, and the screen against `tesseron-cli render` of that replay's
colours; then Ctrl+Q, which must end the program with 0 and no sanitizer report.

Sections: a settled screen; the final replay; the render's options; the check; the comparison;
the end of the program.
"""

import os
import re
import subprocess
import time

from soak_common import CHECK_CLIENT, SoakFailure
from soak_x import convert_tool

# The bottom rows left out of the comparison: the status line's text (the turn counter, which a
# fresh render cannot know) and the key layout indicator.
STATUS_STRIP = 40


class FinalCheck:
    """Works through the soak's events, whose driver it uses for keys and windows."""

    def __init__(self, soak):
        self.soak = soak
        self.work = soak.work
        self.x = soak.x
        self.program = soak.program
        self.windows = soak.windows
        self.saving_changed_the_cube = False

    # --- A settled screen ---

    def wait_until_settled(self, name, timeout=120):
        """Screenshots until the picture stays the same for a second: no turn, scramble or
        playback runs. Returns the last one's path."""
        path = self.work.path(f"{name}.ppm")
        previous = None
        same_since = None
        deadline = time.monotonic() + timeout
        while True:
            self.soak.check_alive()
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

    # --- The final replay ---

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
        self.soak.note("removed cubies outside construct mode: Reset before the final check")
        self.saving_changed_the_cube = True
        self.soak.menu_path("alt+c", "r")
        self.soak.close_windows()
        return self.save_final_replay("final-after-reset.tsn")

    def save_final_replay(self, name):
        target = os.path.join(self.work.replays, name)
        for attempt in range(3):
            self.soak.close_windows()
            self.soak.focus_main()
            self.wait_until_settled("settling")
            self.soak.key("ctrl+s")
            window = self.soak.wait_dialog(5.0)
            if window:
                self.soak.focus_dialog(window)
                self.soak.type_text(target)
                self.soak.key("Return")
                box = self.windows.wait_for(lambda w: w[2] in ("Cube", "Error"), 10.0)
                self.soak.close_windows()
                if not box or box[2] != "Cube" or not os.path.exists(target):
                    raise SoakFailure("the final replay was not saved")
                return target
            # Nothing runs, yet Save replay is refused: construct mode. Reset gives every
            # cubie back, so that Construct leaves the mode.
            self.soak.note("construct mode left for the final save")
            self.saving_changed_the_cube = True
            self.soak.menu_path("alt+c", "r")
            self.soak.close_windows()
            self.wait_until_settled("settling")
            self.soak.menu_path("alt+c", "c")
            self.soak.close_windows()
        raise SoakFailure("Save replay did not open its dialog at the end")

    # --- The render's options ---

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

    # --- The check ---

    def resize_to(self, w, h):
        self.soak.trace(f"final resize {w}x{h}")
        self.x.xdotool("windowsize", self.windows.main, str(w), str(h))
        self.soak.size = self.soak.geometry()
        if self.soak.size != (w, h):
            raise SoakFailure(f"the window is {self.soak.size}, not the {w}x{h} asked for")

    def final_check(self, tail_seconds):
        """The window at the check's size, fitted with the identity view; then tail_seconds
        more events that keep that view (no resizes, no arrow keys, drags only from the cube,
        which turn slices), so that the screen at the end holds what the program's own repaint
        regions painted, not a last repaint of everything; then the final replay and the
        screen against a fresh render. A mismatch is looked at once more after Enter (the view
        reset, which repaints the whole window): gone then, it was a stale region."""
        self.soak.trace("final check")
        self.x.xdotool("keyup", "ctrl", "alt", "shift", "mouseup", "1")
        self.soak.close_windows()
        w, h = CHECK_CLIENT[0] + self.soak.chrome[0], CHECK_CLIENT[1] + self.soak.chrome[1]
        self.x.xdotool("windowmove", self.windows.main, "0", "0")
        # The fit measures the cube as the view shows it at a resize: the view is reset first,
        # and the window resized twice, since a resize to the size it has changes nothing.
        self.soak.focus_main()
        self.soak.pointer_aside()
        self.soak.key("Return")
        self.wait_until_settled("settling")
        self.resize_to(w + 1, h + 1)
        self.resize_to(w, h)
        self.soak.run_tail(tail_seconds)
        self.x.xdotool("keyup", "ctrl", "alt", "shift", "mouseup", "1")
        self.soak.close_windows()
        self.soak.pointer_aside()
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
        if self.soak.geometry() != (w, h):
            raise SoakFailure(f"the window is {self.soak.geometry()} at the end, not {w}x{h}")
        self.soak.pointer_aside()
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
            self.soak.focus_main()
            self.soak.key("Return")
            again = self.compare_screen(colours, "after-enter")
            first = self.describe(differing)
            verdict = ("the same picture after Enter, which repaints everything"
                       if any(d == 0 for d, _ in again) else
                       "still different after Enter, which repaints everything")
            raise SoakFailure(f"the screen differs from a fresh render of the final colours: "
                              f"{first}; {verdict} (final-*.png, after-enter-*.png)")
        markers = next(m for d, m in differing if d == 0)
        return markers, CHECK_CLIENT[0] * (CHECK_CLIENT[1] - STATUS_STRIP)

    # --- The comparison ---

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
        left, top = self.soak.chrome
        subprocess.run([convert_tool(), shot, "-crop", f"{width}x{compared}+{left}+{top}",
                        "+repage", view], check=True)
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

    # --- The end of the program ---

    def quit(self):
        """Ctrl+Q ends the program: only then does LeakSanitizer report."""
        self.soak.close_windows()
        self.soak.focus_main()
        self.soak.key("ctrl+q")
        try:
            status = self.program.process.wait(60)
        except subprocess.TimeoutExpired:
            raise SoakFailure("Ctrl+Q did not end the program within 60 s")
        mark = self.program.sanitizer_mark_anywhere()
        if mark:
            raise SoakFailure(f"the program's stderr shows a sanitizer report ({mark})")
        if status != 0:
            raise SoakFailure(f"the program ended with status {status} after Ctrl+Q")
