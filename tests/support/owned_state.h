// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's state as the tests set it up: the very objects that each owner module keeps and
// the rest of the program may only read (through the owners' `const` names) or change through
// the owners' functions. Tests only; structure.owners keeps src/ from reaching them.

#include <array>
#include <string>

#include "animation/turn.h"
#include "app/input_router.h"
#include "base/program_folder.h"
#include "base/settings.h"
#include "input/drag.h"
#include "input/view_input.h"
#include "model/cube.h"
#include "model/history.h"
#include "render/colours.h"
#include "render/faces_in_view.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "render/projection.h"
#include "render/sliders.h"
#include "ui/construct.h"
#include "ui/macro_files.h"
#include "ui/option_dialogs.h"

namespace tesseron::owned {

extern SettingsState Settings;
extern std::string ProgramFolder;
extern FileFoldersState FileFolders;
extern FaceletArray Facelets;
extern MoveHistoryState MoveHistory;
extern PlaybackQueueState PlaybackQueue;
extern ScrambleState Scramble;
extern AnimationState Animation;
extern VertexTableState VertexTable;
extern std::array<Vertex, VertexRoom> ViewVertexTable;
extern Matrix3 ViewMatrix;
extern std::array<ScreenPoint, VertexRoom> ScreenPointTable;
extern ProjectionState Projection;
extern FacesInViewState FacesInView;
extern SliderState Sliders;
extern ColourTableType ColourTable;
extern std::array<DrawingObject, DrawingObjectCount> DrawingObjects;
extern PainterState Painter;
extern DragState Drag;
extern ViewDragState ViewDrag;
extern ConstructState Construct;
extern ColourDialogState ColourWork;
extern MacroTableState MacroTable;
extern InputState Input;
extern DisplayFrameState DisplayFrames;

} // namespace tesseron::owned
