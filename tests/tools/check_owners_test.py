#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The owners check against a small tree: clean, it passes; each usual way round an owner's guard,
planted in a copy of its own, is reported by a line naming the file and what is wrong; and the real
src/ passes.

Usage: check_owners_test.py CHECK SRC_DIR CMAKE_LISTS
"""
import os
import subprocess
import sys
import tempfile

CLEAN = {
    "base/settings.h": (
        "#pragma once\nnamespace tesseron {\nstruct SettingsState { int A = 0; };\n"
        "extern const SettingsState& Settings;\nvoid SetA(int a);\n} // namespace tesseron\n"),
    "base/settings.cpp": (
        '#include "base/settings.h"\nnamespace tesseron {\nnamespace owned {\n'
        "SettingsState Settings;\n} // namespace owned\n"
        "const SettingsState& Settings = owned::Settings;\n"
        "void SetA(int a) { owned::Settings.A = a; }\n} // namespace tesseron\n"),
    "ui/reader.cpp": (
        '#include "base/settings.h"\nnamespace tesseron {\n'
        "int Read() { return Settings.A; } // owned::Settings in a comment is no offence\n"
        "} // namespace tesseron\n"),
}
CMAKE = "function(w t)\n  target_compile_options(${t} PRIVATE -Wall -Wold-style-cast)\nendfunction()\n"

# What each case plants (path: text, or a replacement of a clean file), and what must be said.
CASES = [
    ("a module writing another's object", {"ui/writer.cpp": "void W() { owned::Settings.A = 1; }\n"},
     "ui/writer.cpp:1: owned::Settings outside its owner"),
    ("the namespace opened again to declare the object",
     {"ui/sneak.cpp": "namespace owned {\nextern SettingsState Settings;\n} // namespace owned\n"},
     "ui/sneak.cpp: an extern declared inside namespace owned"),
    ("the namespace opened in a form the check does not read",
     {"ui/other.cpp": "namespace tesseron::owned { SettingsState Copy; }\n"},
     "ui/other.cpp: namespace owned opened in a way this check does not read"),
    ("the namespace opened in a header",
     {"ui/in_header.h": "namespace owned {\nint Hidden;\n} // namespace owned\n"},
     "ui/in_header.h: namespace owned opened outside an owner's .cpp"),
    ("a using of the namespace", {"ui/uses.cpp": "using namespace owned;\n"},
     "ui/uses.cpp: using the namespace owned"),
    ("a const_cast", {"ui/casts.cpp": "void C() { const_cast<SettingsState&>(Settings).A = 1; }\n"},
     "ui/casts.cpp:1: const_cast"),
    ("a global anyone may change", {"ui/counter.h": "#pragma once\nextern int Counter;\n"},
     "ui/counter.h:2: a global that others could change: extern int Counter;"),
    ("a writable reference handed out", {"ui/angle.h": "#pragma once\ndouble& Angle();\n"},
     "ui/angle.h:2: hands out a writable double&"),
    ("an owner without the const name",
     {"base/settings.h": CLEAN["base/settings.h"].replace("extern const SettingsState& Settings;\n", "")},
     "base/settings.h: no 'extern const ...& Settings;' for the object base/settings.cpp owns"),
]


def run(check, src, cmake):
    r = subprocess.run([sys.executable, check, src, cmake], capture_output=True, text=True)
    return r.returncode, r.stdout


def tree(folder, files, cmake_text=CMAKE):
    for rel, text in files.items():
        path = os.path.join(folder, "src", rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    cmake = os.path.join(folder, "CMakeLists.txt")
    with open(cmake, "w", encoding="utf-8") as f:
        f.write(cmake_text)
    return os.path.join(folder, "src"), cmake


def main() -> int:
    check, real_src, real_cmake = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory() as top:
        status, out = run(check, *tree(os.path.join(top, "clean"), CLEAN))
        if status != 0:
            failures.append(f"the clean tree fails:\n{out}")
        status, out = run(check, *tree(os.path.join(top, "nocast"), CLEAN, "function(w t)\nendfunction()\n"))
        if status != 1 or "lack -Wold-style-cast" not in out:
            failures.append(f"warnings without -Wold-style-cast pass ({status}):\n{out}")
        for n, (what, planted, expected) in enumerate(CASES):
            files = dict(CLEAN)
            files.update(planted)
            status, out = run(check, *tree(os.path.join(top, f"case{n}"), files))
            if status != 1 or expected not in out.splitlines():
                failures.append(f"{what}: status {status}, expected '{expected}', got:\n{out}")
    status, out = run(check, real_src, real_cmake)
    if status != 0:
        failures.append(f"the real src/ fails:\n{out}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
