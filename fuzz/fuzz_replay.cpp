// SPDX-License-Identifier: GPL-3.0-or-later
// Replay files: the bytes of a .tsn file through ReadReplay and LoadReplayFile, as Load replay
// does, and its first line through ParseColourLine.
//
// Properties: the queue holds what the reader read, within its room; the start colours reach
// the cube as read, and every colour that reaches it is 0..5 (or the interior's 8); played to its
// end, then saved with ReplayText and loaded and played again, the cube ends with the same
// colours and the same moves in its history.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "fuzz_support.h"
#include "model/cube.h"
#include "model/facelet.h"
#include "model/history.h"
#include "model/notation.h"
#include "ui/replay_files.h"

namespace {

using namespace tesseron;
using tesseron::fuzz::CheckFaceletColours;
using tesseron::fuzz::CheckPlaybackQueue;
using tesseron::fuzz::FirstLine;
using tesseron::fuzz::PlayToTheEnd;
using tesseron::fuzz::WriteScratchFile;

// The lenient reading: only face colours, and what it accepts the strict one accepts too once
// written out.
void CheckColourLine(std::string_view line) {
    ColourLine colours{};
    if (!ParseColourLine(line, colours)) return;
    for (std::int8_t c : colours) FUZZ_CHECK(c >= 0 && c <= 5);
    FaceletArray cube;
    SetColours(cube, colours);
    const std::optional<ColourLine> again = ParseColourLine(FormatColourLine(cube), nullptr);
    FUZZ_CHECK(again && *again == colours);
}

struct Outcome {
    ColourSnapshot Colours;
    MoveHistoryState History;
};

Outcome Now() { return {ColoursOf(Facelets), MoveHistory}; }

bool SameMoves(const MoveHistoryState& a, const MoveHistoryState& b) {
    if (a.HistoryPosition != b.HistoryPosition) return false;
    return std::equal(a.Entries.begin() + 1, a.Entries.begin() + 1 + a.HistoryPosition,
                      b.Entries.begin() + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    CheckColourLine(FirstLine(text));

    ResetCoreState();
    const std::string path = WriteScratchFile("in.tsn", text);
    const std::optional<ReplayContents> replay = ReadReplay(path);
    FUZZ_CHECK(replay.has_value());
    FUZZ_CHECK(replay->Entries.size() <= static_cast<std::size_t>(PlaybackRoom));

    FUZZ_CHECK(LoadReplayFile(path));
    CheckPlaybackQueue();
    const PlaybackQueueState& q = PlaybackQueue;
    FUZZ_CHECK(q.PlaybackLength == static_cast<int>(replay->Entries.size()));
    FUZZ_CHECK(std::equal(replay->Entries.begin(), replay->Entries.end(), q.Entries.begin()));
    CheckFaceletColours();
    if (replay->StartColours) FUZZ_CHECK(ColoursOf(Facelets) == *replay->StartColours);

    PlayToTheEnd();
    CheckFaceletColours();
    const Outcome played = Now();

    const std::string saved = WriteScratchFile("saved.tsn", ReplayText());
    ResetCoreState();
    FUZZ_CHECK(LoadReplayFile(saved));
    PlayToTheEnd();
    const Outcome again = Now();
    FUZZ_CHECK(again.Colours == played.Colours);
    FUZZ_CHECK(SameMoves(again.History, played.History));
    return 0;
}
