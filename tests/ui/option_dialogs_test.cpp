// SPDX-License-Identifier: GPL-3.0-or-later
// The option dialogs and the About box through a platform that scripts the user's answers: what
// each dialog shows, and what OK, Cancel and Default leave in the settings, the colour table, the
// pens and brushes and the settings file.

#include "ui/option_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/startup.h"
#include "base/settings.h"
#include "render/colours.h"
#include "support/owned_state.h"
#include "support/recording_platform.h"
#include "support/temp_folder.h"
#include "ui/commands.h"

namespace tesseron {
namespace {

namespace fs = std::filesystem;

// --- The speed slider ---

TEST(SpeedSlider, PositionOfTheAnimationStep) {
    // The table's values, values between them (a hand-edited file) and values beyond both ends.
    const struct {
        double Step;
        int Position;
    } cases[] = {
        {2.0, 0},  {3.0, 1},  {5.0, 2},  {10.0, 3}, {15.0, 4},  {30.0, 5},
        {45.0, 6}, {90.0, 7}, {0.5, 0},  {2.5, 1},  {7.0, 3},   {10.001, 4},
        {44.9, 6}, {45.1, 7}, {89.9, 7}, {90.1, 0}, {120.0, 0}, {-4.0, 0},
    };
    for (const auto& c : cases) {
        owned::Settings.AnimationStep = c.Step;
        EXPECT_EQ(StepToSliderPosition(), c.Position) << "AStep " << c.Step;
    }
    owned::Settings = SettingsState{};
}

TEST(SpeedSlider, StepOfPosition) {
    const struct {
        int Position;
        double Step; // from 7.0
    } cases[] = {
        {0, 2.0},  {1, 3.0},  {2, 5.0},  {3, 10.0}, {4, 15.0},  {5, 30.0},
        {6, 45.0}, {7, 90.0}, {-1, 7.0}, {8, 7.0},  {255, 7.0},
    };
    for (const auto& c : cases) {
        owned::Settings.AnimationStep = 7.0;
        SliderPositionToStep(c.Position);
        EXPECT_EQ(Settings.AnimationStep, c.Step) << "position " << c.Position;
    }
    owned::Settings = SettingsState{};
}

// --- The dialogs, started as the program starts ---

// The program's start-up in a fresh folder, with the given settings file (none for nullopt).
class OptionDialogs : public ::testing::Test {
  protected:
    void SetUp() override { Start(std::nullopt); }
    void TearDown() override { ResetCoreState(); }

    void Start(const std::optional<std::string>& settingsFile) {
        if (settingsFile) std::ofstream(SettingsPath(), std::ios::binary) << *settingsFile;
        InitialiseState(Folder, 12345);
        CreateDrawingObjects();
        platform.Clear();
    }

    std::string SettingsPath() const { return Folder + "Tesseron.ini"; }
    std::optional<std::string> SettingsFile() const {
        std::ifstream in(SettingsPath(), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The value of one key in the settings file, or "(none)".
    std::string Saved(const std::string& key) const {
        const std::optional<std::string> text = SettingsFile();
        if (!text) return "(no file)";
        const std::string start = key + "=";
        const size_t at = text->find(start);
        if (at == std::string::npos || (at > 0 && (*text)[at - 1] != '\n')) return "(none)";
        const size_t from = at + start.size();
        return text->substr(from, text->find('\n', from) - from);
    }
    void ExpectWholeRepaint() const {
        EXPECT_EQ(platform.WholeInvalidations, 1);
        EXPECT_EQ(platform.Updates, 1);
    }
    void ExpectNoRepaint() const {
        EXPECT_EQ(platform.WholeInvalidations, 0);
        EXPECT_TRUE(platform.Invalidated.empty());
        EXPECT_EQ(platform.Updates, 0);
    }

    test::TempFolder temp_{"options"};
    std::string Folder = temp_.Path();
    test::ScopedRecordingPlatform platform;
};

// --- The rotation dialog ---

using RotationDialog = OptionDialogs;

TEST_F(RotationDialog, OkStoresWhatTheControlsHoldAndSaves) {
    // OK unchanged stores the slider's table value: a hand-edited step becomes the next larger
    // speed, and one above 90 the slowest.
    const auto unchanged = [](const RotationChoices& shown) { return shown; };
    const struct {
        const char* File; // the settings file at start-up
        RotationChoices Shown;
        std::function<std::optional<RotationChoices>(const RotationChoices&)> Answer;
        SettingsState After;
        const char* SavedAStep;
    } cases[] = {
        {"", {3, true, true}, unchanged, {10.0, 1, 1}, "10.000000"},
        {"AStep=7\n", {3, true, true}, unchanged, {10.0, 1, 1}, "10.000000"},
        {"AStep=120\n", {0, true, true}, unchanged, {2.0, 1, 1}, "2.000000"},
        {"RotBy=0\nHideBars=0\n", {3, false, false}, unchanged, {10.0, 0, 0}, "10.000000"},
        {"HideBars=5\nRotBy=-2\n", {3, true, true}, unchanged, {10.0, 1, 1}, "10.000000"},
        {"",
         {3, true, true},
         [](const RotationChoices&) {
             return RotationChoices{7, false, false};
         },
         {90.0, 0, 0},
         "90.000000"},
        {"AStep=45\nRotBy=0\nHideBars=0\n",
         {6, false, false},
         [](const RotationChoices&) {
             return RotationChoices{0, true, true};
         },
         {2.0, 1, 1},
         "2.000000"},
    };
    for (const auto& c : cases) {
        fs::remove(SettingsPath());
        Start(std::string(c.File));
        platform.RotationDialogsShown.clear();
        platform.RotationAnswer = c.Answer;
        DispatchCommand(CommandRotateOptions);
        const std::string which = std::string("file '") + c.File + "'";
        ASSERT_EQ(platform.RotationDialogsShown.size(), 1u) << which;
        EXPECT_EQ(platform.RotationDialogsShown[0], c.Shown) << which;
        EXPECT_EQ(Settings, c.After) << which;
        EXPECT_EQ(Saved("AStep"), c.SavedAStep) << which;
        EXPECT_EQ(Saved("HideBars"), std::to_string(c.After.HideSliders)) << which;
        EXPECT_EQ(Saved("RotBy"), std::to_string(c.After.RotationMode)) << which;
        // All twelve keys, the colours as they were.
        EXPECT_EQ(Saved("Color7"), "8421504") << which;
        ExpectWholeRepaint();
    }
}

TEST_F(RotationDialog, CancelChangesNothing) {
    const std::string file = "AStep=7\nRotBy=0\nHideBars=0\n";
    Start(file);
    const SettingsState before = Settings;
    // The user changes every control, then cancels.
    platform.RotationAnswer = [](const RotationChoices&) { return std::nullopt; };
    DispatchCommand(CommandRotateOptions);
    ASSERT_EQ(platform.RotationDialogsShown.size(), 1u);
    EXPECT_EQ(Settings, before);
    EXPECT_EQ(Settings.AnimationStep, 7.0);
    EXPECT_EQ(SettingsFile(), file);
    ExpectNoRepaint();
}

TEST_F(RotationDialog, ASettingsFileThatCannotBeWrittenLeavesTheNewValuesInMemory) {
    // The folder is gone: the save fails silently and the values hold for the run.
    fs::remove_all(Folder);
    platform.RotationAnswer = [](const RotationChoices&) {
        return RotationChoices{5, false, false};
    };
    DispatchCommand(CommandRotateOptions);
    EXPECT_EQ(Settings, (SettingsState{30.0, 0, 0}));
    EXPECT_FALSE(fs::exists(Folder));
    EXPECT_TRUE(platform.Messages.empty());
    ExpectWholeRepaint();
}

// --- The colour dialog ---

using ColourDialog = OptionDialogs;

// A table unlike the defaults, so that loads, edits and Default can be told apart.
ColourTableType Distinct() {
    ColourTableType table;
    for (int i = 0; i < ColourCount; ++i) table[i] = 0x102030u * static_cast<ColourRef>(i + 1);
    return table;
}

// The pens and brushes as comparable values: kind, colour and width of each slot.
std::vector<std::tuple<int, ColourRef, int>> Objects() {
    std::vector<std::tuple<int, ColourRef, int>> out;
    for (const DrawingObject& o : DrawingObjects)
        out.emplace_back(static_cast<int>(o.kind), o.Colour, o.Width);
    return out;
}

ColourTableType Defaults() {
    ColourTableType table;
    SetDefaultColours(table);
    return table;
}

TEST_F(ColourDialog, SelectingAnEntryLoadsTheSlidersWithoutWritingBack) {
    owned::ColourTable = Distinct();
    // Bits above the blue byte (a hand-edited file) stay until a slider really moves.
    owned::ColourTable[LinesColour] = 0x1336699;
    // As a real dialog's sliders do, each slider reports its move while the three are set one
    // after another: (new red, old green, old blue) must not become the colour.
    int position[3] = {0, 0, 0};
    platform.OnColourSliders = [&position](int red, int green, int blue) {
        const int target[3] = {red, green, blue};
        for (int part = 0; part < 3; ++part) {
            position[part] = target[part];
            ColourSlidersMoved(position[0], position[1], position[2]);
        }
    };
    ColourTableType seen{};
    int selected = -2;
    platform.ColourDialogScript = [&] {
        SelectColourEntry(0);
        SelectColourEntry(LinesColour);
        SelectColourEntry(9); // no such entry: nothing happens
        SelectColourEntry(-1);
        seen = ColourWork.Working;
        selected = ColourWork.Selected;
        return false;
    };
    DispatchCommand(CommandColourOptions);
    EXPECT_EQ(platform.ColourDialogs, 1);
    EXPECT_EQ(seen, ColourTable);
    EXPECT_EQ(selected, LinesColour);
    using S = test::RecordingPlatform::SliderPositions;
    EXPECT_EQ(platform.ColourSliders, (std::vector<S>{{0x30, 0x20, 0x10}, {0x99, 0x66, 0x33}}));
    // The swatch shows each entry's colour once, never a mixture on the way.
    EXPECT_EQ(platform.ColourSwatches, (std::vector<ColourRef>{0x102030, 0x1336699}));
}

TEST_F(ColourDialog, SliderMovesEditOnlyTheSelectedEntryAndCancelDropsThem) {
    Start(std::string("Color7=0\n"));
    const ColourTableType table = ColourTable;
    const auto objects = Objects();
    ColourTableType afterMoves{};
    platform.ColourDialogScript = [&] {
        ColourSlidersMoved(1, 2, 3); // nothing selected yet: ignored
        SelectColourEntry(LinesColour);
        ColourSlidersMoved(200, 128, 128);
        ColourSlidersMoved(0x1ff, 0x100, -1); // each part kept to 8 bits
        SelectColourEntry(2);
        ColourSlidersMoved(10, 20, 30);
        afterMoves = ColourWork.Working;
        EXPECT_EQ(ColourTable, table); // the table waits for OK
        return false;
    };
    DispatchCommand(CommandColourOptions);
    ColourTableType expected = table;
    expected[LinesColour] = 0xff00ff;
    expected[2] = 0x1e140a;
    EXPECT_EQ(afterMoves, expected);
    EXPECT_EQ(platform.ColourSwatches.back(), 0x1e140au);
    // CANCEL: the table, the pens and brushes and the file as before, nothing repainted.
    EXPECT_EQ(ColourTable, table);
    EXPECT_EQ(Objects(), objects);
    EXPECT_EQ(SettingsFile(), "Color7=0\n");
    ExpectNoRepaint();
    EXPECT_EQ(ColourWork, ColourDialogState{});
}

TEST_F(ColourDialog, OkStoresTheWorkingCopyRebuildsThePensAndSaves) {
    platform.ColourDialogScript = [] {
        SelectColourEntry(LinesColour);
        ColourSlidersMoved(0, 0, 0);
        SelectColourEntry(BackgroundColour);
        ColourSlidersMoved(255, 255, 0);
        return true;
    };
    DispatchCommand(CommandColourOptions);
    ColourTableType expected = Defaults();
    expected[LinesColour] = 0x000000;
    expected[BackgroundColour] = 0x00ffff;
    EXPECT_EQ(ColourTable, expected);
    EXPECT_EQ(LinesPen(), (Pen{0x000000, 3, false}));
    EXPECT_EQ(FaceBrush(BackgroundColour), (Brush{0x00ffff, false}));
    EXPECT_EQ(FaceBrush(0), (Brush{0xff0000, false}));
    EXPECT_EQ(Saved("Color7"), "0");
    EXPECT_EQ(Saved("Color6"), "65535");
    EXPECT_EQ(Saved("AStep"), "10.000000");
    ExpectWholeRepaint();
    EXPECT_EQ(ColourWork, ColourDialogState{});
}

TEST_F(ColourDialog, OkWithoutChangesStillSaves) {
    Start(std::string("Color3=4660\n"));
    platform.ColourDialogScript = [] { return true; };
    DispatchCommand(CommandColourOptions);
    EXPECT_EQ(ColourTable[3], 4660u);
    EXPECT_EQ(Saved("Color3"), "4660");
    EXPECT_EQ(Saved("RotBy"), "1");
    ExpectWholeRepaint();
}

TEST_F(ColourDialog, DefaultResetsTheWorkingCopyAndMovesTheSliders) {
    owned::ColourTable = Distinct();
    CreateDrawingObjects();
    const ColourTableType table = ColourTable;
    // Default, then the user moves a slider: the other entries keep their defaults.
    for (bool ok : {false, true}) {
        platform.ColourSliders.clear();
        platform.ColourDialogScript = [ok] {
            SelectColourEntry(5);
            ResetWorkingColours();
            EXPECT_EQ(ColourWork.Working, Defaults());
            ColourSlidersMoved(255, 128, 0);
            return ok;
        };
        DispatchCommand(CommandColourOptions);
        using S = test::RecordingPlatform::SliderPositions;
        // Entry 5's colour, then its default, yellow.
        EXPECT_EQ(platform.ColourSliders, (std::vector<S>{{0x20, 0xc1, 0x60}, {255, 255, 0}}));
        ColourTableType expected = ok ? Defaults() : table;
        if (ok) expected[5] = 0x0080ff;
        EXPECT_EQ(ColourTable, expected) << (ok ? "OK" : "CANCEL");
    }
}

// --- The About box ---

TEST_F(OptionDialogs, AboutShowsTheTitleCreditsAndTheProjectsVersion) {
    DispatchCommand(CommandAbout);
    ASSERT_EQ(platform.AboutTexts.size(), 1u);
    const std::string& text = platform.AboutTexts[0];
    EXPECT_EQ(text.substr(0, text.find('\n')), "Tesseron");
    EXPECT_NE(text.find(std::string("Version ") + TESSERON_PROJECT_VERSION), std::string::npos)
        << text;
    EXPECT_EQ(ProgramVersion(), std::string(TESSERON_PROJECT_VERSION));
    ExpectNoRepaint();
}

} // namespace
} // namespace tesseron
