#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layering check against the real sources, a small clean tree, and copies of that tree with
# one offence planted each, among them every way a textual check could be fooled.
#
# Usage: check_layers_test.sh CHECK COMPILER SRC_DIR QT_INCLUDE_DIRS [COMPILE_COMMANDS]
set -euo pipefail
usage="usage: check_layers_test.sh CHECK COMPILER SRC_DIR QT_INCLUDE_DIRS [COMPILE_COMMANDS]"
check=${1:?$usage}
compiler=${2:?$usage}
real_src=${3:?$usage}
real_qt=${4:?$usage}
database=${5:-}
work=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/check_layers_test.XXXXXX")")
trap 'rm -rf "$work"' EXIT

fail() { echo "check_layers_test: FAIL: $*" >&2; exit 1; }
# put TREE PATH TEXT: TEXT with \n for line breaks.
put() { mkdir -p "$(dirname "$1/$2")"; printf '%b\n' "$3" >"$1/$2"; }

# A stand-in for Qt's include folders, so that the fixtures do not depend on the installed Qt.
qt=$work/qt
put "$qt" QtGui/qpainter.h '#pragma once\nstruct QPainter {};'
put "$qt" QtGui/QPainter '#include "qpainter.h"'
put "$qt" QtGui/QImage 'struct QImage {};'
put "$qt" QtWidgets/QWidget '#include <QtGui/QPainter>\nstruct QWidget {};'
fake_qt=$qt:$qt/QtGui:$qt/QtWidgets

run_check() { # run_check SRC OUT [MORE ARGS]: the check's status
    local tree=$1 out=$2 status=0
    shift 2
    "$check" --compiler "$compiler" --src "$tree" --qt-include "$fake_qt" "$@" >"$out" 2>&1 ||
        status=$?
    echo "$status"
}

# The real sources, with the build's own commands, checked while the fixtures are made.
(
    status=0
    LAYER_CHECK_JOBS=4 "$check" --compiler "$compiler" --src "$real_src" --qt-include "$real_qt" \
        ${database:+--compile-commands "$database"} >"$work/real.out" 2>&1 || status=$?
    echo "$status" >"$work/real.status"
) &

# A clean tree: own and lower layers, std headers, Qt in qt and cli, cli on qt, and the forms
# that the evasions below use, put to allowed uses.
clean=$work/clean
put "$clean" base/geometry.h '#pragma once\n#include <cstdint>\nstruct Rect { int left; };'
put "$clean" model/facelet.h '#pragma once\n#include "base/geometry.h"'
put "$clean" model/moves.h '#pragma once\n#include "model/facelet.h"'
put "$clean" model/cube.h '#pragma once\n#include <model/facelet.h>'
put "$clean" model/cube.cpp '#include "model/cube.h"\n#include "../base/geometry.h"\n#include <vector>'
put "$clean" model/history.cpp '#define CUBE "model/cube.h"\n#include CUBE'
put "$clean" animation/turn.h '#pragma once\n#include "model/cube.h"'
put "$clean" animation/turn.cpp '#include "animation/turn.h"'
put "$clean" render/painter.h '#pragma once\n#include "animation/turn.h"'
put "$clean" render/painter.cpp '#include "render/painter.h"\n#include "render/tables.inc"'
put "$clean" render/tables.inc '#include "base/geometry.h"'
put "$clean" input/drag.h '#pragma once\n#include "render/painter.h"'
put "$clean" solver/search.h '#pragma once\n#include "base/geometry.h"'
put "$clean" solver/search.cpp \
    '#include "solver/search.h"\n#include "model/moves.h"\n#include "model/facelet.h"'
put "$clean" ui/commands.h '#pragma once\n#include "input/drag.h"\n#include "solver/search.h"'
put "$clean" ui/menu.cpp '#include "ui/commands.h"'
put "$clean" app/input_router.h '#pragma once\n#include "ui/commands.h"'
put "$clean" app/startup.cpp '#include "app/input_router.h"\n#include <cstdio>'
put "$clean" raster/pixels.h '#pragma once\n#include "render/painter.h"'
put "$clean" qt/canvas.h '#pragma once\n#include <QImage>\n#include "raster/pixels.h"'
put "$clean" qt/view.cpp '#include <QWidget>\n#include "qt/canvas.h"\n#include "app/input_router.h"'
put "$clean" raster/face.h '#pragma once\n#include "base/geometry.h"'
put "$clean" fonts/face.cpp '#include "raster/face.h"\n#include <vector>'
put "$clean" cli/cli.h '#pragma once\n#include <cstddef>'
put "$clean" cli/render.cpp '#include <QtGui/QImage>\n#include "qt/canvas.h"\n#include "cli/cli.h"'
status=$(run_check "$clean" "$work/clean.out")
[ "$status" -eq 0 ] || fail "the clean tree fails (status $status): $(cat "$work/clean.out")"

# One offence planted in a copy of the clean tree per row. Plants are "PATH=TEXT" (TEXT with \n
# for line breaks) or "link:PATH=TARGET", separated by " ; "; PATH is under the tree's src/.
# The check must print exactly the lines expected (separated by " ; "; a line ending in "*"
# matches any end), with status 1. @CASE@ stands for the folder holding that src/, @SOLVER@ for
# what the solver may use. The trees
# are checked four at a time, each check on two processors.
names=() wanted=()
solver_may="; it may use only base/, solver/ and model/facelet.h, model/moves.h, model/notation.h"
while IFS='|' read -r name plants expected; do
    name=$(echo "$name" | sed 's/ *$//')
    case_dir=$work/case-${#names[@]}
    names+=("$name")
    expected=$(echo "$expected" | sed "s/^ *//; s/ *$//; s|@CASE@|$case_dir|g")
    wanted+=("${expected//@SOLVER@/$solver_may}")
    tree=$case_dir/src
    mkdir -p "$case_dir"
    cp -r "$clean" "$tree"
    plants=$(echo "$plants" | sed 's/^ *//; s/ *$//')
    while [ -n "$plants" ]; do
        plant=${plants%% ; *}
        [ "$plant" = "$plants" ] && plants='' || plants=${plants#* ; }
        path=${plant%%=*}
        text=${plant#*=}
        if [ "${path#link:}" != "$path" ]; then
            path=${path#link:}
            mkdir -p "$(dirname "$tree/$path")"
            ln -s "$text" "$tree/$path"
        else
            put "$tree" "$path" "$text"
        fi
    done
done <<'CASES'
angle brackets       | model/cube.cpp=#include <ui/commands.h> | model/cube.cpp: model reaches ui/commands.h of the higher layer ui
a .. path            | model/cube.cpp=#include "model/../app/input_router.h" | model/cube.cpp: model reaches app/input_router.h of the higher layer app
a macro include      | animation/turn.cpp=#define H "ui/commands.h"\n#include H | animation/turn.cpp: animation reaches ui/commands.h of the higher layer ui
an included .inc     | render/tables.inc=#include "input/drag.h" | render/painter.cpp: render reaches input/drag.h of the higher layer input (via render/tables.inc) ; render/tables.inc: render reaches input/drag.h of the higher layer input
a fragment below its includer | ui/parts.inc=#include "app/input_router.h" ; app/startup.cpp=#include "ui/parts.inc"\n#include "app/input_router.h" | ui/parts.inc: ui reaches app/input_router.h of the higher layer app
a header alone       | input/stray.h=#pragma once\n#include "ui/commands.h" | input/stray.h: input reaches ui/commands.h of the higher layer ui
a symbolic link      | link:model/link.h=../ui/commands.h ; model/cube.cpp=#include "model/link.h" | model/cube.cpp: model reaches ui/commands.h of the higher layer ui
Qt in the core       | render/painter.cpp=#include <QPainter> | render/painter.cpp: reaches the Qt header QtGui/QPainter outside src/qt and src/cli
Qt by a path         | base/geometry.cpp=#include "../../../qt/QtGui/QImage" | base/geometry.cpp: reaches the Qt header QtGui/QImage outside src/qt and src/cli
the live cube        | solver/search.cpp=#include "model/cube.h" | solver/search.cpp: the solver reaches model/cube.h@SOLVER@
the cube through moves | model/moves.h=#pragma once\n#include "model/cube.h" | solver/search.cpp: the solver reaches model/cube.h@SOLVER@ (via model/moves.h)
a lower layer, not the model | solver/search.h=#pragma once\n#include "animation/turn.h" | solver/search.h: the solver reaches animation/turn.h@SOLVER@ ; solver/search.cpp: the solver reaches animation/turn.h@SOLVER@ (via solver/search.h)
Qt in the fonts      | fonts/face.cpp=#include "raster/face.h"\n#include <QPainter> | fonts/face.cpp: reaches the Qt header QtGui/QPainter outside src/qt and src/cli
raster on the fonts  | raster/face.h=#pragma once\n#include "fonts/face.h" ; fonts/face.h=#pragma once | raster/face.h: raster reaches fonts/face.h of the higher layer fonts
qt on cli            | qt/view.cpp=#include "cli/cli.h" | qt/view.cpp: qt reaches cli/cli.h of the higher layer cli
raster on qt         | raster/pixels.cpp=#include "qt/canvas.h" | raster/pixels.cpp: raster reaches qt/canvas.h of the higher layer qt
Qt in raster         | raster/pixels.cpp=#include <QImage> | raster/pixels.cpp: reaches the Qt header QtGui/QImage outside src/qt and src/cli
a missing header     | ui/menu.cpp=#include "ui/commands.h"\n#include "ui/nowhere.h" | ui/menu.cpp: cannot find the header 'ui/nowhere.h' (ui/menu.cpp:2)
a macro naming nothing | animation/turn.cpp=#include NOTHING | animation/turn.cpp: the preprocessor stops at animation/turn.cpp:1: *
outside the tree     | ../outside.h=#pragma once ; model/cube.cpp=#include "../../outside.h" | model/cube.cpp: reaches @CASE@/outside.h, outside src/ and the folders its command searches
a folder of no layer | extra/util.h=#pragma once ; model/cube.cpp=#include "extra/util.h" | extra/util.h: folder 'extra' is in no layer (add it to the layer order) ; model/cube.cpp: reaches extra/util.h of the folder 'extra', which is in no layer
CASES

for i in "${!names[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n || true; done
    LAYER_CHECK_JOBS=2 run_check "$work/case-$i/src" "$work/case-$i/out" >"$work/case-$i/status" &
done
wait
for i in "${!names[@]}"; do
    name=${names[$i]} expected=${wanted[$i]} out=$work/case-$i/out
    status=$(cat "$work/case-$i/status")
    [ "$status" -eq 1 ] || fail "$name: status $status, not 1: $(cat "$out")"
    count=0
    while [ -n "$expected" ]; do
        line=${expected%% ; *}
        [ "$line" = "$expected" ] && expected='' || expected=${expected#* ; }
        count=$((count + 1))
        if [ "${line%\*}" != "$line" ]; then
            grep -qF -- "${line%\*}" "$out" || fail "$name: missing: $line
got:
$(cat "$out")"
        else
            grep -qxF -- "$line" "$out" || fail "$name: missing: $line
got:
$(cat "$out")"
        fi
    done
    [ "$(wc -l <"$out")" -eq "$count" ] || fail "$name: more than planted:
$(cat "$out")"
done
status=$(cat "$work/real.status")
[ "$status" -eq 0 ] || fail "src/ fails (status $status): $(cat "$work/real.out")"

# The check refuses to run rather than pass when it cannot tell Qt's headers apart.
status=$(run_check "$clean" "$work/noqt.out" --qt-include "$work/none")
[ "$status" -eq 2 ] || fail "no Qt folder: status $status, not 2: $(cat "$work/noqt.out")"
status=$(run_check "$clean" "$work/wideqt.out" --qt-include /usr)
[ "$status" -eq 2 ] || fail "a Qt folder holding the system headers: status $status, not 2"
echo "check_layers_test: all checks passed"
