#pragma once
// Puts every piece of core state back to its start-up value, so each test begins alike.

#include <gtest/gtest.h>

namespace tesseron::test {

void ResetCoreState();

// Prepares the vertices and fits them to the platform's client size, as start-up does.
void FitIdentityView();

// One timer tick without painting: the turn in progress, else a scramble turn, else a playback
// entry.
void TickWithoutPaint();

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCoreState(); }
};

} // namespace tesseron::test
