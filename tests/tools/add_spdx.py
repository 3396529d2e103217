#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts the project's licence line, SPDX-License-Identifier: GPL-3.0-or-later, into every file
of the project's own: C++ sources and headers, scripts, CMake files, the help page, the
AppStream file, the desktop entry and the man page parts. With --check it changes nothing and
fails naming every such file without the line where it belongs.

The line goes first, in the file's own comment syntax, except after a shebang line, an XML
declaration or an HTML doctype, which have to stay first. A file that already has an
SPDX-License-Identifier near its top is left as it is: running this again adds nothing.

Data files (tests/data, fuzz/corpus, the shipped replays and macros, pictures, dictionaries)
are not the project's code and stay untouched. A file of a kind that no rule names fails the
check, so that each new kind is decided here once.

Usage: add_spdx.py [--check] PROJECT_DIR
"""

import os
import re
import sys

IDENTIFIER = "SPDX-License-Identifier: GPL-3.0-or-later"

# The folders that hold the project's own files, and the files at the top.
ROOTS = ["src", "tests", "bench", "fuzz", "scripts", "packaging", "resources/Help", ".ci"]
TOP_FILES = ["CMakeLists.txt"]
# Below the roots: data, written or fed to the program, not code.
DATA_FOLDERS = {"tests/data", "fuzz/corpus"}
# Kinds of file below the roots that carry no licence line: data, configuration read by
# tools that take no comments, pictures.
NOT_OWNED_SUFFIXES = (".txt", ".json", ".dict", ".supp", ".png", ".md", ".tsn", ".mac")
# Debian's copyright file takes no comments, and says the licence itself.
NOT_OWNED_NAMES = {"copyright.in"}

# How each kind of file writes the line, and which first line must stay before it.
CXX = ("// " + IDENTIFIER, None)
HASH = ("# " + IDENTIFIER, "#!")
HTML = ("<!-- " + IDENTIFIER + " -->", "<!doctype")
XML = ("<!-- " + IDENTIFIER + " -->", "<?xml")
SUFFIX_RULES = [
    ((".h", ".cpp"), CXX),
    ((".cmake", ".sh", ".py"), HASH),
    # The desktop entry takes # comments; help2man ignores lines before the first section.
    ((".desktop.in", ".h2m"), HASH),
    ((".htm", ".html"), HTML),
    ((".xml.in", ".xml"), XML),
]


def rule_for(path, first_line):
    """The rule of the file at `path` (relative, with '/') that starts with `first_line`
    (bytes): None when it carries no line, the string "unknown" when no rule names its kind.
    A script without a suffix is known by its shebang."""
    name = os.path.basename(path)
    if name == "CMakeLists.txt":
        return HASH
    for suffixes, rule in SUFFIX_RULES:
        if name.endswith(suffixes):
            return rule
    if name.endswith(NOT_OWNED_SUFFIXES) or name in NOT_OWNED_NAMES:
        return None
    if "." not in name and first_line.startswith(b"#!"):
        return HASH
    return "unknown"


def project_files(root):
    """Every file below the roots, relative to `root`, with data folders, hidden files and
    Python's caches left out, in a stable order."""
    found = [f for f in TOP_FILES if os.path.isfile(os.path.join(root, f))]
    for top in ROOTS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            relative = os.path.relpath(folder, root).replace(os.sep, "/")
            dirs[:] = [d for d in dirs if not d.startswith(".") and d != "__pycache__" and
                       f"{relative}/{d}" not in DATA_FOLDERS]
            found += [f"{relative}/{f}" for f in files if not f.startswith(".")]
    return sorted(found)


def split_lines(data):
    """The lines of `data` (bytes), each with its line ending."""
    return data.splitlines(keepends=True)


def place(lines, rule):
    """The index of the line where the licence line belongs."""
    _, keep_first = rule
    if lines and keep_first and lines[0].decode("utf-8", "replace").lower().startswith(keep_first):
        return 1
    return 0


# A comment line that names a licence, in any of the comment syntaxes.
SPDX_COMMENT = re.compile(rb"^\s*(//|#|<!--|/\*)\s*SPDX-License-Identifier:")


def has_identifier(lines):
    """Whether a comment near the top names a licence already (then nothing is added)."""
    return any(SPDX_COMMENT.match(line) for line in lines[:5])


def problem(lines, rule):
    """What is wrong with the licence line of a file, or None."""
    line, _ = rule
    at = place(lines, rule)
    if at < len(lines) and lines[at].rstrip(b"\r\n") == line.encode():
        return None
    if has_identifier(lines):
        return f"its SPDX line is not '{line}' on line {at + 1}"
    return f"no '{line}' on line {at + 1}"


def add(lines, rule):
    """The lines with the licence line put in its place."""
    line, _ = rule
    at = place(lines, rule)
    ending = b"\r\n" if lines and lines[0].endswith(b"\r\n") else b"\n"
    if at > 0 and not lines[at - 1].endswith(b"\n"):
        lines[at - 1] += ending
    return lines[:at] + [line.encode() + ending] + lines[at:]


def main(argv):
    check = "--check" in argv[1:]
    args = [a for a in argv[1:] if a != "--check"]
    if len(args) != 1 or not os.path.isdir(args[0]):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = args[0]
    failures, added, owned = [], [], 0
    for path in project_files(root):
        full = os.path.join(root, path)
        with open(full, "rb") as f:
            lines = split_lines(f.read())
        rule = rule_for(path, lines[0] if lines else b"")
        if rule is None:
            continue
        if rule == "unknown":
            failures.append(f"{path}: no rule for this kind of file: name it in "
                            "tests/tools/add_spdx.py, as owned or not")
            continue
        owned += 1
        wrong = problem(lines, rule)
        if wrong is None:
            continue
        if check or has_identifier(lines):
            failures.append(f"{path}: {wrong}")
            continue
        # Written in place, so that the file keeps its mode (scripts stay executable).
        with open(full, "wb") as f:
            f.write(b"".join(add(lines, rule)))
        added.append(path)
    for path in added:
        print(f"licence: added the line to {path}")
    for failure in failures:
        print(f"licence: FAIL: {failure}", file=sys.stderr)
    if failures:
        if check:
            print("licence: tests/tools/add_spdx.py PROJECT_DIR adds the missing lines",
                  file=sys.stderr)
        return 1
    print(f"licence: {owned} files carry the licence line")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
