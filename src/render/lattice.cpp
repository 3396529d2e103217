// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/lattice.h"

#include <cmath>

#include "animation/turn.h"
#include "base/settings.h"

namespace tesseron {

namespace owned {
// Keeps the cube's vertices and the view orientation, and derives a frame's vertices from them.
// PrepareVertices copies the unrotated lattice and turns its second half by the animated angle;
// ApplyViewMatrix then rotates the result in place, so it must run once after each
// PrepareVertices, or the view would be applied twice. The RotateView functions change only
// ViewMatrix, which takes effect the next time the vertices are prepared.
VertexTableState VertexTable;
} // namespace owned
const VertexTableState& VertexTable = owned::VertexTable;
namespace owned {
std::array<Vertex, VertexRoom> ViewVertexTable{};
} // namespace owned
const std::array<Vertex, VertexRoom>& ViewVertexTable = owned::ViewVertexTable;
namespace owned {
Matrix3 ViewMatrix = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
} // namespace owned
const Matrix3& ViewMatrix = owned::ViewMatrix;

namespace {

Matrix3 Multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

Matrix3 Transposed(const Matrix3& m) {
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = m[j][i];
    return r;
}

// The transpose of a rotation is its inverse, so outside mode 0 the cube's own axes are turned by
// the opposite angle.
void Compose(const Matrix3& r) {
    // The new matrix is computed whole into a temporary before it replaces the old one.
    owned::ViewMatrix = Settings.RotationMode == 0 ? Multiply(r, owned::ViewMatrix)
                                                   : Multiply(owned::ViewMatrix, Transposed(r));
}

Vertex Apply(const Matrix3& m, const Vertex& v) {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

} // namespace

Matrix3 RotationX(double degrees) {
    const double t = degrees * RadiansPerDegree, c = std::cos(t), s = std::sin(t);
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

// A positive angle carries +x towards +z here and +y towards +x in RotationZ, both opposite to the
// usual right-handed sense; RotationX carries +y towards +z. TurnedCopy uses the same signs and
// must stay in step.
Matrix3 RotationY(double degrees) {
    const double t = degrees * RadiansPerDegree, c = std::cos(t), s = std::sin(t);
    return {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
}

Matrix3 RotationZ(double degrees) {
    const double t = degrees * RadiansPerDegree, c = std::cos(t), s = std::sin(t);
    return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

void ResetLattice() {
    owned::VertexTable = VertexTableState{};
    owned::ViewVertexTable = {};
    ResetViewMatrix();
}

void BuildLattice() {
    owned::VertexTable.Count = LatticePoints;
    for (int i = 0; i < LatticePoints; ++i) {
        // For example i = 27 is a = 3, b = 2, c = 1 and gives (3, -1, 1).
        const Vertex v{2.0 * (i % 4) - 3, 3 - 2.0 * (i / 4 % 4), 3 - 2.0 * (i / 16)};
        owned::VertexTable.Vertices[i] = v;
        owned::VertexTable.Vertices[i + LatticePoints] = v;
    }
    owned::VertexTable.Count = VertexRoom;
}

void ResetViewMatrix() { owned::ViewMatrix = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

void RotateViewX(double degrees) { Compose(RotationX(degrees)); }
void RotateViewY(double degrees) { Compose(RotationY(degrees)); }
void RotateViewZ(double degrees) { Compose(RotationZ(degrees)); }

int RotateViewInSteps(double degrees, int face, int axis) {
    // The cast cuts towards zero: 12.4 degrees gives 2 steps and a turn of 10, -12.4 gives -2, and
    // anything under 5 either way gives 0.
    const int steps = static_cast<int>(degrees / 5.0);
    const double a = steps * 5.0;
    if (Settings.RotationMode == 0) {
        // Here the face is ignored, and axis 1 turns about Z while axis 2 turns about Y.
        switch (axis) {
        case 0: RotateViewX(-a); break;
        case 1: RotateViewZ(-a); break;
        case 2: RotateViewY(-a); break;
        default: break;
        }
        return steps;
    }
    if (face < 0 || face > 5 || axis < 0 || axis > 2) return steps;
    // Opposite faces turn the same primitive with opposite signs: always about the face's axis.
    const double sign = axis == 0 ? -1.0 : 1.0;
    // Faces 0 and 5 share Z, 1 and 4 share Y, 2 and 3 share X. With axis 0 and a = 10, face 2
    // calls RotateViewX(10) and face 3 RotateViewX(-10).
    switch (face) {
    case 0: RotateViewZ(sign * a); break;
    case 1: RotateViewY(sign * a); break;
    case 2: RotateViewX(-sign * a); break;
    case 3: RotateViewX(sign * a); break;
    case 4: RotateViewY(-sign * a); break;
    case 5: RotateViewZ(-sign * a); break;
    }
    return steps;
}

Vertex TurnedCopy(const Vertex& o, int axis, double angle) {
    if (axis < 0 || axis > 5) return o;
    // Axes 3 to 5 are 0 to 2 turned the other way: axis 4 at 30 degrees equals axis 1 at -30.
    const double t = (axis < 3 ? angle : -angle) * RadiansPerDegree;
    const double c = std::cos(t), s = std::sin(t);
    // Starting from a copy keeps the coordinate along the axis, and reading only from o keeps the
    // second formula from using an already turned value.
    Vertex v = o;
    switch (axis % 3) {
    case 0:
        v.y = o.y * c - o.z * s;
        v.z = o.y * s + o.z * c;
        break;
    case 1:
        v.x = o.x * c - o.z * s;
        v.z = o.x * s + o.z * c;
        break;
    default:
        v.x = o.x * c + o.y * s;
        v.y = -o.x * s + o.y * c;
        break;
    }
    return v;
}

Vertex InView(const Vertex& v) { return Apply(owned::ViewMatrix, v); }

void PrepareVertices() {
    // Starting afresh from the lattice keeps turn angles from adding up over frames. Without a
    // turn the copies in the upper half coincide with their originals.
    owned::ViewVertexTable = owned::VertexTable.Vertices;
    const int axis = Animation.TurnAxis;
    if (axis < 0 || axis > 5) return;
    for (int i = owned::VertexTable.Count / 2; i < owned::VertexTable.Count; ++i)
        owned::ViewVertexTable[i] =
            TurnedCopy(owned::VertexTable.Vertices[i], axis, Animation.TurnAngle);
}

void ApplyViewMatrix() {
    for (int i = 0; i < owned::VertexTable.Count; ++i)
        owned::ViewVertexTable[i] = InView(owned::ViewVertexTable[i]);
}

} // namespace tesseron
