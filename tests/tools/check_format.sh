#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format makes of it with the
# project's .clang-format. Prints the files to reformat.
#
# Usage: check_format.sh PROJECT_DIR
set -euo pipefail
root=${1:?usage: check_format.sh PROJECT_DIR}
cd "$root"
command -v clang-format >/dev/null || { echo "clang-format is missing (scripts/setup installs it)"; exit 1; }

status=0
while IFS= read -r file; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "$file: not formatted (clang-format -i $file)"
        status=1
    fi
done < <(find src tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
exit $status
