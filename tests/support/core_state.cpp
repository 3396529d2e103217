#include "support/core_state.h"

#include "animation/turn.h"
#include "app/settings.h"
#include "app/window_proc.h"
#include "model/facelet.h"
#include "model/history.h"
#include "model/random.h"

namespace tesseron::test {

void ResetCoreState() {
    Input = InputState{};
    Settings = SettingsState{};
    MoveHistory = MoveHistoryState{};
    PlaybackQueue = PlaybackQueueState{};
    Scramble = ScrambleState{};
    Animation = AnimationState{};
    SeedRandom(12345);
    ResetToSolved();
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
