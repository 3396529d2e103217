// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: reading typed and pasted text; the commands.

#include "ui/move_text.h"

#include <cctype>
#include <cstdint>
#include <optional>

#include "animation/turn.h"
#include "base/platform.h"
#include "model/cube.h"
#include "model/facelet_string.h"
#include "model/history.h"
#include "model/move_notation.h"
#include "model/moves.h"
#include "ui/commands.h"
#include "ui/construct.h"
#include "ui/macro_files.h"
#include "ui/replay_files.h"

namespace tesseron {

// --- Reading typed and pasted text ---

namespace {

// Of only the face letters, this many and more are a facelet string, mistyped when not 54:
// nobody writes 45 clockwise face turns in a row, and played they would bury the position.
constexpr int MistypedFaceletLetters = 45;

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsFaceLetter(char c) { return std::string_view("URFDLB").find(c) != std::string_view::npos; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

EnteredMoves ReadEnteredMoves(std::string_view text) {
    EnteredMoves moves;
    NotationError error;
    std::optional<std::vector<int>> codes = ParseMoves(text, &error);
    if (!codes) {
        moves.Problem = error.Message;
        return moves;
    }
    if (codes->size() > static_cast<std::size_t>(PlaybackRoom)) {
        moves.Problem = "too many turns to play at once: " + std::to_string(codes->size()) +
                        " quarter turns, at most " + std::to_string(PlaybackRoom);
        return moves;
    }
    bool blank = true;
    for (const char c : text) blank = blank && IsBlank(c);
    if (codes->empty()) {
        // A comment alone, or a group repeated no times.
        if (!blank) moves.Problem = "no turns";
        return moves;
    }
    moves.Codes = std::move(*codes);
    moves.Playable = true;
    return moves;
}

PastedText ReadPastedText(std::string_view text) {
    PastedText pasted;
    int characters = 0, faceLetters = 0;
    bool commas = false, onlyColourLine = true;
    for (const char c : text) {
        if (IsBlank(c)) continue;
        ++characters;
        if (IsFaceLetter(c)) ++faceLetters;
        if (c == ',') commas = true;
        if (!IsDigit(c) && c != ',') onlyColourLine = false;
    }
    if (characters == 0) return pasted;
    ParseError error;
    std::optional<ColourLine> colours;
    if (faceLetters == characters && faceLetters >= MistypedFaceletLetters) {
        colours = ParseFaceletString(text, &error);
    } else if (onlyColourLine && commas) {
        colours = ParseColourLine(text, &error);
    } else {
        pasted.Moves = ReadEnteredMoves(text);
        pasted.Kind = pasted.Moves.Playable ? PastedKind::Moves : PastedKind::Refused;
        pasted.Problem = pasted.Moves.Problem;
        return pasted;
    }
    if (colours) {
        pasted.Kind = PastedKind::Position;
        pasted.Colours = *colours;
    } else {
        pasted.Kind = PastedKind::Refused;
        pasted.Problem = error.Message;
    }
    return pasted;
}

std::string CopiedMovesText() {
    std::vector<int> codes;
    for (int k = 1; k <= MoveHistory.HistoryPosition; ++k) codes.push_back(MoveHistory.Entries[k]);
    return FormatMoves(codes, HalfTurns::Plain);
}

// --- The commands ---

namespace {

// For the faces in view now, as a macro plays.
void PlayViewMoves(const std::vector<int>& codes) {
    std::vector<std::int8_t> moves;
    moves.reserve(codes.size());
    for (const int c : codes) moves.push_back(static_cast<std::int8_t>(c));
    PlayMacroMoves(moves);
}

void RefusePaste(const std::string& problem) {
    ThePlatform().ShowWarning("Cannot paste: " + problem +
                                  "\n\nPaste takes moves such as R U R' U', a facelet string of "
                                  "54 letters U R F D L B, or a colour line of 54 numbers 0..5.",
                              "Paste");
}

} // namespace

void EnterMoves() {
    const std::optional<std::string> text = ThePlatform().RunEnterMovesDialog();
    // The dialog ran its own loop: a playback may have begun behind it.
    if (!text || !MacroAllowed()) return;
    const EnteredMoves moves = ReadEnteredMoves(*text);
    if (moves.Playable) PlayViewMoves(moves.Codes);
}

bool CanCopyMoves() { return MoveHistory.HistoryPosition > 0; }

void CopyMoves() {
    if (CanCopyMoves()) ThePlatform().SetClipboardText(CopiedMovesText());
}

void CopyPosition() {
    // The turn still running counts as made, as the copied moves count it.
    FaceletArray cube = Facelets;
    if (IsMoveCode(Animation.TurnCode)) ApplyMove(cube, Animation.TurnCode);
    ParseError error;
    const std::optional<std::string> text = FormatFaceletString(cube, &error);
    if (Construct.RemovedCubies != 0 || !text) {
        const std::string why = Construct.RemovedCubies != 0
                                    ? "cubies are out of the cube; place them first"
                                    : error.Message;
        ThePlatform().ShowWarning("No facelet string shows this position: " + why + ".",
                                  "Copy position");
        return;
    }
    ThePlatform().SetClipboardText(*text);
}

void PasteFromClipboard() {
    const PastedText pasted = ReadPastedText(ThePlatform().ClipboardText());
    switch (pasted.Kind) {
    case PastedKind::Blank: RefusePaste("the clipboard holds no text"); break;
    case PastedKind::Refused: RefusePaste(pasted.Problem); break;
    case PastedKind::Moves: PlayViewMoves(pasted.Moves.Codes); break;
    // The history holds only turns, so the position starts a new one, as a loaded replay does.
    case PastedKind::Position: StartReplay({{}, pasted.Colours}); break;
    }
}

} // namespace tesseron
