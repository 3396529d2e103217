// SPDX-License-Identifier: GPL-3.0-or-later
// The session file: the bytes of a Tesseron.session through ReadSessionFile and ParseSession.
//
// Properties: the file reader and the text parser take or refuse the same bytes, to the same
// session; a session taken is put back exactly (what the program then holds is that session),
// its text reads back as the same session and is written the same again; and the history put
// back undoes within its undo reach and redoes to its end, where its redo part leads from the
// colours restored.

#include <cstdint>
#include <optional>
#include <string>

#include "animation/playback.h"
#include "animation/turn.h"
#include "app/session_file.h"
#include "app/startup.h"
#include "fuzz_support.h"
#include "model/cube.h"
#include "model/facelet.h"
#include "model/history.h"
#include "model/moves.h"

namespace {

using namespace tesseron;

void CompleteTurn() {
    while (Animation.TurnCode != NoMove) AdvanceTurn();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetCoreState();
    const std::string_view bytes = fuzz::AsText(data, size);
    const std::optional<SessionData> fromFile =
        ReadSessionFile(fuzz::WriteScratchFile("Tesseron.session", bytes));
    const std::optional<SessionData> fromText = ParseSession(bytes);
    FUZZ_CHECK(fromFile == fromText);
    if (!fromFile) return 0;

    ApplySession(*fromFile);
    FUZZ_CHECK(CurrentSession() == *fromFile);
    fuzz::CheckFaceletColours();

    const std::string text = SessionText(*fromFile);
    const std::optional<SessionData> back = ParseSession(text);
    FUZZ_CHECK(back && *back == *fromFile);
    FUZZ_CHECK(SessionText(*back) == text);

    // Undo then redo end where the redo part leads from the restored cube.
    FaceletArray end = Facelets;
    for (std::size_t k = static_cast<std::size_t>(fromFile->Position); k < fromFile->History.size();
         ++k)
        ApplyMove(end, fromFile->History[k]);
    int undone = 0;
    while (CanUndo()) {
        FUZZ_CHECK(UndoStep());
        CompleteTurn();
        ++undone;
    }
    FUZZ_CHECK(undone <= UndoReach && undone <= MoveHistory.HistoryLength);
    while (CanRedo()) {
        FUZZ_CHECK(RedoStep());
        CompleteTurn();
    }
    FUZZ_CHECK(MoveHistory.HistoryPosition == MoveHistory.HistoryLength);
    FUZZ_CHECK(ColoursOf(Facelets) == ColoursOf(end));
    return 0;
}
