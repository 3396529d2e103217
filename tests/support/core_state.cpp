// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core_state.h"

#include "animation/playback.h"
#include "animation/turn.h"
#include "app/startup.h"
#include "base/platform.h"
#include "base/program_folder.h"
#include "model/random.h"
#include "render/colours.h"
#include "render/lattice.h"
#include "render/projection.h"
#include "render/sliders.h"
#include "support/owned_state.h"

namespace tesseron::test {

void StartCore() {
    ResetCoreState();
    SeedRandom(12345);
    CreateDrawingObjects();
}

void FitIdentityView() {
    PrepareVertices();
    ApplyViewMatrix();
    FitViewToWindow();
    LayOutSliders(ThePlatform().ClientSize());
}

void CoreTest::TearDown() { ShutDown(); }

void ProgramFolderTest::SetUp() {
    CoreTest::SetUp();
    // Set after the base set-up, so whatever the reset leaves in this global, the test body starts
    // with its own folder.
    owned::ProgramFolder = Folder;
}

void ProgramFolderTest::TearDown() {
    // The shutdown runs while the global still names the test's folder; the folder itself lasts
    // longer still, as temp_ is destroyed only with the fixture.
    CoreTest::TearDown();
    owned::ProgramFolder.clear();
}

void TickWithoutPaint() {
    // A turn under way uses up the whole tick: even if this step ends it, the next scramble turn
    // or playback entry waits for a later call.
    if (Animation.TurnCode != NoMove) {
        AdvanceTurn();
        return;
    }
    if (ScrambleTick()) return;
    PlaybackTick();
}

} // namespace tesseron::test
