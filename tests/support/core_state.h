// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every test begins from the program's own start values, with a fixed seed and the pens and
// brushes made.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/temp_folder.h"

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

// The same with a program folder of the test's own (the portable layout, as a build folder has
// it), removed afterwards.
class ProgramFolderTest : public CoreTest {
  protected:
    explicit ProgramFolderTest(std::string_view label = "program") : temp_(label) {}
    void SetUp() override;
    void TearDown() override;

    TempFolder temp_;
    std::string Folder = temp_.Path(); // ends in '/'
};

} // namespace tesseron::test
