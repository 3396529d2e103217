// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_support.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "animation/playback.h"
#include "animation/turn.h"
#include "model/cube.h"
#include "model/facelet.h"
#include "model/history.h"
#include "model/moves.h"
#include "ui/file_lines.h"

namespace tesseron::fuzz {

// Gives the fuzz targets a failure report, text views of their input, scratch files and checks on
// the live cube and playback queue. A false FUZZ_CHECK ends in Fail, which does not return, so
// code after a check can rely on it. ScratchFolder makes its folder on first use and registers the
// exit handler that removes it. PlayToTheEnd switches between PlaybackTick and AdvanceTurn until
// no playback or turn is left.
void Fail(const char* property, const char* file, int line) {
    // Straight to the descriptor: a target may have stderr's FILE pointed elsewhere.
    dprintf(2, "fuzz: property failed at %s:%d: %s\n", file, line, property);
    // An abort runs no exit handlers, so the scratch folder stays behind after a failure.
    std::abort();
}

std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string_view()
                     : std::string_view(reinterpret_cast<const char*>(data), size);
}

std::string_view FirstLine(std::string_view text) {
    text = text.substr(0, LineBufferSize - 1);
    // The cast keeps bytes of 0x80 and above, which a signed char would make negative and so count
    // as control characters.
    const auto control = std::find_if(text.begin(), text.end(),
                                      [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    return text.substr(0, static_cast<std::size_t>(control - text.begin()));
}

namespace {

void RemoveScratchFolder();

std::string MakeScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tesseron-fuzz-XXXXXX";
    // mkdtemp writes the unique name over the X's in pattern itself, so pattern holds the real
    // path afterwards.
    if (!mkdtemp(pattern.data())) {
        std::perror("fuzz: cannot make a scratch folder");
        std::abort();
    }
    std::atexit(RemoveScratchFolder);
    return pattern + "/";
}

void RemoveScratchFolder() {
    std::error_code error;
    // Passing an error code keeps a failed removal from throwing out of the exit handler.
    std::filesystem::remove_all(ScratchFolder(), error);
}

} // namespace

const std::string& ScratchFolder() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* const folder = new std::string(MakeScratchFolder());
    return *folder;
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
    const std::string path = ScratchFolder() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // bytes that fail to flush.
    FUZZ_CHECK(std::fclose(file) == 0 && written);
    return path;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    FUZZ_CHECK(in.good());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CheckFaceletColours() {
    for (const Facelet& r : Facelets.Records)
        FUZZ_CHECK((r.Colour >= 0 && r.Colour <= 5) || r.Colour == InteriorColour);
}

void CheckPlaybackQueue() {
    const PlaybackQueueState& q = PlaybackQueue;
    FUZZ_CHECK(q.PlaybackLength >= 0 && q.PlaybackLength <= PlaybackRoom);
    FUZZ_CHECK(q.PlaybackIndex >= 0 && q.PlaybackIndex <= q.PlaybackLength);
    FUZZ_CHECK(q.PlaybackActive == 0 || q.PlaybackActive == 1);
}

void PlayToTheEnd() {
    // Each entry takes one tick to start and, at most, one to finish its turn.
    int ticksLeft = 2 * PlaybackRoom + 4;
    while (PlaybackQueue.PlaybackActive || Animation.TurnCode != NoMove) {
        FUZZ_CHECK(--ticksLeft >= 0);
        // A running turn goes first, as in the timer tick: the next entry would otherwise replace
        // it before its colours are committed.
        if (Animation.TurnCode != NoMove) {
            RequestInstantTurns();
            AdvanceTurn();
        } else {
            PlaybackTick();
        }
        CheckPlaybackQueue();
    }
}

} // namespace tesseron::fuzz
