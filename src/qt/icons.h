// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own pictures, drawn in code: the program icon (a cube in the default colours)
// and the five toolbar images. Each icon holds pixmaps drawn for its exact sizes, so it stays
// crisp at device pixel ratio 1 and 2.

#include <QIcon>
#include <QPainter>

namespace tesseron {

// The program icon drawn into the square (0, 0, size, size) of `painter`: the cube in its
// default colours, with the sticker grid from 32 pixels on.
void DrawProgramIcon(QPainter& painter, int size);

// 16, 32, 48, 64, 128 and 256 pixels.
QIcon ProgramIcon();

enum class ToolbarImage { Undo, Redo, FaceMarkers, ResetView, Help };

// 16 pixels and 32 pixels (the 16-pixel image at ratio 2).
QIcon ToolbarIcon(ToolbarImage image);

} // namespace tesseron
