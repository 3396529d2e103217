#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tesseron-cli loads no GUI toolkit: it names none of Qt, Cairo and libpng among its libraries,
# and a turn loads none of them at run time either. Its render helper draws without Qt; the Qt
# render helper beside it links Qt. Copied away from its helper, tesseron-cli still reads
# render's options and prints its help, and says that it cannot start the helper, with status 1.
# Copied with the render helper alone, it draws the file the whole build draws; where fonts are
# set up so that only Qt draws the status line exactly (full hinting), the render helper hands
# the frame to the Qt helper, which draws what it draws when started itself, and says that it
# cannot start it when it is missing.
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
if readelf -d "$helper" | grep 'NEEDED.*libQt6'; then fail "the render helper $helper links Qt (above)"; fi
readelf -d "$helper-qt" | grep -q 'NEEDED.*libQt6Gui' || fail "the Qt render helper $helper-qt links no Qt"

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

# The render helper without the Qt one: it draws as the whole build does.
"$(dirname "$cli")/tesseron-cli" render -o "$work/whole.png" --size 300x200 --moves 3,16 ||
    fail "render in the build failed"
cp "$helper" "$work/tesseron-render"
"$work/tesseron-cli" render -o "$work/alone.png" --size 300x200 --moves 3,16 2>"$work/err" ||
    fail "render without the Qt helper failed: $(cat "$work/err")"
cmp -s "$work/whole.png" "$work/alone.png" || fail "render without the Qt helper drew another file"

# Fonts fully hinted: only Qt draws the status line as the window does.
cat >"$work/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font"><edit name="hintstyle" mode="assign"><const>hintfull</const></edit></match>
</fontconfig>
CONF
export FONTCONFIG_FILE=$work/fonts.conf
status=0
"$work/tesseron-cli" render -o "$work/hinted.png" --size 300x200 --moves 3,16 >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "render with full hinting and no Qt helper ended with status $status"
grep -q '^tesseron-cli: cannot render: cannot start .*tesseron-render-qt: ' "$work/err" ||
    fail "render with full hinting and no Qt helper says: $(cat "$work/err")"
[ ! -e "$work/hinted.png" ] || fail "render with full hinting and no Qt helper wrote a file"
"$(dirname "$cli")/tesseron-cli" render -o "$work/hinted.png" --size 300x200 --moves 3,16 ||
    fail "render with full hinting failed"
QT_QPA_PLATFORM=offscreen "$helper-qt" -o "$work/qt.png" --size 300x200 --moves 3,16 ||
    fail "the Qt render helper with full hinting failed"
cmp -s "$work/hinted.png" "$work/qt.png" || fail "render with full hinting is not the Qt helper's file"
cmp -s "$work/hinted.png" "$work/alone.png" && fail "full hinting changed nothing: the check shows nothing"
echo "cli_libraries: all checks passed"
