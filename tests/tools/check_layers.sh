#!/usr/bin/env bash
# Fails when a source file under SRC includes a header of a higher layer, when a file outside
# src/qt and src/cli includes a Qt header, or when the solver includes more of the model than the
# copy-based functions. Prints one line per offence: file:line: what is wrong.
#
# Usage: check_layers.sh SRC_DIR
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_DIR}
cd "$src"

# The layers from the bottom; a folder may include its own layer and those below it.
layers=(base model animation render input solver ui app qt cli)
rank() {
    local i
    for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}
# What a solver may include: it runs on its own copy of the colours, never the live state.
solver_allowed='^(base/.*|model/facelet\.h|model/moves\.h|model/notation\.h|solver/.*)$'

status=0
offence() {
    echo "$1"
    status=1
}

while IFS= read -r file; do
    folder=${file%%/*}
    own=$(rank "$folder")
    if [ "$own" -lt 0 ]; then
        offence "$file: folder '$folder' is in no layer (add it to the layer order)"
        continue
    fi
    while IFS=: read -r line text; do
        if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            header=${BASH_REMATCH[1]}
            target=${header%%/*}
            if [ "$target" = "$header" ]; then
                offence "$file:$line: '$header' names no layer folder"
                continue
            fi
            theirs=$(rank "$target")
            if [ "$theirs" -lt 0 ]; then
                offence "$file:$line: '$header' is in no layer"
            elif [ "$theirs" -gt "$own" ]; then
                offence "$file:$line: $folder includes '$header' of the higher layer $target"
            elif [ "$folder" = solver ] && ! [[ $header =~ $solver_allowed ]]; then
                offence "$file:$line: the solver includes '$header'; it may use only base and the copy-based model"
            fi
        elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/[^>]*)\> ]]; then
            if [ "$folder" != qt ] && [ "$folder" != cli ]; then
                offence "$file:$line: Qt header <${BASH_REMATCH[1]}> outside src/qt and src/cli"
            fi
        fi
    done < <(grep -n '#[[:space:]]*include' "$file" || true)
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort)

exit $status
