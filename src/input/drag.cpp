// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/drag.h"

#include "animation/turn.h"
#include "base/settings.h"
#include "input/pointer.h"
#include "input/view_input.h"
#include "render/sliders.h"

namespace tesseron {

namespace owned {
// Routes one pointer gesture: PointerDown picks a DragMode, PointerMove acts on it, and
// FinishFaceletDrag or CancelGesture sets it back to None. The mode must be None before the next
// press, because PointerDown tests for a facelet only from there. A facelet drag does nothing
// during moves; its turn is worked out at the release from the stored press point and start
// facelet.
DragState Drag;
} // namespace owned
const DragState& Drag = owned::Drag;

void ResetDrag() { owned::Drag = DragState{}; }

void PointerDown(int x, int y) {
    DragState& in = owned::Drag;
    in.PointerDownPoint = {x, y};
    if (Settings.HideSliders == 0) {
        const SliderState& s = Sliders;
        if (PointInRect(s.TopSliderRect, x, y)) {
            in.Mode = DragMode::TopSlider;
            DragTopSlider(x, y);
        } else if (PointInRect(s.LeftSliderRect, x, y)) {
            in.Mode = DragMode::LeftSlider;
            DragLeftSlider(x, y);
        } else if (PointInRect(s.RightSliderRect, x, y)) {
            in.Mode = DragMode::RightSlider;
            DragRightSlider(x, y);
        } else if (PointInRect(s.RightResetButton, x, y)) {
            ResetTopAndRightSliders();
        } else if (PointInRect(s.LeftResetButton, x, y)) {
            ResetLeftAndTopSliders();
        }
    }
    if (in.Mode == DragMode::None) {
        in.Mode = DragMode::Facelet;
        in.DragStartFacelet = HitTestFacelet(x, y);
        // A miss with the sliders hidden becomes a view drag; with them shown the mode stays
        // Facelet with start -1, which ends without a turn.
        if (in.DragStartFacelet == -1 && Settings.HideSliders == 1) in.Mode = BeginViewDrag(x, y);
    }
}

void PointerMove(int x, int y) {
    switch (Drag.Mode) {
    case DragMode::TopSlider: DragTopSlider(x, y); break;
    case DragMode::LeftSlider: DragLeftSlider(x, y); break;
    case DragMode::RightSlider: DragRightSlider(x, y); break;
    case DragMode::HorizontalView:
    case DragMode::VerticalView: ContinueViewDrag(x, y); break;
    case DragMode::None:
    case DragMode::Facelet: break;
    }
}

bool FinishFaceletDrag(int x, int y) {
    DragState& in = owned::Drag;
    if (in.Mode != DragMode::Facelet) {
        in.Mode = DragMode::None;
        return false;
    }
    const int end = HitTestFacelet(x, y);
    if (end != -1 && end != in.DragStartFacelet && end / 9 == in.DragStartFacelet / 9)
        in.DragEndFacelet = end;
    else
        in.DragEndFacelet = ExtrapolateDragEnd(in.PointerDownPoint, {x, y});
    // Read after ExtrapolateDragEnd, which may have moved the start facelet through MoveDragStart.
    // The start test is needed although the faces were compared: -1 / 9 is 0, so a press off the
    // cube released on facelet 4 gets past that comparison.
    const bool turns = in.DragStartFacelet >= 0 && in.DragEndFacelet >= 0 &&
                       in.DragStartFacelet != in.DragEndFacelet;
    if (turns) {
        ClearInstantTurns();
        DragToTurn();
    }
    in.Mode = DragMode::None;
    return turns;
}

void CancelGesture() { owned::Drag.Mode = DragMode::None; }

void MoveDragStart(int facelet) { owned::Drag.DragStartFacelet = facelet; }

} // namespace tesseron
