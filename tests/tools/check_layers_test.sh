#!/usr/bin/env bash
# The layering check against a small tree with one offence of each kind, and a clean one.
#
# Usage: check_layers_test.sh PATH/TO/check_layers.sh
set -euo pipefail
check=${1:?usage: check_layers_test.sh PATH/TO/check_layers.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "check_layers_test: FAIL: $*" >&2; exit 1; }
put() { mkdir -p "$(dirname "$work/$1")"; printf '%s\n' "$2" >"$work/$1"; }

# Allowed: own layer, lower layers, std and system headers, Qt in qt and cli, cli on qt.
put clean/model/moves.cpp '#include "model/moves.h"
#include "base/geometry.h"
#include <array>'
put clean/app/startup.cpp '#include "ui/commands.h"
#  include "model/cube.h"'
put clean/solver/search.cpp '#include "model/moves.h"
#include "solver/search.h"
#include "base/geometry.h"'
put clean/qt/view.cpp '#include <QWidget>
#include "app/window_proc.h"'
put clean/cli/render.cpp '#include <QtGui/QImage>
#include "qt/canvas.h"'
"$check" "$work/clean" >"$work/clean.out" || fail "a clean tree fails: $(cat "$work/clean.out")"

put bad/model/history.cpp '#include "model/history.h"
#include "animation/turn.h"'
put bad/render/painter.cpp '#include <QPainter>'
put bad/solver/search.cpp '#include "model/cube.h"'
put bad/qt/view.cpp '#include "cli/cli.h"'
put bad/extra/thing.cpp '#include "model/moves.h"'
put bad/ui/menu.cpp '#include "nowhere.h"'
status=0
"$check" "$work/bad" >"$work/bad.out" || status=$?
[ "$status" -eq 1 ] || fail "a tree with offences gives status $status"
for expected in \
    "model/history.cpp:2: model includes 'animation/turn.h' of the higher layer animation" \
    "render/painter.cpp:1: Qt header <QPainter> outside src/qt and src/cli" \
    "solver/search.cpp:1: the solver includes 'model/cube.h'" \
    "qt/view.cpp:1: qt includes 'cli/cli.h' of the higher layer cli" \
    "extra/thing.cpp: folder 'extra' is in no layer" \
    "ui/menu.cpp:1: 'nowhere.h' names no layer folder"; do
    grep -qF "$expected" "$work/bad.out" || fail "missing: $expected
got:
$(cat "$work/bad.out")"
done
[ "$(wc -l <"$work/bad.out")" -eq 6 ] || fail "more offences than planted: $(cat "$work/bad.out")"
echo "check_layers_test: all checks passed"
