// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/faces_in_view.h"

#include "model/cube.h"
#include "render/projection.h"

namespace tesseron {

namespace owned {
FacesInViewState FacesInView;
} // namespace owned
const FacesInViewState& FacesInView = owned::FacesInView;

void ResetFacesInView() { owned::FacesInView = FacesInViewState{}; }

void ShowFacesOfTheStartView() {
    owned::FacesInView = {.LeftFace = 2, .RightFace = 0, .TopFace = 1};
}

int VisibleFaceCentres(FaceCentre (&centres)[3]) {
    int collected = 0;
    for (int i = 0; i < Facelets.Count && collected < 3; ++i) {
        if (PositionOf(i) != 4) continue;
        const FaceletCorners q = CornersOnScreen(Facelets.Records[i]);
        if (!FacesViewer(q.p[0], q.p[1], q.p[2])) continue;
        centres[collected++] = {FaceOf(i), (q.p[0].x + q.p[1].x + q.p[2].x + q.p[3].x) >> 2,
                                (q.p[0].y + q.p[1].y + q.p[2].y + q.p[3].y) >> 2};
    }
    return collected;
}

void UpdateFacesInView() {
    FaceCentre centres[3];
    const int count = VisibleFaceCentres(centres);
    ClassifyVisibleFaces(centres, count);
}

void ClassifyVisibleFaces(const FaceCentre* e, int n) {
    FacesInViewState& p = owned::FacesInView;
    if (n == 1) {
        p.LeftFace = e[0].Face;
    } else if (n == 2) {
        int dx = e[0].x - e[1].x, dy = e[0].y - e[1].y;
        if (dx > -10 && dx < 10) dx = 0;
        if (dy > -10 && dy < 10) dy = 0;
        if (dx == 0) {
            // One above the other; e0 is the upper one only when it is strictly higher.
            const bool e0Upper = dy < 0;
            p.LeftFace = e0Upper ? e[1].Face : e[0].Face;
            p.TopFace = e0Upper ? e[0].Face : e[1].Face;
            p.RightFace = -1;
        } else if (dy == 0) {
            const bool e0Left = dx < 0;
            p.LeftFace = e0Left ? e[0].Face : e[1].Face;
            p.RightFace = e0Left ? e[1].Face : e[0].Face;
            p.TopFace = -1;
        }
        CompleteRightFace();
    } else if (n == 3) {
        int highest = 2;
        if (e[1].y < e[0].y && e[1].y < e[2].y)
            highest = 1;
        else if (e[0].y < e[1].y && e[0].y < e[2].y)
            highest = 0;
        const int first =
            (highest + 1) % 3 < (highest + 2) % 3 ? (highest + 1) % 3 : (highest + 2) % 3;
        const int second = 3 - highest - first;
        // The highest is on top, the other two left and right by their places: the three then
        // always run with the cube's own hand, so keys and drags keep their sense in every view.
        const int left = e[second].x < e[first].x ? second : first;
        p.LeftFace = e[left].Face;
        p.TopFace = e[highest].Face;
        p.RightFace = e[3 - highest - left].Face;
    }
}

void CompleteRightFace() {
    FacesInViewState& p = owned::FacesInView;
    if (p.RightFace != -1) return;
    // Per LeftFace: the faces seen on top, in order, and the RightFace each implies. Every
    // picture runs left, top, right with the cube's hand: the right face's normal is the left
    // one's crossed with the top one's (at rest: +x, +y, +z).
    static constexpr int Table[6][4][2] = {
        {{1, 3}, {2, 1}, {4, 2}, {3, 4}}, {{5, 3}, {2, 5}, {0, 2}, {3, 0}},
        {{0, 4}, {1, 0}, {5, 1}, {4, 5}}, {{1, 5}, {0, 1}, {4, 0}, {5, 4}},
        {{0, 3}, {2, 0}, {5, 2}, {3, 5}}, {{1, 2}, {3, 1}, {4, 3}, {2, 4}},
    };
    if (p.LeftFace < 0 || p.LeftFace > 5) return;
    for (const auto& entry : Table[p.LeftFace])
        if (entry[0] == p.TopFace) p.RightFace = entry[1];
}

} // namespace tesseron
