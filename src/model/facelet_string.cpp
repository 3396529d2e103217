// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/facelet_string.h"

#include <cctype>

#include "model/cube_frame.h"
#include "model/reachable.h"

namespace tesseron {

namespace {

// Translates between a cube's colours and the 54-letter facelet text, and puts into words why some
// colours belong to no real cube. Reading turns letters into a colour line; the strict reader then
// checks the centres and passes the line to the same reachability test that callers can run on
// colours of their own. Writing names each colour by the centre that shows it, so it first needs
// six different centres. Messages leave through an optional ParseError: with a null pointer the
// text is dropped and the empty result alone reports the failure.
void Fail(ParseError* error, std::string message) {
    if (error) error->Message = std::move(message);
}

// "R8" for the eighth facelet of the R face, by its index 0..53 in the string.
std::string PlaceName(int index) {
    // Index 16 gives 16 / 9 = 1, the letter R, and 16 % 9 + 1 = 8. Callers keep the index below
    // 54, because a larger one would run past the six letters.
    return std::string(1, StandardFaceLetter[index / 9]) + std::to_string(index % 9 + 1);
}

int StandardOfLetter(char c) {
    for (int s = 0; s < FaceCount; ++s)
        if (StandardFaceLetter[s] == c) return s;
    return -1;
}

// The standard face of each facelet's colour, in string order; -1 where no centre matches.
std::array<int, FaceletCount> LettersOf(const ColourSnapshot& colours) {
    std::array<int, FaceletCount> letters{};
    for (int i = 0; i < FaceletCount; ++i) {
        const int colour = colours[NetFacelets[i / 9][i % 9]];
        letters[i] = -1;
        // The loop does not stop at a match, so if two centres shared a colour the later face
        // would win. Both callers rule that out before they come here.
        for (int s = 0; s < FaceCount; ++s)
            if (colours[NetFacelets[s][4]] == colour) letters[i] = s;
    }
    return letters;
}

// The corners and edges by their places in the string, a corner's in clockwise order, with the
// names of the cubies that belong there (the faces of their solved places, in the same order).
constexpr int P(int standard, int n) { return 9 * standard + n - 1; }
// Dividing a place by 9 gives its face, so one table serves both as positions and as cubie names:
// {P(0, 9), P(1, 1), P(2, 3)} is {8, 9, 20}, and the faces 0, 1, 2 are U, R, F. The clockwise
// order matters, since CubieProblem compares corners only by rotating it.
constexpr std::array<std::array<int, 3>, CornerCount> CornerPlaces = {{
    {P(0, 9), P(1, 1), P(2, 3)},
    {P(0, 7), P(2, 1), P(4, 3)},
    {P(0, 1), P(4, 1), P(5, 3)},
    {P(0, 3), P(5, 1), P(1, 3)},
    {P(3, 3), P(2, 9), P(1, 7)},
    {P(3, 1), P(4, 9), P(2, 7)},
    {P(3, 7), P(5, 9), P(4, 7)},
    {P(3, 9), P(1, 9), P(5, 7)},
}};
constexpr std::array<std::array<int, 2>, CubieCount - CornerCount> EdgePlaces = {{
    {P(0, 6), P(1, 2)},
    {P(0, 8), P(2, 2)},
    {P(0, 4), P(4, 2)},
    {P(0, 2), P(5, 2)},
    {P(3, 6), P(1, 8)},
    {P(3, 2), P(2, 8)},
    {P(3, 4), P(4, 8)},
    {P(3, 8), P(5, 8)},
    {P(2, 6), P(1, 4)},
    {P(2, 4), P(4, 6)},
    {P(5, 6), P(4, 4)},
    {P(5, 4), P(1, 6)},
}};

template <size_t N> std::string Places(const std::array<int, N>& places) {
    std::string out;
    for (size_t k = 0; k < N; ++k) out += (k ? " " : "") + PlaceName(places[k]);
    return out;
}

// The first corner or edge whose letters no cubie has, or a cubie found twice; empty if none.
std::string CubieProblem(const std::array<int, FaceletCount>& letters) {
    // Indexes the letter table directly, so the letters must hold no -1. UnreachableReason makes
    // sure of this by checking the colour range and the six different centres first.
    const auto name = [](int standard) { return std::string(1, StandardFaceLetter[standard]); };
    // One table for both kinds: corners use the first CornerCount entries and edges the rest. It
    // holds the slot where each cubie was seen, -1 while unseen, so a second sighting can name
    // both places.
    std::array<int, CubieCount> foundAt{};
    foundAt.fill(-1);
    for (int slot = 0; slot < CornerCount; ++slot) {
        const auto& at = CornerPlaces[slot];
        int cubie = -1;
        // Tries the three rotations of each corner, so a twisted corner still counts as found. F U
        // R matches the corner U R F at r = 2, while U F R runs the other way round and matches
        // nothing.
        for (int k = 0; k < CornerCount && cubie < 0; ++k)
            for (int r = 0; r < 3; ++r)
                if (letters[at[0]] == CornerPlaces[k][r] / 9 &&
                    letters[at[1]] == CornerPlaces[k][(r + 1) % 3] / 9 &&
                    letters[at[2]] == CornerPlaces[k][(r + 2) % 3] / 9)
                    cubie = k;
        const std::string shown =
            name(letters[at[0]]) + name(letters[at[1]]) + name(letters[at[2]]);
        if (cubie < 0)
            return "not a real cube: the corner " + Places(at) + " shows " + shown +
                   ", which no corner has (cubies)";
        if (foundAt[cubie] >= 0)
            return "not a real cube: the corners " + Places(CornerPlaces[foundAt[cubie]]) +
                   " and " + Places(at) + " are the same corner (cubies)";
        foundAt[cubie] = slot;
    }
    for (int slot = 0; slot < CubieCount - CornerCount; ++slot) {
        const auto& at = EdgePlaces[slot];
        int cubie = -1;
        // Both orders are tried, so a flipped edge is accepted here; flips are judged later by
        // CheckReachable.
        for (int k = 0; k < CubieCount - CornerCount && cubie < 0; ++k)
            for (int r = 0; r < 2; ++r)
                if (letters[at[0]] == EdgePlaces[k][r] / 9 &&
                    letters[at[1]] == EdgePlaces[k][1 - r] / 9)
                    cubie = k + CornerCount;
        if (cubie < 0)
            return "not a real cube: the edge " + Places(at) + " shows " + name(letters[at[0]]) +
                   name(letters[at[1]]) + ", which no edge has (cubies)";
        // Edge slots are stored with CornerCount added, which has to come off again before
        // EdgePlaces is indexed.
        if (foundAt[cubie] >= 0)
            return "not a real cube: the edges " +
                   Places(EdgePlaces[foundAt[cubie] - CornerCount]) + " and " + Places(at) +
                   " are the same edge (cubies)";
        foundAt[cubie] = slot + CornerCount;
    }
    return {};
}

} // namespace

std::optional<ColourLine> ParseFaceletLetters(std::string_view text, ParseError* error) {
    ColourLine line{};
    int count = 0;
    int character = 0; // UTF-8 continuation bytes belong to the character before
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Counted before white space is skipped, so the reported position matches what the user
        // sees in the text: in "UU X" the X is character 4, though its place is U3.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++character;
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        const int standard = StandardOfLetter(c);
        if (standard < 0) {
            // Takes in the continuation bytes that follow, so the message quotes a whole UTF-8
            // character and not its first byte.
            size_t end = at + 1;
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            // The place is left out once 54 letters have been read, as PlaceName has no name for
            // index 54.
            Fail(error, "bad letter '" + std::string(text.substr(at, end - at)) + "' at " +
                            (count < FaceletCount ? PlaceName(count) + ", " : std::string()) +
                            "character " + std::to_string(character) +
                            " of the facelet string (expected U, R, F, D, L or B)");
            return std::nullopt;
        }
        // Letters past the 54th are still checked and counted but not stored. This keeps the write
        // inside the line and lets the message below give the true number.
        if (count < FaceletCount)
            line[NetFacelets[count / 9][count % 9]] =
                static_cast<std::int8_t>(ProgramFaceOf[standard]);
        ++count;
    }
    if (count != FaceletCount) {
        Fail(error, "facelet string has " + std::to_string(count) + " letters, expected 54");
        return std::nullopt;
    }
    return line;
}

std::string UnreachableReason(const ColourSnapshot& colours) {
    std::array<int, FaceCount> counts{};
    for (const std::int8_t c : colours) {
        // Must come before the count, because the colour is used as an index into counts.
        if (c < 0 || c >= FaceCount) return "not a real cube: a facelet shows no face colour";
        ++counts[c];
    }
    std::string uneven;
    // Goes through the faces in string order, so the message lists them that way: a solved cube
    // with one U facelet recoloured to R gives "8 U, 10 R".
    for (int s = 0; s < FaceCount; ++s) {
        const int n = counts[ProgramFaceOf[s]];
        if (n != 9) {
            uneven += uneven.empty() ? "" : ", ";
            uneven += std::to_string(n) + " " + StandardFaceLetter[s];
        }
    }
    if (!uneven.empty())
        return "not a real cube: each letter must appear 9 times, but there are " + uneven;
    // Nine of each colour does not yet mean six different centres, and reading the cubies against
    // the centres needs exactly one match for each colour.
    for (int s = 0; s < FaceCount; ++s) {
        const int c = colours[NetFacelets[s][4]];
        for (int t = 0; t < s; ++t)
            if (colours[NetFacelets[t][4]] == c)
                return "not a real cube: the centres " + PlaceName(9 * t + 4) + " and " +
                       PlaceName(9 * s + 4) + " show the same colour";
    }
    // Read against the centres, each corner and edge must be a cubie, each cubie once.
    const std::string problem = CubieProblem(LettersOf(colours));
    if (!problem.empty()) return problem;
    // The flags are tested from the cubies to parity, and the first that fails gives the reason.
    // CubieProblem read the letters relative to the centres, so a failure of CubiesFound after it
    // is blamed on how the centres are arranged.
    const Reachability r = CheckReachable(colours);
    if (!r.CubiesFound) return "not a real cube: the centres are not those of a cube (centres)";
    if (!r.TwistsCancel) return "not a real cube: the corners are twisted (twist)";
    if (!r.FlipsCancel) return "not a real cube: an odd number of edges is flipped (flip)";
    if (!r.ParityMatches)
        return "not a real cube: two cubies are swapped, the corners' and the edges' "
               "permutations differ in parity (parity)";
    return {};
}

std::optional<ColourLine> ParseFaceletString(std::string_view text, ParseError* error) {
    // On failure the error has already been filled in, so it is passed on unchanged.
    const std::optional<ColourLine> line = ParseFaceletLetters(text, error);
    if (!line) return std::nullopt;
    // A letter names the face whose centre it matches, so each centre carries its own.
    for (int s = 0; s < FaceCount; ++s) {
        const int c = (*line)[NetFacelets[s][4]];
        // Stricter than UnreachableReason, which compares the centres only with one another at
        // first. An R in the middle of the U face is reported as the centre U5 being 'R', not 'U'.
        if (c != ProgramFaceOf[s]) {
            Fail(error, "not a real cube: the centre " + PlaceName(9 * s + 4) + " is '" +
                            StandardFaceLetter[StandardFaceOf[c]] + "', not '" +
                            StandardFaceLetter[s] + "' (centres)");
            return std::nullopt;
        }
    }
    const std::string reason = UnreachableReason(*line);
    if (!reason.empty()) {
        Fail(error, reason);
        return std::nullopt;
    }
    return line;
}

std::optional<std::string> FormatFaceletString(const ColourSnapshot& colours, ParseError* error) {
    for (int s = 0; s < FaceCount; ++s) {
        const int c = colours[NetFacelets[s][4]];
        if (c < 0 || c >= FaceCount) {
            Fail(error, "the centre " + PlaceName(9 * s + 4) + " shows no face colour");
            return std::nullopt;
        }
        // Compares each centre with the earlier ones, so LettersOf below finds one face at most
        // for any colour.
        for (int t = 0; t < s; ++t)
            if (colours[NetFacelets[t][4]] == c) {
                Fail(error, "the centres " + PlaceName(9 * t + 4) + " and " + PlaceName(9 * s + 4) +
                                " show the same colour");
                return std::nullopt;
            }
    }
    const std::array<int, FaceletCount> letters = LettersOf(colours);
    std::string out(FaceletCount, '?');
    for (int i = 0; i < FaceletCount; ++i) {
        // No centre matched this colour, so there is no letter to write. Returning here also keeps
        // the '?' filler out of every returned string.
        if (letters[i] < 0) {
            Fail(error, "the facelet " + PlaceName(i) + " shows a colour no centre shows");
            return std::nullopt;
        }
        out[i] = StandardFaceLetter[letters[i]];
    }
    return out;
}

std::optional<std::string> FormatFaceletString(const FaceletArray& cube, ParseError* error) {
    return FormatFaceletString(ColoursOf(cube), error);
}

} // namespace tesseron
