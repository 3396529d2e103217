#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file under SRC reaches, through everything it really includes, a header of a
# higher layer; when a file of the core reaches a Qt header; when the solver reaches more of the
# model than the copy-based headers; or when an include cannot be found.
#
# The compiler's own preprocessor resolves every include, so angle brackets, "..", symbolic
# links, macro includes and fragments of any extension count as the build sees them. Every
# header and source file is a root of its own, so a header that no source includes is checked
# too. Prints one line per offence: the root, what it reaches, and the includes in between.
#
# Usage: check_layers.sh --compiler CXX --src SRC_DIR --qt-include DIR[:DIR...]
#                        [--compile-commands FILE] [-- FLAGS...]
#   --qt-include        Qt's include folders: a core file must reach no file under them.
#   --compile-commands  the build's compile_commands.json: a source file listed there is
#                       preprocessed with its own command, a header with that of its source
#                       (x.h with x.cpp) or else of the first listed source in its folder.
#   FLAGS               the flags for a file without a command (default -std=c++20).
# LAYER_CHECK_JOBS sets how many roots are preprocessed at once (default: cores, at most 8).
# Exit status: 0 clean, 1 offences, 2 the check itself could not run.
#
# Sections: the layers; one root (the worker); arguments; the compiler and Qt's folders; the
# compile commands; the roots, run in parallel.
set -euo pipefail

# The layers from the bottom; a folder may include its own layer and those below it. The core is
# everything up to app; raster above it is the platform's side without Qt (Cairo, zlib), and qt
# and cli are the only ones that may use Qt.
layers=(base model animation render input solver ui app raster qt cli)
qt_folders=(qt cli)
declare -A rank_of=()
for i in "${!layers[@]}"; do rank_of[${layers[$i]}]=$i; done

fail_to_run() {
    echo "check_layers: $*" >&2
    exit 2
}

# --- One root: preprocess it, walk the -H tree, write its offences to STATE/out.INDEX. ---------
# A root is preprocessed as the one line '#include "ROOT"', so that a header is seen as it is
# when included. -v lists the folders this root's command searches: a file outside src/ must lie
# in one of them. The walk reads the compiler's report twice: the first pass collects the files
# in no searched folder, and those under src/ when it holds symbolic links, and resolves their
# links in one call of realpath; the second judges every file, and lists the files under src/ of
# other extensions (fragments such as .inc) to be checked as roots of their own. Depth 1 of -H is
# the root itself; below an offending file nothing more is reported, since every file is a root
# of its own and answers for its own includes there.
read -r -d '' walk_tree <<'AWK' || true
function logical(p,   n, part, i, out, depth, stack) {
    if (substr(p, 1, 1) != "/") p = cwd "/" p
    n = split(p, part, "/")
    depth = 0
    for (i = 1; i <= n; i++) {
        if (part[i] == "" || part[i] == ".") continue
        if (part[i] == "..") { if (depth > 0) depth--; continue }
        stack[++depth] = part[i]
    }
    out = ""
    for (i = 1; i <= depth; i++) out = out "/" stack[i]
    return out == "" ? "/" : out
}
function inside(p, dir) { return p == dir || index(p, dir "/") == 1 }
function searched(p,   i) {
    for (i = 1; i <= nsearch; i++) if (inside(p, search[i])) return 1
    return 0
}
function quoted(s,   out, i) {
    out = ""
    while ((i = index(s, "'")) > 0) { out = out substr(s, 1, i - 1) "'\\''"; s = substr(s, i + 1) }
    return "'" out s "'"
}
function resolve_links(   cmd, i, line) {
    if (nlinks == 0) return
    cmd = "realpath -m --"
    for (i = 1; i <= nlinks; i++) cmd = cmd " " quoted(link_path[i])
    i = 0
    while ((cmd | getline line) > 0) real_of[link_path[++i]] = line
    close(cmd)
}
# The name of a Qt header below the widest Qt folder holding it (QtGui/QPainter), or "".
function qt_name(p,   n, d, i, best) {
    n = split(qtdirs, d, ":")
    best = ""
    for (i = 1; i <= n; i++)
        if (d[i] != "" && inside(p, d[i]) && (best == "" || length(d[i]) < length(best)))
            best = d[i]
    return best == "" ? "" : substr(p, length(best) + 2)
}
function shown(phys, raw) { return inside(phys, src) ? substr(phys, length(src) + 2) : raw }
# What is wrong with reaching the file PHYS (symbolic links resolved; LOGI is the path as the
# compiler found it, with only "." and ".." resolved), or "".
function offence(phys, logi,   r, f, q) {
    if (inside(phys, src)) {
        r = substr(phys, length(src) + 2)
        if (index(r, "/") == 0) return "reaches " r ", which is in no layer folder"
        f = substr(r, 1, index(r, "/") - 1)
        if (!(f in rank_of)) return "reaches " r " of the folder '" f "', which is in no layer"
        if (rank_of[f] > rank) return folder " reaches " r " of the higher layer " f
        if (folder == "solver" && r !~ solver_may)
            return "the solver reaches " r "; it may use only base/, solver/ and " \
                "model/facelet.h, model/moves.h, model/notation.h"
        return ""
    }
    q = qt_name(phys)
    if (q == "") q = qt_name(logi)
    if (q != "") return core ? "reaches the Qt header " q " outside src/qt and src/cli" : ""
    if (searched(phys) || searched(logi)) return ""
    return "reaches " logi ", outside src/ and the folders its command searches"
}
BEGIN {
    n = split(layers, names, " ")
    for (i = 1; i <= n; i++) rank_of[names[i]] = i
    rank = rank_of[folder]
    # The solver runs on its own copy of the colours, never the live state.
    solver_may = "^(base/|solver/|model/(facelet|moves|notation)\\.h$)"
}
FNR == 1 { if (++pass == 2) resolve_links() }
pass == 1 && /^#include .* search starts here:$/ { listing = 1; next }
pass == 1 && /^End of search list\.$/ { listing = 0; next }
pass == 1 && listing {
    dir = $0
    sub(/^ +/, "", dir)
    sub(/ \(framework directory\)$/, "", dir)
    dir = logical(dir)
    if (!inside(dir, src)) search[++nsearch] = dir
    next
}
pass == 1 && /^\.+ / {
    path = $0
    sub(/^\.+ /, "", path)
    logi = logical(path)
    if (!(path in wanted) && (inside(logi, src) ? links : !searched(logi))) {
        wanted[path] = 1
        link_path[++nlinks] = path
    }
    next
}
pass == 1 { next }
guards { next }
/^Multiple include guards may be useful for:$/ { guards = 1; next }
/^\.+ / {
    match($0, /^\.+/)
    depth = RLENGTH
    path = substr($0, depth + 2)
    logi = logical(path)
    phys = (path in real_of) ? real_of[path] : logi
    name[depth] = shown(phys, path)
    if (inside(phys, src) && name[depth] !~ /\.(h|hh|hpp|hxx|cc|cpp|cxx)$/)
        print name[depth] >fragments
    if (skipping && depth > skip_depth) next
    skipping = 0
    if (depth == 1) next
    why = offence(phys, logi)
    if (why == "") next
    via = ""
    for (i = 2; i < depth; i++) via = via (via == "" ? "" : " > ") name[i]
    print root ": " why (via == "" ? "" : " (via " via ")")
    reported++
    skipping = 1
    skip_depth = depth
    next
}
match($0, /:[0-9]+:[0-9]+: (fatal )?error: /) {
    where = substr($0, 1, RSTART - 1)
    split(substr($0, RSTART + 1, RLENGTH), at, ":")
    what = substr($0, RSTART + RLENGTH)
    if (where != "<stdin>") where = shown(logical(where), where)
    where = where ":" at[1]
    missing = ""
    if (what ~ /: No such file or directory$/) missing = substr(what, 1, length(what) - 27)
    else if (what ~ /^'.*' file not found$/) missing = substr(what, 2, length(what) - 17)
    if (missing != "") print root ": cannot find the header '" missing "' (" where ")"
    else print root ": the preprocessor stops at " where ": " what
    reported++
    next
}
{ last_line = $0 }
END {
    if (status != 0 && reported == 0)
        print root ": the compiler fails (status " status "): " last_line
}
AWK

run_root() {
    local index=$1 root=$2
    local folder=${root%%/*} core=1 dir=$PWD status=0 arg
    local -a args=("$compiler" "${flags[@]}") only=()
    case " ${qt_folders[*]} " in *" $folder "*) core=0 ;; esac
    if [ -f "$state/cmd.$index" ]; then
        { IFS= read -r dir; IFS=$'\037' read -r -a args; } <"$state/cmd.$index"
    fi
    # Qt's folders last of all: they change nothing that resolves without them, and make a Qt
    # header in the core show as one rather than as a missing header.
    for arg in "${qtdirs[@]}"; do args+=(-idirafter "$arg"); done
    [ "${args[0]}" = "$compiler" ] && only=("${directives_only[@]}")
    cd "$dir"
    "${args[@]}" -I"$src" "${only[@]}" -E -v -H -x c++ - -o /dev/null \
        <<<"#include \"$src/$root\"" 2>"$state/err.$index" || status=$?
    awk -v root="$root" -v folder="$folder" -v core="$core" -v status="$status" \
        -v src="$src" -v layers="${layers[*]}" -v cwd="$dir" -v qtdirs="$qt_list" \
        -v fragments="$state/fragments.$index" -v links="$links" \
        "$walk_tree" "$state/err.$index" "$state/err.$index" >"$state/out.$index"
}

if [ "${1:-}" = --worker ]; then
    state=$2
    shift 2
    # shellcheck source=/dev/null
    source "$state/config"
    while [ $# -ge 2 ]; do
        run_root "$1" "$2"
        shift 2
    done
    exit 0
fi

# --- Arguments. -------------------------------------------------------------------------------
usage="usage: check_layers.sh --compiler CXX --src SRC_DIR --qt-include DIR[:DIR...]"
usage+=" [--compile-commands FILE] [-- FLAGS...]"
compiler='' src='' qt_arg='' database=''
flags=(-std=c++20)
while [ $# -gt 0 ]; do
    case $1 in
        --compiler) compiler=${2:?$usage}; shift 2 ;;
        --src) src=${2:?$usage}; shift 2 ;;
        --qt-include) qt_arg=${2:?$usage}; shift 2 ;;
        --compile-commands) database=${2:?$usage}; shift 2 ;;
        --) shift; flags=("$@"); break ;;
        *) fail_to_run "$usage" ;;
    esac
done
[ -n "$compiler" ] && [ -n "$src" ] && [ -n "$qt_arg" ] || fail_to_run "$usage"
command -v "$compiler" >/dev/null || fail_to_run "no compiler '$compiler'"
[ -d "$src" ] || fail_to_run "no source folder '$src'"
src=$(realpath -e "$src")
[ -z "$database" ] || [ -f "$database" ] ||
    fail_to_run "no $database: configure with a Ninja or Makefile generator, which write it"

state=$(mktemp -d "${TMPDIR:-/tmp}/check_layers.XXXXXX") || fail_to_run "no temporary folder"
state=$(realpath "$state")
trap 'rm -rf "$state"' EXIT

# --- The compiler, which must list its includes with -H, and Qt's folders. ---------------------
mkdir "$state/probe"
echo '#pragma once' >"$state/probe/layer_probe.h"
probe="#include \"$state/probe/layer_probe.h\""
"$compiler" "${flags[@]}" -I"$src" -E -v -H -x c++ - -o /dev/null <<<"$probe" \
    2>"$state/probe.err" ||
    fail_to_run "the compiler cannot preprocess with these flags: $(cat "$state/probe.err")"
grep -qE '^\. .*/layer_probe\.h$' "$state/probe.err" ||
    fail_to_run "the compiler does not list its includes with -H"
# GCC resolves the includes in half the time when it expands no macros outside directives.
directives_only=()
"$compiler" "${flags[@]}" -fdirectives-only -E -H -x c++ - -o /dev/null <<<"$probe" \
    2>/dev/null && directives_only=(-fdirectives-only)
mapfile -t searched < <(
    awk '/^#include <\.\.\.> search starts here:$/ { on = 1; next }
         /^End of search list\.$/ { on = 0 }
         on { sub(/^ +/, ""); sub(/ \(framework directory\)$/, ""); print }' "$state/probe.err")
# Qt's targets also list the folders of the libraries they use (/usr/include): a folder that
# holds the sources or one of the compiler's own search folders is not Qt's alone, and is left
# out, else every header would count as Qt's.
declare -A seen=()
qtdirs=()
IFS=: read -r -a listed <<<"$qt_arg"
for dir in "${listed[@]}"; do
    [ -n "$dir" ] && [ -d "$dir" ] || continue
    dir=$(realpath -e "$dir")
    [ -z "${seen[$dir]:-}" ] || continue
    seen[$dir]=1
    for other in "$src" "${searched[@]}"; do
        [ -d "$other" ] || continue
        case $(realpath -e "$other")/ in
            "$dir"/*) continue 2 ;;
        esac
    done
    qtdirs+=("$dir")
done
[ ${#qtdirs[@]} -gt 0 ] ||
    fail_to_run "no folder of Qt's own among its include folders: $qt_arg"
qt_list=$(IFS=:; echo "${qtdirs[*]}")

# --- The compile commands: "directory", "command" and "file" of each entry, as CMake writes
# them (one field a line). The command's JSON escapes are undone, it is split into words as the
# shell would, and what makes it compile or write files is left out; the words are joined by
# the unit separator (\037). -----------------------------------------------------------------
declare -A command_of=()
if [ -n "$database" ]; then
    awk '
        function unescape(s,   out, c) {
            out = ""
            while (s != "") {
                c = substr(s, 1, 1)
                if (c == "\\") {
                    c = substr(s, 2, 1)
                    s = substr(s, 3)
                    if (c == "n" || c == "t") c = " "
                    out = out c
                } else { out = out c; s = substr(s, 2) }
            }
            return out
        }
        function value(line) {
            sub(/^[^:]*: *"/, "", line)
            sub(/",?[ \t\r]*$/, "", line)
            return unescape(line)
        }
        function split_words(s, words,   n, i, c, w, open, q) {
            n = 0; w = ""; open = 0; q = ""
            for (i = 1; i <= length(s); i++) {
                c = substr(s, i, 1)
                if (q == "\047") { if (c == q) q = ""; else w = w c; continue }
                if (q == "\"") {
                    if (c == q) { q = ""; continue }
                    if (c == "\\" && index("\"\\$`", substr(s, i + 1, 1))) c = substr(s, ++i, 1)
                    w = w c
                    continue
                }
                if (c == " ") { if (open) { words[++n] = w; w = ""; open = 0 } continue }
                open = 1
                if (c == "\047" || c == "\"") q = c
                else if (c == "\\") w = w substr(s, ++i, 1)
                else w = w c
            }
            if (open) words[++n] = w
            return n
        }
        /^[ \t]*"directory":/ { dir = value($0) }
        /^[ \t]*"command":/ { cmd = value($0) }
        /^[ \t]*"file":/ { file = value($0) }
        /^[ \t]*}/ {
            if (file != "" && cmd != "") {
                n = split_words(cmd, word)
                out = ""
                for (i = 1; i <= n; i++) {
                    w = word[i]
                    if (w == "-o" || w == "-MF" || w == "-MT" || w == "-MQ") { i++; continue }
                    if (w == "-c" || w == "-MD" || w == "-MMD" || w == "-MP" || w == file) continue
                    out = out (out == "" ? "" : "\037") w
                }
                if (substr(file, 1, 1) != "/") file = dir "/" file
                print file "\t" dir "\t" out
            }
            file = cmd = dir = ""
        }' "$database" >"$state/database"
    while IFS=$'\t' read -r key dir words; do
        [ -z "${command_of[$key]:-}" ] && command_of[$key]="$dir"$'\n'"$words"
    done < <(cut -f1 "$state/database" | xargs -r -d '\n' realpath -m -- |
        paste - <(cut -f2- "$state/database"))
fi

# --- The roots, run in parallel. --------------------------------------------------------------
mapfile -t roots < <(
    cd "$src" && find . -type f \( -name '*.h' -o -name '*.hh' -o -name '*.hpp' -o -name '*.hxx' \
        -o -name '*.cc' -o -name '*.cpp' -o -name '*.cxx' \) | sed 's|^\./||' | LC_ALL=C sort)
[ ${#roots[@]} -gt 0 ] || fail_to_run "no header or source file under $src"

# The command for a root: its own, its source's, or that of the first source in its folder.
declare -A first_in_folder=()
for root in "${roots[@]}"; do
    folder=${root%/*}
    [ -n "${command_of[$src/$root]:-}" ] && [ -z "${first_in_folder[$folder]:-}" ] &&
        first_in_folder[$folder]=$src/$root
done
command_for() {
    local root=$1 stem=${1%.*} found
    for found in "$src/$root" "$src/$stem".{cpp,cc,cxx} "${first_in_folder[${root%/*}]:-}"; do
        [ -n "$found" ] && [ -n "${command_of[$found]:-}" ] &&
            { printf '%s\n' "${command_of[$found]}"; return; }
    done
    return 0
}

# queue INDEX ROOT: a job for the workers, or at once an offence when the root's folder is in no
# layer.
pending=()
queue() {
    local index folder=${2%%/*}
    printf -v index %05d "$1"
    if [ "$folder" = "$2" ]; then
        echo "$2: lies in no layer folder" >"$state/out.$index"
    elif [ -z "${rank_of[$folder]:-}" ]; then
        echo "$2: folder '$folder' is in no layer (add it to the layer order)" >"$state/out.$index"
    else
        command_for "$2" >"$state/cmd.$index"
        [ -s "$state/cmd.$index" ] || rm "$state/cmd.$index"
        pending+=("$index" "$2")
    fi
}
# A few roots to a worker: fewer processes to start, and still an even share for each.
parallel=${LAYER_CHECK_JOBS:-$(nproc)}
[ -z "${LAYER_CHECK_JOBS:-}" ] && [ "$parallel" -gt 8 ] && parallel=8
run_jobs() {
    [ ${#pending[@]} -gt 0 ] || return 0
    printf '%s\0' "${pending[@]}" |
        xargs -0 -n 8 -P "$parallel" bash "$(realpath "${BASH_SOURCE[0]}")" --worker "$state" ||
        fail_to_run "a worker failed"
    pending=()
}

# Without a symbolic link under src/, a path there is what its "." and ".." make of it.
links=0
[ -n "$(find "$src" -type l -print -quit)" ] && links=1

declare -p src compiler flags directives_only qtdirs qt_list layers rank_of qt_folders walk_tree \
    links state >"$state/config"

for i in "${!roots[@]}"; do queue "$i" "${roots[$i]}"; done
run_jobs
# The fragments that the roots include, each a root of its own too, so that one in a lower
# folder than the file including it answers for what it includes.
mapfile -t fragments < <(cat "$state"/fragments.* 2>/dev/null | LC_ALL=C sort -u)
for i in "${!fragments[@]}"; do queue $((${#roots[@]} + i)) "${fragments[$i]}"; done
run_jobs

cat "$state"/out.* >"$state/all"
cat "$state/all"
[ -s "$state/all" ] && exit 1
exit 0
