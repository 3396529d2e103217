#include "input/drag.h"

namespace tesseron {

DragState Drag;

} // namespace tesseron
