#include "input/drag.h"

#include "animation/turn.h"
#include "base/settings.h"
#include "input/stylus.h"
#include "input/view_input.h"
#include "render/sliders.h"

namespace tesseron {

namespace owned {
DragState Drag;
} // namespace owned
const DragState& Drag = owned::Drag;

void ResetDrag() { owned::Drag = DragState{}; }

void StylusDown(int x, int y) {
    DragState& in = owned::Drag;
    in.StylusDownPoint = {x, y};
    if (Settings.HideSliders == 0) {
        const SliderState& s = Sliders;
        if (PointInRect(s.TopSliderRect, x, y)) {
            in.DragMode = DragModeTopOrHorizontal;
            DragTopSlider(x, y);
        } else if (PointInRect(s.LeftSliderRect, x, y)) {
            in.DragMode = DragModeLeftOrVertical;
            DragLeftSlider(x, y);
        } else if (PointInRect(s.RightSliderRect, x, y)) {
            in.DragMode = DragModeRightSlider;
            DragRightSlider(x, y);
        } else if (PointInRect(s.RightResetButton, x, y)) {
            ResetViewToLeftSlider();
        } else if (PointInRect(s.LeftResetButton, x, y)) {
            ResetViewToRightSlider();
        }
    }
    if (in.DragMode == DragModeNone) {
        in.DragMode = DragModeFacelet;
        in.DragStartFacelet = HitTestFacelet(x, y);
        if (in.DragStartFacelet == -1 && Settings.HideSliders == 1)
            in.DragMode = BeginViewDrag(x, y);
    }
}

void StylusMove(int x, int y) {
    switch (Drag.DragMode) {
    case DragModeTopOrHorizontal:
        if (Settings.HideSliders == 0)
            DragTopSlider(x, y);
        else
            ContinueViewDrag(x, y);
        break;
    case DragModeLeftOrVertical:
        if (Settings.HideSliders == 0)
            DragLeftSlider(x, y);
        else
            ContinueViewDrag(x, y);
        break;
    case DragModeRightSlider: DragRightSlider(x, y); break;
    default: break;
    }
}

bool FinishFaceletDrag(int x, int y) {
    DragState& in = owned::Drag;
    if (in.DragMode != DragModeFacelet) {
        in.DragMode = DragModeNone;
        return false;
    }
    const int end = HitTestFacelet(x, y);
    if (end != -1 && end != in.DragStartFacelet && end / 9 == in.DragStartFacelet / 9)
        in.DragEndFacelet = end;
    else
        in.DragEndFacelet = ExtrapolateDragEnd(in.StylusDownPoint, {x, y});
    const bool turns = in.DragStartFacelet >= 0 && in.DragEndFacelet >= 0 &&
                       in.DragStartFacelet != in.DragEndFacelet;
    if (turns) {
        ClearInstantTurns();
        DragToTurn();
    }
    in.DragMode = DragModeNone;
    return turns;
}

void CancelGesture() { owned::Drag.DragMode = DragModeNone; }

void MoveDragStart(int facelet) { owned::Drag.DragStartFacelet = facelet; }

} // namespace tesseron
