// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/projection.h"

#include <cmath>

#include "animation/turn.h"
#include "base/platform.h"
#include "model/moves.h"
#include "render/faces_in_view.h"
#include "render/painter.h"

namespace tesseron {

namespace owned {
std::array<ScreenPoint, VertexRoom> ScreenPointTable{};
} // namespace owned
const std::array<ScreenPoint, VertexRoom>& ScreenPointTable = owned::ScreenPointTable;
namespace owned {
ProjectionState Projection;
} // namespace owned
const ProjectionState& Projection = owned::Projection;

namespace {

constexpr int FitMargin = 40;
constexpr double FitFraction = 1.2;
constexpr double MeasureScale = 1000.0;
constexpr int ExtentWidening = 3;

struct Box {
    int left = 1000000, top = 1000000, right = 0, bottom = 0;
    void Add(const ScreenPoint& p) {
        if (p.x < left) left = p.x;
        if (p.y < top) top = p.y;
        if (p.x > right) right = p.x;
        if (p.y > bottom) bottom = p.y;
    }
};

void InvalidateBox(const Box& box, WithStatus status = WithStatus::Yes) {
    Platform& platform = ThePlatform();
    platform.InvalidateRect({box.left - ExtentWidening, box.top - ExtentWidening,
                             box.right + ExtentWidening, box.bottom + ExtentWidening});
    // The turn counter under the cube may change with the picture.
    if (status == WithStatus::Yes) InvalidateStatusStrip();
}

const double CosProjection = std::cos(ProjectionAngle);
const double SinProjection = std::sin(ProjectionAngle);

ScreenPoint ProjectPoint(const Vertex& v, double scale, int centreX, int centreY) {
    const double c = CosProjection, s = SinProjection;
    return {static_cast<int>((v.z - v.x) * c * scale + centreX),
            static_cast<int>(((v.z + v.x) * s - v.y) * scale + centreY)};
}

// The turning copies as they stand at `angle` into ScreenPointTable, computed as a refresh at
// that angle would; ViewVertexTable keeps the turn's own angle.
void ProjectTurningCopiesAt(double angle) {
    for (int i = VertexTable.Count / 2; i < VertexTable.Count; ++i)
        owned::ScreenPointTable[i] = ProjectPoint(
            InView(TurnedCopy(VertexTable.Vertices[i], Animation.TurnAxis, angle)),
            owned::Projection.ViewScale, owned::Projection.HalfWidth, owned::Projection.HalfHeight);
}

// The picture for the current scale and centre. At rest the faces in view follow it; during a
// turn they keep the values of the cube at rest, and a turn shown ahead of its angle between
// two ticks stays where it is shown.
void ProjectView() {
    ProjectVertices(owned::Projection.ViewScale, owned::Projection.HalfWidth,
                    owned::Projection.HalfHeight);
    if (Animation.TurnCode == NoMove) {
        UpdateFacesInView();
        owned::Projection.TurnAngleShown = 0;
    } else if (owned::Projection.TurnAngleShown > Animation.TurnAngle) {
        ProjectTurningCopiesAt(owned::Projection.TurnAngleShown);
    } else {
        owned::Projection.TurnAngleShown = Animation.TurnAngle;
    }
}

void Recompute() {
    PrepareVertices();
    ApplyViewMatrix();
    ProjectView();
}

} // namespace

FaceletCorners CornersOnScreen(const Facelet& f) {
    FaceletCorners q;
    for (int k = 0; k < 4; ++k) {
        const int v = f.Corner[k];
        q.p[k] = v >= 0 && v < VertexRoom ? owned::ScreenPointTable[v] : ScreenPoint{};
    }
    return q;
}

bool FacesViewer(ScreenPoint p0, ScreenPoint p1, ScreenPoint p2) {
    // 64-bit, so that no coordinate can overflow the products.
    return static_cast<long long>(p2.y - p1.y) * (p0.x - p1.x) -
               static_cast<long long>(p2.x - p1.x) * (p0.y - p1.y) >
           0;
}

void ProjectVertices(double scale, int centreX, int centreY) {
    for (int i = 0; i < VertexTable.Count; ++i)
        owned::ScreenPointTable[i] = ProjectPoint(ViewVertexTable[i], scale, centreX, centreY);
}

void FitViewToWindow() {
    const Size client = ThePlatform().ClientSize();
    const int halfWidth = client.width >> 1, halfHeight = client.height >> 1;
    // No room inside the margin: keep the previous fit rather than a zero or negative scale.
    if (2 * halfWidth - FitMargin <= 0 || 2 * halfHeight - FitMargin <= 0) return;

    const auto lastPicture = owned::ScreenPointTable;
    ProjectVertices(MeasureScale, halfWidth, halfHeight);
    double minX = 1000000.0, minY = 1000000.0, maxX = 0.0, maxY = 0.0;
    for (int i = 0; i < VertexTable.Count; ++i) {
        const double x = owned::ScreenPointTable[i].x, y = owned::ScreenPointTable[i].y;
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
    }
    const double width = maxX - minX, height = maxY - minY;
    if (width <= 0 || height <= 0) {
        // A projection with no extent measures nothing: keep the last good picture.
        owned::ScreenPointTable = lastPicture;
        return;
    }
    const double scaleX = (2 * halfWidth - FitMargin) / width * MeasureScale / FitFraction;
    const double scaleY = (2 * halfHeight - FitMargin) / height * MeasureScale / FitFraction;
    owned::Projection.HalfWidth = halfWidth;
    owned::Projection.HalfHeight = halfHeight;
    owned::Projection.ViewScale = scaleX > scaleY ? scaleY : scaleX;
    ProjectView();
    owned::Projection.DragScaleX = 180.0 / halfWidth;
    owned::Projection.DragScaleY = 180.0 / halfHeight;
}

namespace {
Box CubeBox() {
    const int n = Animation.TurnCode == NoMove ? VertexTable.Count / 2 : VertexTable.Count;
    Box box;
    for (int i = 0; i < n; ++i) box.Add(owned::ScreenPointTable[i]);
    return box;
}

Box TurningBox() {
    Box box;
    const PolygonList& list = Animation.TurningList;
    for (int i = 0; i < list.Count; ++i)
        for (std::int8_t v : list.Records[i].Corner)
            if (v >= 0 && static_cast<int>(v) < VertexRoom) box.Add(owned::ScreenPointTable[v]);
    return box;
}
} // namespace

void InvalidateCubeExtent() { InvalidateBox(CubeBox()); }

void InvalidateTurningExtent() { InvalidateBox(TurningBox()); }

void RefreshView(WithStatus status) {
    InvalidateBox(CubeBox(), status);
    Recompute();
    InvalidateBox(CubeBox(), status);
}

void RefreshTurningLayer() {
    InvalidateBox(TurningBox(), WithStatus::No);
    Recompute();
    InvalidateBox(TurningBox(), WithStatus::No);
}

void InvalidateStatusStrip() {
    if (Painter.StatusTextHeight != 0)
        ThePlatform().InvalidateRect({0, Painter.PaintedHeight - Painter.StatusTextHeight,
                                      Painter.PaintedWidth, Painter.PaintedHeight});
}

void ResetProjection() {
    owned::ScreenPointTable = {};
    owned::Projection = ProjectionState{};
}

void ForgetAngleShownAhead() { owned::Projection.TurnAngleShown = Animation.TurnAngle; }

void ShowTurnAt(double angle) {
    if (Animation.TurnCode == NoMove || angle == owned::Projection.TurnAngleShown) return;
    // Only the layer moves: the turn counter stays as it is.
    InvalidateBox(TurningBox(), WithStatus::No);
    owned::Projection.TurnAngleShown = angle;
    ProjectTurningCopiesAt(angle);
    InvalidateBox(TurningBox(), WithStatus::No);
}

} // namespace tesseron
