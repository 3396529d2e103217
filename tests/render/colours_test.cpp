// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/colours.h"
#include "support/owned_state.h"

#include <gtest/gtest.h>

namespace tesseron {
namespace {

// An entry edited after the defaults but before creation must reach its brush. Slots without a
// brush and indexes outside the table give a null one rather than reading past the end.
TEST(Colours, DrawingObjectsFromTheTable) {
    SetDefaultColours(owned::ColourTable);
    owned::ColourTable[3] = 16711680; // decimal for 0xff0000
    CreateDrawingObjects();
    EXPECT_EQ(FaceBrush(3), (Brush{0xff0000, false}));
    EXPECT_EQ(FaceBrush(8), (Brush{0x000000, false}));
    EXPECT_EQ(LinesPen(), (Pen{0x808080, 3, false}));
    EXPECT_EQ(InternalPen(), (Pen{0x000000, 1, false}));
    EXPECT_TRUE(FaceBrush(7).Null); // slot 7 holds the lines pen, not a brush
    EXPECT_TRUE(FaceBrush(10).Null);
    EXPECT_TRUE(FaceBrush(-1).Null);
    // Deletion must leave null objects, and a second round of defaults and creation must work
    // after it.
    DeleteDrawingObjects();
    EXPECT_TRUE(FaceBrush(0).Null);
    EXPECT_TRUE(LinesPen().Null);
    SetDefaultColours(owned::ColourTable);
    CreateDrawingObjects();
    EXPECT_EQ(FaceBrush(2), (Brush{0xffffff, false}));
}

} // namespace
} // namespace tesseron
