#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The licence script against a small tree: the check names every file of the project's own
without the line and no data file; adding puts the line in each kind of file where it belongs
(after a shebang, an XML declaration or a doctype), keeps line endings and modes and leaves
data alone; a second run changes nothing; a file naming another licence and a file of a kind
no rule names are reported, not changed.

Usage: add_spdx_test.py ADD_SPDX
"""
import os
import stat
import subprocess
import sys
import tempfile

LINE = "SPDX-License-Identifier: GPL-3.0-or-later"

# path: (text before, text after adding).
OWNED = {
    "src/model/cube.h": ("// The cube.\n#pragma once\n",
                         f"// {LINE}\n// The cube.\n#pragma once\n"),
    "tests/model/cube_test.cpp": ("#include <x>\r\nint a;\r\n",
                                  f"// {LINE}\r\n#include <x>\r\nint a;\r\n"),
    "bench/CMakeLists.txt": ("add_executable(b b.cpp)\n",
                             f"# {LINE}\nadd_executable(b b.cpp)\n"),
    "src/qt/copy.cmake": ("file(COPY a DESTINATION b)", f"# {LINE}\nfile(COPY a DESTINATION b)"),
    "scripts/run": ("#!/usr/bin/env bash\necho run\n", f"#!/usr/bin/env bash\n# {LINE}\necho run\n"),
    "scripts/only_shebang.sh": ("#!/bin/sh", f"#!/bin/sh\n# {LINE}\n"),
    "scripts/module.py": ('"""A module."""\n', f'# {LINE}\n"""A module."""\n'),
    "packaging/app.desktop.in": ("[Desktop Entry]\n", f"# {LINE}\n[Desktop Entry]\n"),
    "packaging/app.h2m": ("[FILES]\ntext\n", f"# {LINE}\n[FILES]\ntext\n"),
    "packaging/app.metainfo.xml.in": ('<?xml version="1.0"?>\n<component/>\n',
                                      f'<?xml version="1.0"?>\n<!-- {LINE} -->\n<component/>\n'),
    "resources/Help/page.htm": ("<!DOCTYPE html>\n<html></html>\n",
                                f"<!DOCTYPE html>\n<!-- {LINE} -->\n<html></html>\n"),
    "fuzz/empty.cpp": ("", f"// {LINE}\n"),
}
# Files that are data or take no comment: never changed, never named.
UNTOUCHED = {
    "tests/data/broken.cpp": "int broken\n",
    "fuzz/corpus/fuzz_macro/seed": "1,2,3\n",
    "fuzz/cli.dict": '"--help"\n',
    "tests/qt/screen.json": "{}\n",
    "packaging/copyright.in": "Format: x\n",
    "scripts/lsan.supp": "leak:libx.so\n",
    "resources/Macro/1.mac": "1\n",
    "docs/notes.py": "print()\n",
    "src/model/.hidden.cpp": "int hidden;\n",
    "scripts/__pycache__/module.cpython-313.pyc": "\0\0",
}


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", newline="") as f:
            f.write(text)


def read(root, path):
    with open(os.path.join(root, path), newline="") as f:
        return f.read()


def run(script, root, *options):
    r = subprocess.run([sys.executable, script, *options, root], capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


def main():
    script = sys.argv[1]
    failures = []

    def expect(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as root:
        make_tree(root, {p: before for p, (before, _) in OWNED.items()})
        make_tree(root, UNTOUCHED)
        os.chmod(os.path.join(root, "scripts/run"), 0o755)

        status, out = run(script, root, "--check")
        expect(status == 1, f"the check passed a tree without lines: {out}")
        for path in OWNED:
            expect(f"{path}: no " in out, f"the check does not name {path}: {out}")
        for path in UNTOUCHED:
            expect(path not in out, f"the check names the data file {path}: {out}")
        expect(all(read(root, p) == before for p, (before, _) in OWNED.items()),
               "the check changed a file")

        status, out = run(script, root)
        expect(status == 0, f"adding failed: {out}")
        for path, (_, after) in OWNED.items():
            got = read(root, path)
            expect(got == after, f"{path} became {got!r}, not {after!r}")
        for path, text in UNTOUCHED.items():
            expect(read(root, path) == text, f"the data file {path} was changed")
        mode = os.stat(os.path.join(root, "scripts/run")).st_mode
        expect(mode & stat.S_IXUSR, "scripts/run is no longer executable")

        status, out = run(script, root)
        expect(status == 0 and "added" not in out, f"a second run added again: {out}")
        expect(all(read(root, p) == after for p, (_, after) in OWNED.items()),
               "a second run changed a file")
        status, out = run(script, root, "--check")
        expect(status == 0, f"the check fails a tree with every line: {out}")

        # Another licence named, and a kind of file no rule names: reported, left as they are.
        odd = {"src/ui/other.cpp": "// SPDX-License-Identifier: MIT\nint a;\n",
               "scripts/late.sh": "#!/bin/sh\necho\n# SPDX-License-Identifier: GPL-3.0-or-later\n",
               "tests/settings.ini": "[x]\n"}
        make_tree(root, odd)
        for options in (["--check"], []):
            status, out = run(script, root, *options)
            expect(status == 1, f"{options}: passed with another licence and an unknown kind")
            expect("src/ui/other.cpp: its SPDX line is not" in out,
                   f"{options}: another licence is not named: {out}")
            expect("scripts/late.sh: its SPDX line is not" in out,
                   f"{options}: a line in the wrong place is not named: {out}")
            expect("tests/settings.ini: no rule for this kind of file" in out,
                   f"{options}: an unknown kind is not named: {out}")
        expect(all(read(root, p) == text for p, text in odd.items()),
               "a file with another licence or of an unknown kind was changed")

    for failure in failures:
        print(f"licence test: FAIL: {failure}", file=sys.stderr)
    if failures:
        return 1
    print("licence test: all cases passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
