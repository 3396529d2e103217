#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tesseron-cli loads no GUI toolkit: it names none of Qt, Cairo and libpng among its libraries,
# and a turn loads none of them at run time either; the render helper beside it does. Copied
# away from its helper, tesseron-cli still reads render's options and prints its help, and
# says that it cannot start the helper, with status 1.
#
# Usage: cli_libraries_test.sh PATH/TO/tesseron-cli
set -euo pipefail
cli=${1:?usage: cli_libraries_test.sh PATH/TO/tesseron-cli}
helper=$(dirname "$cli")/tesseron-render

fail() { echo "cli_libraries: FAIL: $*" >&2; exit 1; }
gui='libQt6|libcairo|libpng'

needed=$(readelf -d "$cli" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf names no libraries of $cli"
if grep -E "$gui" <<<"$needed"; then fail "tesseron-cli links a GUI library (above)"; fi
loaded=$(LD_DEBUG=libs "$cli" turn 0,13,8 2>&1 >/dev/null | sed -n 's/.*calling init: //p')
if grep -E "$gui" <<<"$loaded"; then fail "tesseron-cli turn loads a GUI library (above)"; fi
readelf -d "$helper" | grep -q 'NEEDED.*libQt6Gui' || fail "the render helper $helper links no Qt"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$cli" "$work/tesseron-cli"
"$work/tesseron-cli" render --help >"$work/help" || fail "render --help needs the helper"
head -n 1 "$work/help" | grep -q '^Usage: tesseron-cli render' || fail "render --help says: $(head -n 1 "$work/help")"
status=0
"$work/tesseron-cli" render -o "$work/x.png" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "render without its helper ended with status $status"
[ ! -s "$work/out" ] || fail "render without its helper printed: $(cat "$work/out")"
grep -q '^tesseron-cli: cannot render: cannot start .*tesseron-render: ' "$work/err" ||
    fail "render without its helper says: $(cat "$work/err")"
[ ! -e "$work/x.png" ] || fail "render without its helper wrote a file"
echo "cli_libraries: all checks passed"
