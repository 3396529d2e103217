#pragma once
// The program's own pictures, drawn in code: the program icon (a cube in the default colours)
// and the five toolbar images. Each icon holds pixmaps drawn for its exact sizes, so it stays
// crisp at device pixel ratio 1 and 2.

#include <QIcon>

namespace tesseron {

// 16, 32, 48 and 64 pixels.
QIcon ProgramIcon();

enum class ToolbarImage { Undo, Redo, FaceMarkers, ResetView, Help };

// 16 pixels and 32 pixels (the 16-pixel image at ratio 2).
QIcon ToolbarIcon(ToolbarImage image);

} // namespace tesseron
