// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour table and the pens and brushes made from it. Read anywhere through ColourTable and
// DrawingObjects; changed only by the functions here, which keep the pens and brushes made from
// the table as it is. User-interface thread only.

#include <array>

#include "render/canvas.h"

namespace tesseron {

constexpr int ColourCount = 9;
constexpr int BackgroundColour = 6;
constexpr int LinesColour = 7;
constexpr int InternalColourIndex = 8;

using ColourTableType = std::array<ColourRef, ColourCount>;

// By colour index: six face colours, background, outline, interior.
extern const ColourTableType& ColourTable;

// The shipped colours into a table (the colour dialog's working copy, say).
void SetDefaultColours(ColourTableType& table);

// The shipped colours and no pens or brushes: the start value.
void ResetColours();
// The whole table, or one entry (an index out of range changes nothing); pens and brushes already
// made are made again from it.
void SetColourTable(const ColourTableType& table);
void SetColour(int index, ColourRef colour);

// One slot of the drawing-object table: a brush or a pen.
struct DrawingObject {
    enum class Kind { None, Brush, Pen } kind = Kind::None;
    ColourRef Colour = 0;
    int Width = 0;
};

constexpr int DrawingObjectCount = 10;
constexpr int LinesPenSlot = 7;
constexpr int InternalPenSlot = 9;

// Slots 0..6 and 8 the FaceBrush of that colour index, 7 the 3-pixel LinesPen, 9 the 1-pixel
// InternalPen, so a polygon's colour index selects its brush directly.
extern const std::array<DrawingObject, DrawingObjectCount>& DrawingObjects;

void CreateDrawingObjects();
void DeleteDrawingObjects();

// The brush of a colour index; a slot that holds no brush (or an index out of range) gives a
// null brush.
Brush FaceBrush(int colourIndex);
Pen LinesPen();
Pen InternalPen();

// Stock objects of the platform.
Pen BlackPen();
Brush WhiteBrush();
Brush GreyBrush();

} // namespace tesseron
