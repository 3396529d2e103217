// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests of replay files and macros share: a program folder of their own with files put
// into it, turns made and played to their end, the file dialogs answered, and positions written
// as colour lines and move lists.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "animation/playback.h"
#include "animation/turn.h"
#include "model/facelet.h"
#include "model/history.h"
#include "model/moves.h"
#include "model/notation.h"
#include "support/core_state.h"
#include "support/recording_platform.h"
#include "ui/replay_files.h"

#ifndef TESSERON_TEST_DATA
#error "TESSERON_TEST_DATA must name the folder of the test data files"
#endif

namespace tesseron::test {

namespace fs = std::filesystem;

using Entries = std::vector<std::int8_t>;

inline const std::string Data = TESSERON_TEST_DATA "/";

inline ColourLine SolvedColours() {
    FaceletArray cube;
    BuildSolved(cube);
    return ColoursOf(cube);
}

inline std::string SolvedLine() {
    FaceletArray cube;
    BuildSolved(cube);
    return FormatColourLine(cube);
}

inline ColourLine ColoursAfter(const std::vector<int>& codes) {
    FaceletArray cube;
    BuildSolved(cube);
    for (int c : codes) ApplyMove(cube, c);
    return ColoursOf(cube);
}

// The colour line of the solved cube after `codes`, as a replay's first line holds it.
inline std::string LineAfter(const std::vector<int>& codes) {
    FaceletArray cube;
    BuildSolved(cube);
    for (int c : codes) ApplyMove(cube, c);
    return FormatColourLine(cube);
}

inline std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

inline std::string Lines(const std::vector<int>& values) {
    std::string text;
    for (int v : values) text += std::to_string(v) + "\n";
    return text;
}

inline Entries QueueEntries() {
    return Entries(PlaybackQueue.Entries.begin(),
                   PlaybackQueue.Entries.begin() + PlaybackQueue.PlaybackLength);
}

inline Entries HistoryEntries() {
    return Entries(MoveHistory.Entries.begin() + 1,
                   MoveHistory.Entries.begin() + 1 + MoveHistory.HistoryLength);
}

// Each test has a program folder of its own, removed afterwards.
class FileTest : public ProgramFolderTest {
  protected:
    explicit FileTest(const char* label) : ProgramFolderTest(label) {}
    void SetUp() override {
        ProgramFolderTest::SetUp();
        FitIdentityView();
    }

    std::string Path(const std::string& name) const { return Folder + name; }
    void Put(const std::string& name, const std::string& text) const {
        fs::create_directories(fs::path(Path(name)).parent_path());
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Turns made by hand, each completed at once.
    static void Turn(const std::vector<int>& codes) {
        for (int c : codes) {
            StartTurn(c);
            RecordMove();
            CompleteTurn();
        }
    }
    static void Undo(int steps) {
        for (int i = 0; i < steps; ++i) {
            ASSERT_TRUE(UndoStep());
            CompleteTurn();
        }
    }
    static void CompleteTurn() {
        while (Animation.TurnCode != NoMove) AdvanceTurn();
    }
    // The timer until the playback has ended and the cube is at rest.
    static void PlayToTheEnd() {
        for (int ticks = 0; ticks < 100000; ++ticks) {
            if (!PlaybackQueue.PlaybackActive && Animation.TurnCode == NoMove) return;
            TickWithoutPaint();
        }
        FAIL() << "the playback does not end";
    }

    void SaveAs(const std::string& name) {
        platform.FileAnswers.push_back(Path(name));
        SaveReplay();
    }
    void LoadFrom(const std::string& path) {
        platform.FileAnswers.push_back(path);
        LoadReplay();
    }

    ScopedRecordingPlatform platform;
};

using Message = std::pair<std::string, std::string>;
inline const Message Saved{"Replay saved successfully!", "Cube"};
// The warning of a file that cannot be saved or loaded: its name and the reason.
inline Message CannotOpen(const std::string& path, const std::string& reason) {
    return {"Cannot open file\n" + path + "\n" + reason, "Error"};
}

} // namespace tesseron::test
