#pragma once
// Every test begins from the program's own start values, with a fixed seed and the pens and
// brushes made.

#include <gtest/gtest.h>

namespace tesseron::test {

// ResetCoreState, a fixed seed and the drawing objects.
void StartCore();

// Prepares the vertices, applies the view and fits them to the platform's client size, with
// the slider layout, as start-up does.
void FitIdentityView();

// One timer tick without painting: the turn in progress, else a scramble turn, else a playback
// entry.
void TickWithoutPaint();

// Ends as the program does (ShutDown): no solver thread outlives the test's platform.
class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override { StartCore(); }
    void TearDown() override;
};

} // namespace tesseron::test
