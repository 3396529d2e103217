// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/colours.h"

namespace tesseron {

namespace {
// Blue, green, white, red, magenta, yellow; white background, grey lines, black interior.
constexpr ColourTableType DefaultColours = {0xff0000, 0x00ff00, 0xffffff, 0x0000ff, 0xff00ff,
                                            0x00ffff, 0xffffff, 0x808080, 0x000000};
} // namespace

namespace owned {
ColourTableType ColourTable = DefaultColours;
std::array<DrawingObject, DrawingObjectCount> DrawingObjects{};
} // namespace owned
// References bound to the owned tables: readers see each change at once but cannot write through
// them.
const ColourTableType& ColourTable = owned::ColourTable;
const std::array<DrawingObject, DrawingObjectCount>& DrawingObjects = owned::DrawingObjects;

namespace {
// Pens and brushes made from the table already have to follow it.
void RemakeDrawingObjectsIfMade() {
    // The lines pen slot stands for the whole set, since CreateDrawingObjects fills it and
    // DeleteDrawingObjects clears it. Before the first creation a colour change therefore touches
    // only the table.
    if (owned::DrawingObjects[LinesPenSlot].kind == DrawingObject::Kind::None) return;
    // Handles taken before are stale from here on.
    DeleteDrawingObjects();
    CreateDrawingObjects();
}
} // namespace

void SetDefaultColours(ColourTableType& table) { table = DefaultColours; }

void ResetColours() {
    owned::ColourTable = DefaultColours;
    // The slots stay empty until CreateDrawingObjects runs; until then FaceBrush, LinesPen and
    // InternalPen return null objects.
    DeleteDrawingObjects();
}

void SetColourTable(const ColourTableType& table) {
    owned::ColourTable = table;
    RemakeDrawingObjectsIfMade();
}

void SetColour(int index, ColourRef colour) {
    if (index < 0 || index >= ColourCount) return;
    owned::ColourTable[index] = colour;
    RemakeDrawingObjectsIfMade();
}

void CreateDrawingObjects() {
    using K = DrawingObject::Kind;
    // Stops at 6 because slot 7 holds a pen. Colour 8 is used twice, for the brush in slot 8 and
    // the pen in slot 9.
    for (int i = 0; i <= BackgroundColour; ++i)
        owned::DrawingObjects[i] = {K::Brush, owned::ColourTable[i], 0};
    owned::DrawingObjects[LinesPenSlot] = {K::Pen, owned::ColourTable[LinesColour], 3};
    owned::DrawingObjects[InternalColourIndex] = {K::Brush, owned::ColourTable[InternalColourIndex],
                                                  0};
    owned::DrawingObjects[InternalPenSlot] = {K::Pen, owned::ColourTable[InternalColourIndex], 1};
}

void DeleteDrawingObjects() { owned::DrawingObjects.fill(DrawingObject{}); }

Brush FaceBrush(int colourIndex) {
    // The kind test matters for 7 and 9 too: both are inside the table but hold pens, so they give
    // a null brush even though colour 7 exists.
    if (colourIndex < 0 || colourIndex >= DrawingObjectCount ||
        owned::DrawingObjects[colourIndex].kind != DrawingObject::Kind::Brush)
        return {0, true};
    return {owned::DrawingObjects[colourIndex].Colour, false};
}

namespace {
Pen PenOf(int slot) {
    // The slot is not range-checked; the callers pass the fixed slot constants.
    const DrawingObject& o = owned::DrawingObjects[slot];
    if (o.kind != DrawingObject::Kind::Pen) return {0, 1, true};
    return {o.Colour, o.Width, false};
}
} // namespace

Pen LinesPen() { return PenOf(LinesPenSlot); }
Pen InternalPen() { return PenOf(InternalPenSlot); }

Pen BlackPen() { return {0x000000, 1, false}; }
Brush WhiteBrush() { return {0xffffff, false}; }
Brush GreyBrush() { return {0x808080, false}; }

} // namespace tesseron
