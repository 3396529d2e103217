// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: entering and leaving; the tap and its pop-up; identifying cubies; the commands;
// the status line; the cubie pictures.

#include "ui/construct.h"

#include <algorithm>
#include <utility>

#include "base/platform.h"
#include "input/pointer.h"
#include "model/cube.h"
#include "model/history.h"
#include "model/reachable.h"
#include "render/colours.h"
#include "render/projection.h"
#include "ui/commands.h"
#include "ui/menu_resources.h"

namespace tesseron {

namespace owned {
ConstructState Construct;
} // namespace owned
// The same object under a const name: other files see each change at once but cannot write it. The
// functions here that change the state name owned::Construct for that reason.
const ConstructState& Construct = owned::Construct;

namespace {

// One bit for each cubie, by its number: bits 0..7 are the corners, bits 8..19 the edges.
constexpr int CornerBits = 0x000ff, EdgeBits = 0xfff00;

// Anything that is not a corner slot counts as an edge here, even -1, so callers check IsSlot
// first.
int BitsOfKind(int slot) { return IsCornerSlot(slot) ? CornerBits : EdgeBits; }

bool IsSlot(int slot) { return slot >= 0 && slot < CubieCount; }

std::int8_t ColourOf(int facelet) { return Facelets.Records[facelet].Colour; }

void RepaintWholeWindow() {
    ThePlatform().InvalidateAll();
    ThePlatform().UpdateWindow();
}

} // namespace

// --- Entering and leaving ---

void ResetConstruct() { owned::Construct = ConstructState{}; }

// Clears the mask alone. The colours are the caller's business, and the mode and the selected slot
// stay as they are.
void ForgetRemovedCubies() { owned::Construct.RemovedCubies = 0; }

void DropConstructMode() { owned::Construct.ConstructMode = false; }

void EnterOrLeaveConstructMode() {
    ConstructState& c = owned::Construct;
    if (c.ConstructMode) {
        // With a cubie still out the mode stays on, so the cube is not left with an empty slot by
        // this way.
        if (c.RemovedCubies == 0) c.ConstructMode = false;
    } else {
        c.ConstructMode = true;
        c.RemovedCubies = 0;
        // Until the first edit the status line shows the mode alone, without a verdict on the
        // position.
        c.Edited = 0;
        // Turns made before cannot be undone across the cubies moved by hand.
        ClearHistory();
    }
    // The status line changes with the mode, or says that it stays.
    InvalidateCubeExtent();
    ThePlatform().UpdateWindow();
}

// --- The tap and its pop-up ---

std::array<PopUpMenuItem, 3> ConstructMenuItems(int slot) {
    const bool fits = IsSlot(slot) && (owned::Construct.RemovedCubies & BitsOfKind(slot)) != 0;
    // The first facelet speaks for the whole slot, because DeleteCubie paints all facelets of a
    // slot in the interior colour together.
    const bool filled = IsSlot(slot) && ColourOf(CubieFaceletTable[slot][0]) != InteriorColour;
    std::array<PopUpMenuItem, 3> items{};
    const auto entries = ConstructMenuEntries();
    // Bounded by both sizes: should the menu have fewer entries than three, the remaining items
    // keep their default values.
    for (std::size_t i = 0; i < items.size() && i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        items[i] = {e.Text, e.Mnemonic, e.Command, e.Command == CommandPlace ? fits : filled};
    }
    return items;
}

void ConstructTap(int x, int y) {
    const int facelet = HitTestFacelet(x, y);
    if (facelet < 0) return;
    const int slot = FaceletCubieTable[facelet];
    if (slot < 0) return; // a centre
    // Stored before the menu opens, because the guards and the commands behind it take their slot
    // from SelectedCubie and not from an argument.
    owned::Construct.SelectedCubie = slot;
    const std::array<PopUpMenuItem, 3> items = ConstructMenuItems(slot);
    const int chosen = ThePlatform().PopUpConstructMenu({x, y}, items);
    // Only an item that was offered, and only through its guard.
    for (const PopUpMenuItem& item : items)
        if (item.Command == chosen && item.Enabled) DispatchCommand(chosen);
}

std::vector<int> RemovedCubiesFor(int slot) {
    std::vector<int> cubies;
    if (!IsSlot(slot)) return cubies;
    // Keeps only cubies of the slot's kind. With cubies 0, 3 and 8 out the mask is 0x109; for a
    // corner slot 0x109 & 0xff leaves 0x009, so the list is 0 and 3.
    const int bits = owned::Construct.RemovedCubies & BitsOfKind(slot);
    for (int c = 0; c < CubieCount; ++c)
        if (bits & (1 << c)) cubies.push_back(c);
    return cubies;
}

// --- Identifying cubies ---

int IdentifyCubie(int slot) {
    // Also catches SelectedCubie's -1 before the first tap, so Delete's guard can pass it in
    // unchecked.
    if (!IsSlot(slot)) return -1;
    const auto& facelets = CubieFaceletTable[slot];
    const int c0 = ColourOf(facelets[0]);
    const int c1 = ColourOf(facelets[1]);
    if (!IsCornerSlot(slot)) {
        for (int e = CornerCount; e < CubieCount; ++e) {
            const int at = CubieColourOffset(e);
            // Both ways round: r = 0 compares the stored pair as it stands, r = 1 compares it
            // swapped, so a flipped edge is still recognised.
            for (int r = 0; r < 2; ++r)
                if (CubieColourTable[at + r] == c0 && CubieColourTable[at + 1 - r] == c1) return e;
        }
        return -1;
    }
    const int c2 = ColourOf(facelets[2]);
    // The three rotations of each corner, never a mirror image.
    for (int k = 0; k < CornerCount; ++k) {
        const int at = CubieColourOffset(k);
        // The table stores a corner's colours for its first, third and second facelet, hence the
        // order c0, c2, c1. For r = 1 the stored entries 1, 2 and 0 must equal c0, c2 and c1.
        for (int r = 0; r < 3; ++r)
            if (CubieColourTable[at + r] == c0 && CubieColourTable[at + (r + 1) % 3] == c2 &&
                CubieColourTable[at + (r + 2) % 3] == c1)
                return k;
    }
    return -1;
}

// --- The commands ---

void PlaceCubie() {
    ConstructState& c = owned::Construct;
    const int slot = c.SelectedCubie;
    if (!IsSlot(slot)) return;
    const std::vector<int> candidates = RemovedCubiesFor(slot);
    if (candidates.empty()) return;
    // One candidate needs no choosing.
    const int chosen =
        candidates.size() == 1 ? candidates[0] : ThePlatform().RunPlaceCubiesDialog(candidates);
    // The dialog's answer counts only if it is one of the candidates; any other value leaves the
    // cube unchanged.
    if (std::find(candidates.begin(), candidates.end(), chosen) == candidates.end()) return;
    // Must come before the painting below, after which the slot would already show the new cubie.
    const int current = IdentifyCubie(slot);
    // In its home orientation: the stored colours belong to the first, third and second facelet.
    const auto& f = CubieFaceletTable[slot];
    const int at = CubieColourOffset(chosen);
    SetFaceletColour(f[0], CubieColourTable[at]);
    if (IsCornerSlot(slot)) {
        SetFaceletColour(f[1], CubieColourTable[at + 2]);
        SetFaceletColour(f[2], CubieColourTable[at + 1]);
    } else {
        SetFaceletColour(f[1], CubieColourTable[at + 1]);
    }
    // The displaced cubie goes out as the new one comes in: placing corner 5 over corner 2 sets
    // bit 2 and clears bit 5, so the number of cubies out stays the same.
    if (current >= 0 && current != chosen) c.RemovedCubies |= 1 << current;
    c.RemovedCubies &= ~(1 << chosen);
    c.Edited = 1;
    RepaintWholeWindow();
}

void DeleteCubie() {
    // Identified while its colours still stand; once the facelets are painted over, nothing tells
    // which bit to set.
    const int current = IdentifyCubie(owned::Construct.SelectedCubie);
    if (current < 0) return;
    owned::Construct.RemovedCubies |= 1 << current;
    for (int f : CubieFaceletTable[owned::Construct.SelectedCubie])
        if (f >= 0) SetFaceletColour(f, InteriorColour);
    owned::Construct.Edited = 1;
    RepaintWholeWindow();
}

// Moves the colours round the slot by one facelet, without looking up the cubie. Corner colours 1,
// 2, 3 become 2, 3, 1, and three calls restore them; an edge is restored after two.
void RotateCubie() {
    const int slot = owned::Construct.SelectedCubie;
    if (!IsSlot(slot)) return;
    const auto& f = CubieFaceletTable[slot];
    if (IsCornerSlot(slot)) {
        const std::int8_t first = ColourOf(f[0]);
        SetFaceletColour(f[0], ColourOf(f[1]));
        SetFaceletColour(f[1], ColourOf(f[2]));
        SetFaceletColour(f[2], first);
    } else {
        const std::int8_t first = ColourOf(f[0]);
        SetFaceletColour(f[0], ColourOf(f[1]));
        SetFaceletColour(f[1], first);
    }
    owned::Construct.Edited = 1;
    RepaintWholeWindow();
}

// --- The status line ---

std::string ConstructStatusText() {
    const std::string mode = "Construct Mode";
    // With a cubie out the position is incomplete, so reachability is not checked yet.
    if (!owned::Construct.Edited || owned::Construct.RemovedCubies != 0) return mode;
    const Reachability r = CheckReachable(ColoursOf(Facelets));
    if (r.Reachable()) return mode + ": reachable";
    // Comes before the other tests: if the colours do not make up the cubies, that is the only
    // reason given.
    if (!r.CubiesFound) return mode + ": not reachable (colours)";
    std::string why;
    // Collects each reason that applies, so a wrong twist together with a wrong parity reads "not
    // reachable (twist, swap)".
    for (const auto& [fails, word] :
         {std::pair{!r.TwistsCancel, "twist"}, std::pair{!r.FlipsCancel, "flip"},
          std::pair{!r.ParityMatches, "swap"}})
        if (fails) why += (why.empty() ? "" : ", ") + std::string(word);
    return mode + ": not reachable (" + why + ")";
}

// --- The cubie pictures ---

namespace {

using Shape = std::array<ScreenPoint, 4>;
// The three faces share the corner (11, 13). They span x 1..21 and y 1..25, which leaves a border
// of one pixel in a cell of 23 by 27.
constexpr Shape TopShape = {{{1, 7}, {11, 1}, {21, 7}, {11, 13}}};
constexpr Shape LeftShape = {{{1, 7}, {11, 13}, {11, 25}, {1, 19}}};
constexpr Shape RightShape = {{{11, 13}, {21, 7}, {21, 19}, {11, 25}}};

void DrawShape(Canvas& canvas, const Shape& shape, int left, int colour) {
    // A copy is shifted, as the shapes are constants shared by all cells.
    Shape moved = shape;
    for (ScreenPoint& p : moved) p.x += left;
    canvas.Polygon(moved.data(), 4, InternalPen(), FaceBrush(colour));
}

} // namespace

void BuildCubieImages(Canvas& canvas) {
    const int width = CubieCount * CubieImageWidth;
    canvas.BeginFrame(width, CubieImageHeight);
    canvas.FillRect({0, 0, width, CubieImageHeight}, WhiteBrush());
    for (int c = 0; c < CubieCount; ++c) {
        // Cell 8, the first edge, starts at x = 8 * 23 = 184.
        const int left = c * CubieImageWidth, at = CubieColourOffset(c);
        DrawShape(canvas, TopShape, left, CubieColourTable[at]);
        DrawShape(canvas, LeftShape, left, CubieColourTable[at + 1]);
        if (IsCornerSlot(c)) DrawShape(canvas, RightShape, left, CubieColourTable[at + 2]);
    }
    canvas.EndFrame();
}

} // namespace tesseron
