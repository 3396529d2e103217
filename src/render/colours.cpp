#include "render/colours.h"

namespace tesseron {

namespace {
// Blue, green, white, red, magenta, yellow; white background, grey lines, black interior.
constexpr ColourTableType DefaultColours = {0xff0000, 0x00ff00, 0xffffff, 0x0000ff, 0xff00ff,
                                            0x00ffff, 0xffffff, 0x808080, 0x000000};
} // namespace

ColourTableType ColourTable = DefaultColours;
std::array<DrawingObject, DrawingObjectCount> DrawingObjects{};

void SetDefaultColours(ColourTableType& table) { table = DefaultColours; }

void CreateDrawingObjects() {
    using K = DrawingObject::Kind;
    for (int i = 0; i <= BackgroundColour; ++i) DrawingObjects[i] = {K::Brush, ColourTable[i], 0};
    DrawingObjects[LinesPenSlot] = {K::Pen, ColourTable[LinesColour], 3};
    DrawingObjects[InternalColourIndex] = {K::Brush, ColourTable[InternalColourIndex], 0};
    DrawingObjects[InternalPenSlot] = {K::Pen, ColourTable[InternalColourIndex], 1};
}

void DeleteDrawingObjects() { DrawingObjects.fill(DrawingObject{}); }

Brush FaceBrush(int colourIndex) {
    if (colourIndex < 0 || colourIndex >= DrawingObjectCount ||
        DrawingObjects[colourIndex].kind != DrawingObject::Kind::Brush)
        return {0, true};
    return {DrawingObjects[colourIndex].Colour, false};
}

namespace {
Pen PenOf(int slot) {
    const DrawingObject& o = DrawingObjects[slot];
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
