#include "support/core_state.h"

#include "animation/turn.h"
#include "app/settings.h"
#include "app/window_proc.h"
#include "model/facelet.h"
#include "model/history.h"
#include "model/random.h"
#include "render/colours.h"
#include "render/lattice.h"
#include "render/painter.h"
#include "render/projection.h"
#include "render/view_input.h"
#include "ui/construct.h"

namespace tesseron::test {

void ResetCoreState() {
    Input = InputState{};
    Settings = SettingsState{};
    MoveHistory = MoveHistoryState{};
    PlaybackQueue = PlaybackQueueState{};
    Scramble = ScrambleState{};
    Animation = AnimationState{};
    Construct = ConstructState{};
    Painter = PainterState{};
    Sliders = SliderState{};
    Projection = ProjectionState{};
    ScreenPointTable = {};
    SeedRandom(12345);
    ResetViewMatrix();
    SetDefaultColours(ColourTable);
    CreateDrawingObjects();
    BuildLattice();
    ResetToSolved();
}

void FitIdentityView() {
    PrepareVertices();
    ApplyViewMatrix();
    FitViewToWindow();
}

void TickWithoutPaint() {
    if (Animation.TurnCode != -1) {
        AdvanceTurn();
        return;
    }
    if (ScrambleTick()) return;
    PlaybackTick();
}

} // namespace tesseron::test
