// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's default font as Qt draws it on the offscreen platform (the generic theme's
// "Sans Serif" at 9 points, 96 dots per inch), without Qt: fontconfig picks the face as Qt's
// font database does, HarfBuzz shapes with the advances Qt's FreeType engine gives it, FreeType
// renders the glyphs, and they are blended as Qt's raster engine blends them. That is exact
// only under the conditions the factory checks; outside them it refuses, and Qt draws.

#include "raster/text_face.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tesseron {

// The face fontconfig resolves and the settings it gives for rendering it.
struct FaceChoice {
    std::string File;
    int Index = 0;
    double PixelSize = 12;
    int HintStyle = -1; // FC_HINT_*; -1 when fontconfig gives none (full hinting, then)
    bool Antialias = true, Autohint = false;
};

// Draw with a null clip draws anywhere on the rows; with clipCount 0 and a clip, nowhere.
// Advance and Ink measure any text, also one Draws refuses (Qt's figures then may differ).
class FreeTypeFace : public TextFace {
  public:
    // Whether Draw is exact at this device pixel ratio: larger glyphs Qt fills as outlines.
    // Draw at another ratio draws nothing and counts a refusal.
    virtual bool DrawsAt(double ratio) const = 0;
    // How many Draw calls drew nothing, for a text Draws refuses or a ratio DrawsAt refuses.
    virtual std::uint64_t Refusals() const = 0;
};

// Why Qt, started in this environment (`environ`-like, null-terminated), might lay out the text
// otherwise: any QT_ variable but the offscreen platform, QT_QPA_OFFSCREEN_NO_GLX, the input
// method (QT_IM_MODULE) and the accessibility switch (QT_ACCESSIBILITY). Empty when there is no
// reason.
std::string QtEnvironmentDiffers(const char* const* environment);

// The face Qt resolves for the default font, through fontconfig (initialised once, here).
bool ResolveDefaultFace(FaceChoice& choice, std::string& whyNot);

// That face opened, or null with the reason when it is outside what this face draws exactly.
std::unique_ptr<FreeTypeFace> OpenFace(const FaceChoice& choice, std::string& whyNot);

// The process environment checked, the default face resolved and opened: null with the reason
// when Qt must draw the text instead.
std::unique_ptr<FreeTypeFace> OpenDefaultFace(std::string& whyNot);

} // namespace tesseron
