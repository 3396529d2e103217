// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/lattice.h"

#include <gtest/gtest.h>

#include "animation/turn.h"
#include "app/settings_file.h"
#include "base/settings.h"
#include "model/cube.h"
#include "model/moves.h"
#include "support/core_state.h"
#include "support/cube_fixtures.h"
#include "support/owned_state.h"

namespace tesseron {
namespace {

using Lattice = test::CoreTest;

// The default tolerance of 0 demands exact equality, which suits coordinates that no rotation has
// touched. Rotated points need a tolerance.
void ExpectVertex(const Vertex& v, double x, double y, double z, double tolerance = 0) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

void ExpectMatrix(const Matrix3& a, const Matrix3& b) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(a[i][j], b[i][j]) << i << "," << j;
}

// The first 64 entries are the lattice points and entry i + 64 is the copy of point i, so 85
// equals 21. Index 21 is 1 + 4 + 16, one step of 2 along each axis from point 0: (-3, 3, 3)
// becomes (-1, 1, 1).
TEST_F(Lattice, PointsAndTheirTurningCopies) {
    EXPECT_EQ(VertexTable.Count, 128);
    const struct {
        int Index;
        double x, y, z;
    } cases[] = {{0, -3, 3, 3}, {3, 3, 3, 3}, {21, -1, 1, 1}, {63, 3, -3, -3}, {85, -1, 1, 1}};
    for (const auto& c : cases) ExpectVertex(VertexTable.Vertices[c.Index], c.x, c.y, c.z);
    for (int i = 0; i < 64; ++i) {
        const auto p = test::LatticePoint(i);
        ExpectVertex(VertexTable.Vertices[i + 64], p[0], p[1], p[2]);
    }
}

// From the identity both modes give the primitive, with opposite signs, and the truncated
// radian constant leaves its residues.
TEST_F(Lattice, QuarterRotationFromTheIdentity) {
    const struct {
        int RotationMode;
        double z;
    } cases[] = {{0, 3}, {1, -3}};
    for (const auto& c : cases) {
        owned::Settings.RotationMode = c.RotationMode;
        ResetViewMatrix();
        RotateViewY(90);
        owned::ViewVertexTable[0] = {3, 0, 0};
        const int count = VertexTable.Count;
        // ApplyViewMatrix works in place on the first Count vertices, so a count of 1 transforms
        // just the point set above. The real count is put back for later use of the table.
        owned::VertexTable.Count = 1;
        ApplyViewMatrix();
        owned::VertexTable.Count = count;
        ExpectVertex(ViewVertexTable[0], 0, 0, c.z, 1e-12);
        EXPECT_NE(ViewVertexTable[0].x, 0.0); // nothing rounds the residue away
    }
}

// Two different axes are used because their rotations do not commute, so a product taken on the
// wrong side shows. A transposed rotation is its inverse, which is why mode 1 also turns the
// opposite way.
TEST_F(Lattice, CompositionSideDependsOnTheRotationMode) {
    const Matrix3 x30 = RotationX(30), y40 = RotationY(40);
    const auto multiply = [](const Matrix3& a, const Matrix3& b) {
        Matrix3 r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
        return r;
    };
    const auto transposed = [](Matrix3 m) {
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j) std::swap(m[i][j], m[j][i]);
        return m;
    };
    owned::Settings.RotationMode = 0;
    ResetViewMatrix();
    RotateViewX(30);
    RotateViewY(40);
    ExpectMatrix(ViewMatrix, multiply(y40, x30)); // M := R M
    owned::Settings.RotationMode = 1;
    ResetViewMatrix();
    RotateViewX(30);
    RotateViewY(40);
    ExpectMatrix(ViewMatrix, multiply(transposed(x30), transposed(y40))); // M := M R^T
}

// Degrees become whole steps of 5, truncated towards zero: 12.5 gives 2 steps and turns 10, -7
// gives -1 and turns -5, 4.9 gives none. In mode 1 the face picks the primitive, and face and axis
// together its sign; a face or axis out of range turns nothing, yet the steps are still returned.
// In mode 0 the axis alone picks it, so face -1 still turns, and the sign is reversed: -15 applies
// 15.
TEST_F(Lattice, RotateViewInStepsCases) {
    struct Case {
        int RotationMode;
        double Degrees;
        int Face, Axis;
        int Steps;
        char Primitive; // '-' none
        double Applied;
    } cases[] = {
        {1, 4.9, 2, 0, 0, 'X', 0.0},     {1, -7.0, 1, 2, -1, 'Y', -5.0},
        {1, 12.5, 2, 0, 2, 'X', 10.0},   {1, 10.0, -1, 2, 2, '-', 0},
        {1, 10.0, 6, 1, 2, '-', 0},      {1, 10.0, 0, 3, 2, '-', 0},
        {1, 10.0, 0, 1, 2, 'Z', 10.0},   {1, 10.0, 0, 0, 2, 'Z', -10.0},
        {1, 10.0, 3, 2, 2, 'X', 10.0},   {1, 10.0, 4, 1, 2, 'Y', -10.0},
        {1, 10.0, 5, 0, 2, 'Z', 10.0},   {0, 10.0, 4, 0, 2, 'X', -10.0},
        {0, 10.0, -1, 1, 2, 'Z', -10.0}, {0, -15.0, 2, 2, -3, 'Y', 15.0},
    };
    for (const Case& c : cases) {
        owned::Settings.RotationMode = c.RotationMode;
        ResetViewMatrix();
        RotateViewX(17); // start away from the identity, so the composition side shows
        const Matrix3 start = ViewMatrix;
        const int steps = RotateViewInSteps(c.Degrees, c.Face, c.Axis);
        EXPECT_EQ(steps, c.Steps) << c.Degrees << " face " << c.Face << " axis " << c.Axis;
        const Matrix3 result = ViewMatrix;
        // Back to the same start, so that the single primitive composes under the same mode and
        // from the same matrix as the call under test.
        owned::ViewMatrix = start;
        switch (c.Primitive) {
        case 'X': RotateViewX(c.Applied); break;
        case 'Y': RotateViewY(c.Applied); break;
        case 'Z': RotateViewZ(c.Applied); break;
        default: break;
        }
        ExpectMatrix(result, ViewMatrix);
    }
}

TEST_F(Lattice, PrepareVerticesTurnsOnlyTheCopies) {
    owned::Animation.TurnAxis = 4;
    owned::Animation.TurnAngle = 90;
    PrepareVertices();
    // Vertex 67 is the copy of point 3, (3, 3, 3), carried to about (3, 3, -3). The tolerance is
    // far below the residue of 1.4e-13, so an exact 3 would fail here.
    EXPECT_NEAR(ViewVertexTable[67].x, 3.00000000000014, 1e-15);
    EXPECT_EQ(ViewVertexTable[67].y, 3.0);
    EXPECT_NEAR(ViewVertexTable[67].z, -2.99999999999986, 1e-15);
    ExpectVertex(ViewVertexTable[3], 3, 3, 3);
    // With this axis the copies must equal the resting points exactly, although the angle is still
    // 90.
    owned::Animation.TurnAxis = 7;
    PrepareVertices();
    for (int i = 0; i < 128; ++i)
        ExpectVertex(ViewVertexTable[i], VertexTable.Vertices[i].x, VertexTable.Vertices[i].y,
                     VertexTable.Vertices[i].z);
}

// At 90 degrees the rotated turning block lies where ApplyMove puts its colours.
TEST_F(Lattice, QuarterTurnCarriesStickersOntoTheirTargets) {
    FaceletArray solved;
    BuildSolved(solved);
    for (int code = 0; code < 18; ++code) {
        test::StartCore();
        FaceletArray labelled = test::LabelledCube();
        owned::Facelets = labelled;
        StartTurn(code);
        owned::Animation.TurnAngle = 90;
        PrepareVertices();
        // Only the local cube is moved. The turning list was filled by StartTurn before this, so
        // its records keep the colours from before the move.
        ApplyMove(labelled, code);
        const PolygonList& t = Animation.TurningList;
        for (int i = 0; i < t.Count; ++i) {
            const Facelet& f = t.Records[i];
            if (f.Colour == InteriorColour) continue;
            double c[3] = {0, 0, 0};
            for (std::int8_t v : f.Corner) {
                c[0] += ViewVertexTable[v].x / 4;
                c[1] += ViewVertexTable[v].y / 4;
                c[2] += ViewVertexTable[v].z / 4;
            }
            // The facelet whose resting centre is there now carries this record's colour.
            int target = -1;
            for (int j = 0; j < 54; ++j) {
                // Centres come doubled, hence the halving. The tolerance absorbs the rotation's
                // residue but is tiny beside the lattice spacing of 2, so neighbouring facelets
                // cannot be confused.
                const auto d = test::DoubledCentre(solved.Records[j]);
                if (std::abs(d[0] / 2.0 - c[0]) < 1e-9 && std::abs(d[1] / 2.0 - c[1]) < 1e-9 &&
                    std::abs(d[2] / 2.0 - c[2]) < 1e-9)
                    target = j;
            }
            // Stops the test before -1 could be used as an index below.
            ASSERT_GE(target, 0) << "code " << code;
            EXPECT_EQ(labelled.Records[target].Colour, f.Colour) << "code " << code;
        }
    }
}

} // namespace
} // namespace tesseron
