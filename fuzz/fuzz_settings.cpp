// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: the bytes of a Tesseron.ini through ReadSettingsFile to every value it
// sets, then written and read again.
//
// Properties: the step is one that ends a turn (at least the reader's minimum) and gives a speed
// slider position; writing the values and reading them back gives the same values, the step to
// the six decimals the file holds; writing again gives the same text.

#include <cmath>
#include <cstdint>
#include <string>

#include "animation/turn.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "base/settings.h"
#include "fuzz_support.h"
#include "render/colours.h"
#include "ui/option_dialogs.h"

namespace {

using namespace tesseron;
using tesseron::fuzz::ReadWholeFile;
using tesseron::fuzz::ScratchFolder;
using tesseron::fuzz::WriteScratchFile;

struct Values {
    double AnimationStep;
    std::int32_t HideSliders;
    std::int32_t RotationMode;
    std::int32_t RestoreSession;
    bool MoveListShown;
    ColourTableType Colours;
};

Values Current() {
    return {Settings.AnimationStep,  Settings.HideSliders,   Settings.RotationMode,
            Settings.RestoreSession, Settings.MoveListShown, ColourTable};
}

// Values no reading of the file's fourteen keys leaves in place (but the move list's, which
// has only two).
void Poison() {
    SetAnimationStep(-3.0);
    SetHideSliders(0x5a5a5a5a);
    SetRotationMode(0x5a5a5a5a);
    SetRestoreSession(0x5a5a5a5a);
    ColourTableType garbage;
    garbage.fill(0xa5a5a5a5u);
    SetColourTable(garbage);
}

// The file holds six decimals; reading them back gives the nearest double.
bool SameStep(double written, double read) {
    return std::isfinite(written) && std::isfinite(read) &&
           std::fabs(written - read) <= 5e-7 + std::fabs(written) * 0x1p-52;
}

// A turn at this step reaches 90 degrees: within ceil(90 / 0.5) ticks.
int TicksOfOneTurn() {
    ClearInstantTurns();
    StartTurn(0);
    int ticks = 0;
    while (Animation.TurnCode != NoMove && ticks <= 200) {
        AdvanceTurn();
        ++ticks;
    }
    return ticks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string written = ScratchFolder() + "written.ini";
    ResetCoreState();
    ReadSettingsFile(WriteScratchFile("Tesseron.ini", fuzz::AsText(data, size)));
    const Values first = Current();

    FUZZ_CHECK(first.AnimationStep >= 0.5);
    const int position = StepToSliderPosition();
    FUZZ_CHECK(position >= 0 && position <= 7);
    FUZZ_CHECK(TicksOfOneTurn() <= 180);

    FUZZ_CHECK(WriteSettingsFile(written));
    const std::string text = ReadWholeFile(written);
    Poison();
    // Of two values either can be read: the other one is the poison.
    SetMoveListShown(!first.MoveListShown);
    ReadSettingsFile(written);
    const Values second = Current();
    FUZZ_CHECK(SameStep(first.AnimationStep, second.AnimationStep));
    FUZZ_CHECK(second.HideSliders == first.HideSliders);
    FUZZ_CHECK(second.RotationMode == first.RotationMode);
    FUZZ_CHECK(second.RestoreSession == first.RestoreSession);
    FUZZ_CHECK(second.MoveListShown == first.MoveListShown);
    FUZZ_CHECK(second.Colours == first.Colours);

    FUZZ_CHECK(WriteSettingsFile(written));
    FUZZ_CHECK(ReadWholeFile(written) == text);
    return 0;
}
