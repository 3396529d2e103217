#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The help page's picture of the cubers' frame: the solved cube at the start view, drawn by
tesseron-cli render and kept inside the page as a data URI, so that the page loads nothing.

    frame_picture.py CLI PAGE          writes a fresh picture into the page
    frame_picture.py CLI PAGE --check  fails when the page's picture is not what CLI draws now
"""
import base64
import os
import re
import subprocess
import sys
import tempfile

# What the picture shows: the program's drawing at this size, with nothing else changed.
RENDER_ARGS = ["render", "--size", "200x200"]
PICTURE = re.compile(r'(<img id="frame-picture"[^>]*\bsrc="data:image/png;base64,)([^"]*)(")')


def draw(cli):
    with tempfile.TemporaryDirectory() as folder:
        png = os.path.join(folder, "frame.png")
        subprocess.run([cli] + RENDER_ARGS + ["-o", png], check=True)
        with open(png, "rb") as f:
            return base64.b64encode(f.read()).decode("ascii")


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "--check"):
        print(__doc__, file=sys.stderr)
        return 2
    cli, page = sys.argv[1], sys.argv[2]
    with open(page, encoding="utf-8") as f:
        text = f.read()
    found = PICTURE.findall(text)
    if len(found) != 1:
        print(f"{page}: expected one frame picture, found {len(found)}", file=sys.stderr)
        return 1
    fresh = draw(cli)
    if len(sys.argv) == 4:
        if found[0][1] != fresh:
            print(f"{page}: the frame picture is not what tesseron-cli draws now; run "
                  f"tests/tools/frame_picture.py {cli} {page}", file=sys.stderr)
            return 1
        return 0
    text = PICTURE.sub(lambda m: m.group(1) + fresh + m.group(3), text)
    # Through a temporary file and a rename, as the program writes its own files.
    tmp = page + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
