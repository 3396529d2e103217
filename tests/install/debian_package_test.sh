#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cpack -G DEB: the package tesseron at the project's version, its dependencies found by
# dpkg-shlibdeps (the Qt libraries the programs link among them), the files cmake --install
# puts below /usr with the copyright file where Debian looks for it, and apt would install it
# here.
#
# Usage: debian_package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=${1:?usage: debian_package_test.sh BUILD_DIR VERSION}
version=${2:?}

fail() { echo "deb: FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps apt-get; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/out/tesseron_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no tesseron_*.deb made: $(ls "$work/out")"
[ "$(basename "$deb")" = "tesseron_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "the package is named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tesseron ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    case ", $depends," in
    *", $library "* | *", $library,"*) ;;
    *) fail "Depends lacks $library: $depends" ;;
    esac
done
# The single instance's local socket needs no network module (nor its Kerberos and proxy
# libraries).
case ", $depends," in
*", libqt6network6"*) fail "Depends names libqt6network6: $depends" ;;
esac
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends: $(field Recommends)"

# The same files as a DESTDIR install below /usr.
dpkg-deb -x "$deb" "$work/unpacked"
DESTDIR="$work/installed" cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/unpacked" && find . -type f | LC_ALL=C sort) >"$work/in-package"
(cd "$work/installed" && find . -type f | LC_ALL=C sort) >"$work/in-install"
diff -u "$work/in-install" "$work/in-package" >&2 || fail "the package holds other files than the install"
# A plain file, not compressed, readable by all, as Debian wants the copyright file.
copyright="$work/unpacked/usr/share/doc/tesseron/copyright"
[ -f "$copyright" ] && [ ! -L "$copyright" ] || fail "the package has no /usr/share/doc/tesseron/copyright"
listing=$(dpkg-deb -c "$deb" | grep ' \./usr/share/doc/tesseron/copyright$')
[[ "$listing" == "-rw-r--r-- "* ]] || fail "the copyright file's mode: $listing"

# apt resolves it against this machine without installing anything.
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt would not install the package"; }
grep -q '^Inst tesseron ' "$work/apt.log" || { cat "$work/apt.log" >&2; fail "apt plans no install of tesseron"; }
echo "deb: all checks passed"
