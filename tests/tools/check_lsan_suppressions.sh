#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The LeakSanitizer suppressions name shared libraries of the system only: a line that named a
# function or a file (ours above all) would hide a leak of the program's own.
#
# Usage: check_lsan_suppressions.sh SUPPRESSIONS_FILE
set -euo pipefail
file=${1:?usage: check_lsan_suppressions.sh SUPPRESSIONS_FILE}
[ -r "$file" ] || { echo "lsan: FAIL: cannot read $file" >&2; exit 1; }

bad=0 count=0
while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in '' | '#'*) continue ;; esac
    count=$((count + 1))
    # leak:libNAME.so, as the module's file name starts (libdbus-1.so matches libdbus-1.so.3).
    if ! [[ "$line" =~ ^leak:lib[A-Za-z0-9_+.-]*[.]so$ ]] || [[ "${line,,}" == *tesseron* ]]; then
        echo "lsan: FAIL: not a system library: $line" >&2
        bad=1
    fi
done <"$file"
[ "$count" -gt 0 ] || { echo "lsan: FAIL: no suppression in $file" >&2; exit 1; }
[ "$bad" -eq 0 ] || exit 1
echo "lsan: $count suppressions, all of system libraries"
