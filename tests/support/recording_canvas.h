// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A canvas that records every drawing call.

#include <string>
#include <vector>

#include "render/canvas.h"

namespace tesseron::test {

struct DrawCall {
    enum class Kind { FillRect, Rectangle, Polygon, Polyline, Line, Text } kind;
    std::vector<ScreenPoint> Points; // polygon and polyline points; a line's two ends
    Rect Box;                        // fill and rectangle
    Pen PenUsed;
    Brush BrushUsed;
    std::string Text;
    bool ShapesRecur = true; // what the painter said of the shapes when it drew this
};

class RecordingCanvas : public Canvas {
  public:
    std::vector<DrawCall> Calls;
    int Frames = 0, FramesShown = 0, LastFramesShown = 0;
    int TextHeight = 13;
    // The region of the last frame, as asked and as this canvas redraws it (all that was asked).
    PaintRegion Region;

    using Canvas::BeginFrame;
    bool HasFrame() const override { return Frames > 0; }
    const PaintRegion& BeginFrame(int, int, const PaintRegion& region) override {
        ++Frames;
        Calls.clear();
        Region = region;
        return Region;
    }
    void EndFrame() override { ++FramesShown; }
    void ShowLastFrame() override { ++LastFramesShown; }
    void FillRect(const Rect& r, const Brush& b) override {
        Calls.push_back({DrawCall::Kind::FillRect, {}, r, {}, b, {}});
    }
    void Rectangle(const Rect& r, const Pen& p, const Brush& b) override {
        Calls.push_back({DrawCall::Kind::Rectangle, {}, r, p, b, {}});
    }
    void Polygon(const ScreenPoint* pts, int n, const Pen& p, const Brush& b) override {
        Calls.push_back({DrawCall::Kind::Polygon, {pts, pts + n}, {}, p, b, {}, recur_});
    }
    void ShapesRecur(bool recur) override { recur_ = recur; }
    void Polyline(const ScreenPoint* pts, int n, const Pen& p) override {
        Calls.push_back({DrawCall::Kind::Polyline, {pts, pts + n}, {}, p, {}, {}});
    }
    void Line(ScreenPoint a, ScreenPoint b, const Pen& p) override {
        Calls.push_back({DrawCall::Kind::Line, {a, b}, {}, p, {}, {}});
    }
    int BottomCentredText(const std::string& text, int, int) override {
        Calls.push_back({DrawCall::Kind::Text, {}, {}, {}, {}, text});
        return TextHeight;
    }

  private:
    bool recur_ = true;

  public:
    std::vector<DrawCall> Of(DrawCall::Kind kind) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : Calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }
};

} // namespace tesseron::test
