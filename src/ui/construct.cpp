#include "ui/construct.h"

#include "model/cube.h"

namespace tesseron {

ConstructState Construct;

void ConstructTap(int, int) {
    // The pop-up menu and the place-cubies dialog are not built yet: a tap does nothing.
}

int IdentifyCubie(int slot) {
    if (slot < 0 || slot >= CubieCount) return -1;
    const auto& facelets = CubieFaceletTable[slot];
    const int c0 = Facelets.Records[facelets[0]].Colour;
    const int c1 = Facelets.Records[facelets[1]].Colour;
    if (slot >= CornerCount) {
        for (int e = CornerCount; e < CubieCount; ++e) {
            const int at = CubieColourOffset(e);
            for (int r = 0; r < 2; ++r)
                if (CubieColourTable[at + r] == c0 && CubieColourTable[at + 1 - r] == c1) return e;
        }
        return -1;
    }
    const int c2 = Facelets.Records[facelets[2]].Colour;
    // The three rotations of each corner, never a mirror image.
    for (int k = 0; k < CornerCount; ++k) {
        const int at = CubieColourOffset(k);
        for (int r = 0; r < 3; ++r)
            if (CubieColourTable[at + r] == c0 && CubieColourTable[at + (r + 1) % 3] == c2 &&
                CubieColourTable[at + (r + 2) % 3] == c1)
                return k;
    }
    return -1;
}

// Not built yet: construct mode is neither entered nor worked.
void EnterOrLeaveConstructMode() {}
void PlaceCubie() {}
void DeleteCubie() {}
void RotateCubie() {}

} // namespace tesseron
