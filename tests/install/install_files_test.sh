#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install into a temporary DESTDIR with the prefix /usr: exactly the expected files,
# all of them below DESTDIR, no path into the build folder left in the programs, the installed
# programs answer --version with the project's version and tesseron --help without a display,
# and the licence is stated where Debian and the software centres read it.
#
# Usage: install_files_test.sh BUILD_DIR SOURCE_DIR APP_ID VERSION
set -euo pipefail
build=${1:?usage: install_files_test.sh BUILD_DIR SOURCE_DIR APP_ID VERSION}
source=${2:?} id=${3:?} version=${4:?}

fail() { echo "install: FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }

# What must be there: the programs, the shipped files as the source tree has them, and the
# desktop's files.
{
    echo /usr/bin/tesseron
    echo /usr/bin/tesseron-cli
    echo /usr/lib/tesseron/tesseron-render
    echo /usr/lib/tesseron/tesseron-render-qt
    (cd "$source/resources" && find . -type f ! -name .gitkeep | sed 's|^\.|/usr/share/tesseron|')
    echo "/usr/share/applications/$id.desktop"
    echo "/usr/share/metainfo/$id.metainfo.xml"
    for size in 16 32 48 64 128 256; do
        echo "/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    done
    echo "/usr/share/icons/hicolor/scalable/apps/$id.svg"
    echo /usr/share/man/man1/tesseron.1.gz
    echo /usr/share/man/man1/tesseron-cli.1.gz
    echo /usr/share/doc/tesseron/copyright
} | LC_ALL=C sort >"$work/expected"
(cd "$root" && find . -type f -o -type l) | sed 's|^\.||' | LC_ALL=C sort >"$work/installed"
diff -u "$work/expected" "$work/installed" >&2 || fail "the installed files differ from the list (- expected, + installed)"

# DESTDIR is honoured: what cmake says it installed is what lies below DESTDIR.
LC_ALL=C sort "$build/install_manifest.txt" | diff -u "$work/installed" - >&2 ||
    fail "cmake's install manifest differs from the files below DESTDIR"

for file in "$root/usr/bin/tesseron" "$root/usr/bin/tesseron-cli" "$root/usr/lib/tesseron/tesseron-render" \
    "$root/usr/lib/tesseron/tesseron-render-qt"; do
    program=$(basename "$file")
    [ -x "$file" ] || fail "$program is not executable"
    # The build folder does not travel with the package: no run path, no build path.
    if readelf -d "$file" | grep -qE 'R(UN)?PATH'; then fail "$program keeps a run path"; fi
done
[ "$("$root/usr/bin/tesseron" --version)" = "Tesseron $version" ] ||
    fail "tesseron --version says '$("$root/usr/bin/tesseron" --version)'"
[ "$("$root/usr/bin/tesseron-cli" --version)" = "tesseron-cli $version" ] ||
    fail "tesseron-cli --version says '$("$root/usr/bin/tesseron-cli" --version)'"
# --help needs no display; a wrong option is refused with status 1 (once the window system is
# reached: Qt takes its own options out first).
help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$root/usr/bin/tesseron" --help) ||
    fail "tesseron --help failed without a display"
[ "$(head -n 1 <<<"$help")" = "Usage: tesseron [options]" ] || fail "tesseron --help says: $help"
grep -q -- '--version' <<<"$help" || fail "tesseron --help does not name --version"
status=0
QT_QPA_PLATFORM=offscreen "$root/usr/bin/tesseron" --no-such-option 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "an unknown option ended tesseron with status $status"
grep -q 'no-such-option' "$work/err" || fail "an unknown option is not named: $(cat "$work/err")"
for page in tesseron tesseron-cli; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q '^\.SH FILES\|^\.SH "EXIT STATUS"' ||
        fail "the man page of $page lacks its own sections"
done

# The licence: a copyright file in Debian's machine-readable format that puts every file under
# the GPL, version 3 or later, with the notice pointing to the system's copy of the text; and
# the same licence, by its SPDX name, in the AppStream file.
copyright="$root/usr/share/doc/tesseron/copyright"
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "the copyright file is not in the machine-readable format: $(head -n 1 "$copyright")"
for line in "Upstream-Name: Tesseron" "Files: *" "Copyright: 2026 The Tesseron developers" \
    "License: GPL-3+"; do
    grep -qxF "$line" "$copyright" || fail "the copyright file lacks the line '$line'"
done
grep -qF /usr/share/common-licenses/GPL-3 "$copyright" ||
    fail "the copyright file does not point to /usr/share/common-licenses/GPL-3"
if grep -q '@' "$copyright"; then fail "the copyright file keeps an unconfigured @name@"; fi
grep -qF '<project_license>GPL-3.0-or-later</project_license>' \
    "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the AppStream file names no project licence"
echo "install: all checks passed"
