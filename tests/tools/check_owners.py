#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a piece of the program's global state can be changed outside its owner.

Each piece lives in one owner module: the object itself in the owner's .cpp, inside `namespace
owned`, and the owner's header declares only a `const` name for reading (`extern const T& Name;`)
beside the functions that change it. The compiler then refuses every write elsewhere; this check
closes the ways round that:

- `owned::Name` named outside the .cpp that defines it, or `using` the namespace owned anywhere;
- `namespace owned` opened anywhere but in an owner's .cpp, or an `extern` declared inside it;
- an owner whose header does not declare the const name of an object it defines;
- a header declaring a global that is not const (`extern T Name;`);
- a header function handing out a writable reference to anything but a service object;
- `const_cast` outside the lines allowed below, and the project's warnings without
  -Wold-style-cast (a C cast could drop the const).

Prints one line per offence. Usage: check_owners.py SRC_DIR CMAKE_LISTS
"""
import os
import re
import sys

# Where const_cast is allowed, and why.
CONST_CAST_ALLOWED = {
    # Describe() lists a set of tables both for reading them in and, here, for a checksum only.
    "solver/table_file.h",
}
# Objects whose non-const references headers may hand out: services and engines with behaviour of
# their own, not plain state.
WRITABLE_REFERENCES_ALLOWED = {"Platform", "SolverEngine", "SolverMailbox", "SolverPool", "TableSlot"}

OWNED_BLOCK = re.compile(r"^namespace owned \{\n(.*?)^\} // namespace owned$", re.M | re.S)
DEFINITION = re.compile(r"^\s*(?!extern\b)[A-Za-z_][\w:<>, ]*?[\s&*]([A-Z]\w*)\s*(?:=[^;]*|\{[^;]*\})?;",
                        re.M)


def strip_comments(text: str) -> str:
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def main() -> int:
    if len(sys.argv) != 3:
        print("usage: check_owners.py SRC_DIR CMAKE_LISTS", file=sys.stderr)
        return 2
    src, cmake_lists = sys.argv[1], sys.argv[2]
    files = {}
    for folder, _, names in os.walk(src):
        for name in names:
            if name.endswith((".h", ".cpp", ".inc")):
                path = os.path.join(folder, name)
                files[os.path.relpath(path, src)] = open(path, encoding="utf-8").read()
    offences = []

    # The owned objects and their owners.
    owner_of = {}
    for rel, text in files.items():
        code = strip_comments(text)
        for block in OWNED_BLOCK.finditer(text):
            if not rel.endswith(".cpp"):
                offences.append(f"{rel}: namespace owned opened outside an owner's .cpp")
                continue
            body = strip_comments(block.group(1))
            if re.search(r"\bextern\b", body):
                offences.append(f"{rel}: an extern declared inside namespace owned")
            for name in DEFINITION.findall(body):
                owner_of[name] = rel
        # A namespace owned that does not follow the one layout is not read above: refuse it.
        opened = len(re.findall(r"\bnamespace\s+(?:tesseron::)?owned\b", code))
        if opened != len(OWNED_BLOCK.findall(text)):
            offences.append(f"{rel}: namespace owned opened in a way this check does not read")
        if re.search(r"\busing\s+(?:namespace\s+)?(?:tesseron::)?owned\b", code):
            offences.append(f"{rel}: using the namespace owned")
    if not owner_of:
        offences.append("no owned state found: the check reads nothing")

    for name, owner in sorted(owner_of.items()):
        header = owner[: -len(".cpp")] + ".h"
        declared = re.compile(r"^extern const [^;]*&\s*" + name + r";", re.M)
        if header not in files or not declared.search(files[header]):
            offences.append(f"{header}: no 'extern const ...& {name};' for the object {owner} owns")

    for rel, text in sorted(files.items()):
        code = strip_comments(text)
        for m in re.finditer(r"\bowned::(\w+)", code):
            if owner_of.get(m.group(1)) != rel:
                line = code.count("\n", 0, m.start()) + 1
                offences.append(f"{rel}:{line}: owned::{m.group(1)} outside its owner")
        # The Qt shell's widgets and the tool are objects of their own, not global state.
        if rel.endswith(".h") and not rel.startswith(("qt/", "cli/")):
            for m in re.finditer(r"^extern (?!const\b)[^;(]*;", code, re.M):
                line = code.count("\n", 0, m.start()) + 1
                offences.append(f"{rel}:{line}: a global that others could change: {m.group(0)}")
            for m in re.finditer(r"^\s*((?:[\w:]+::)?(\w+)(?:<[^>]*>)?)\s*&\s*[A-Za-z_]\w*\s*\(",
                                 code, re.M):
                whole, base = m.group(1), m.group(2)
                start = code.rfind("\n", 0, m.start()) + 1
                if "const" in code[start:m.end()] or base in WRITABLE_REFERENCES_ALLOWED:
                    continue
                if base == "operator" or whole.startswith("return"):
                    continue
                line = code.count("\n", 0, m.start()) + 1
                offences.append(f"{rel}:{line}: hands out a writable {whole}&")
        if "const_cast" in code and rel not in CONST_CAST_ALLOWED:
            for m in re.finditer(r"\bconst_cast\b", code):
                line = code.count("\n", 0, m.start()) + 1
                offences.append(f"{rel}:{line}: const_cast")

    if "-Wold-style-cast" not in open(cmake_lists, encoding="utf-8").read():
        offences.append(f"{cmake_lists}: the project's warnings lack -Wold-style-cast")

    for offence in offences:
        print(offence)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
