#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a test of the build folder has no TIMEOUT: every test ends, waiting for the state it
checks under its own limit, never for a clock of its own. Prints the tests without one.

Usage: check_test_limits.py CTEST BUILD_DIR
"""
import json
import subprocess
import sys


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    ctest, build = sys.argv[1:]
    listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, check=True,
                             capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
    if not tests:
        print("no tests listed in " + build, file=sys.stderr)
        return 1
    unlimited = [t["name"] for t in tests
                 if not any(p["name"] == "TIMEOUT" for p in t.get("properties", []))]
    for name in unlimited:
        print(f"{name}: no TIMEOUT")
    return 1 if unlimited else 0


if __name__ == "__main__":
    sys.exit(main())
