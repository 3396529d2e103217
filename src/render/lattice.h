// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 4 x 4 x 4 vertex lattice with its turning copies, the view orientation, and the
// preparation of a frame's vertices.
//
// Lattice index i = a + 4b + 16c is the point (2a - 3, 3 - 2b, 3 - 2c); entry i + 64 is its
// turning copy, rotated by the animated turn. ViewMatrix is row-major and acts on column
// vectors. User-interface thread only: a solver never touches the lattice or the view.

#include <array>

namespace tesseron {

struct Vertex {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const Vertex&, const Vertex&) = default;
};

constexpr int VertexRoom = 128;
constexpr int LatticePoints = 64;

// Degrees to radians, with pi to exactly 13 decimals.
constexpr double RadiansPerDegree = 3.1415926535897 / 180;

struct VertexTableState {
    std::array<Vertex, VertexRoom> Vertices{};
    int Count = 0; // 128 once built
    friend bool operator==(const VertexTableState&, const VertexTableState&) = default;
};

using Matrix3 = std::array<std::array<double, 3>, 3>;

extern const VertexTableState& VertexTable;
// The vertices in view orientation, rebuilt by every refresh.
extern const std::array<Vertex, VertexRoom>& ViewVertexTable;
extern const Matrix3& ViewMatrix;

// Read anywhere; changed only by the functions here. The start value: no lattice, the identity
// view.
void ResetLattice();
void BuildLattice();
void ResetViewMatrix();

// Compose a rotation into ViewMatrix: with RotationMode 0, M := R M (about the scene's axes);
// otherwise M := M R-transposed (about the cube's own axes).
void RotateViewX(double degrees);
void RotateViewY(double degrees);
void RotateViewZ(double degrees);

// Turns by whole 5-degree steps about the axis of a face in view (RotationMode != 0) or a
// screen axis (RotationMode 0); returns the signed number of steps.
int RotateViewInSteps(double degrees, int face, int axis);

// Copies the lattice into ViewVertexTable and rotates the turning copies by TurnAngle.
void PrepareVertices();
void ApplyViewMatrix();

// A lattice point turned by a turn's axis (TurnAxis, 0..5) and angle, as PrepareVertices turns
// the turning copies; an axis outside 0..5 leaves it.
Vertex TurnedCopy(const Vertex& v, int axis, double angle);
// A point in the view's orientation, as ApplyViewMatrix computes it.
Vertex InView(const Vertex& v);

// The primitive rotations R_X, R_Y, R_Z of an angle in degrees.
Matrix3 RotationX(double degrees);
Matrix3 RotationY(double degrees);
Matrix3 RotationZ(double degrees);

} // namespace tesseron
