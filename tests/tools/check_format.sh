#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ file of the project differs from what clang-format makes of it with the
# project's .clang-format. Prints the files to reformat.
#
# clang-format takes the files a batch at a time, a few batches side by side: starting it once
# per file cost more than the formatting itself. Each batch writes its report to a file of its
# own, and a file that differs is named from the violations reported for it.
#
# Usage: check_format.sh PROJECT_DIR
set -euo pipefail
root=${1:?usage: check_format.sh PROJECT_DIR}
cd "$root"
command -v clang-format >/dev/null || { echo "clang-format is missing (scripts/setup installs it)"; exit 1; }

files=()
while IFS= read -r -d '' file; do files+=("$file"); done \
  < <(find src tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
[ ${#files[@]} -gt 0 ] || { echo "no C++ files found under $root"; exit 1; }

reports=$(mktemp -d "${TMPDIR:-/tmp}/check_format.XXXXXXXX")
trap 'rm -rf "$reports"' EXIT

# Every batch-th file into batch i, so that the batches take about as long.
batches=4
pids=()
for ((i = 0; i < batches && i < ${#files[@]}; ++i)); do
  batch=()
  for ((k = i; k < ${#files[@]}; k += batches)); do batch+=("${files[k]}"); done
  clang-format --dry-run --Werror "${batch[@]}" >/dev/null 2>"$reports/$i" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ $failed -eq 0 ] && exit 0

# Each violation is reported as FILE:LINE:COLUMN: error: ... [-Wclang-format-violations].
mapfile -t differing < <(cat "$reports"/* |
  sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: [a-z]*: .*\[-Wclang-format-violations\]$/\1/p' |
  sort -u)
if [ ${#differing[@]} -eq 0 ]; then
  # Failed for another reason (an unreadable file, a broken .clang-format): show what it said.
  echo "clang-format failed:"
  cat "$reports"/*
  exit 1
fi
for file in "${differing[@]}"; do
  echo "$file: not formatted (clang-format -i $file)"
done
exit 1
