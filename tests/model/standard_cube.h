// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cube of cubers' moves built from their geometry alone, to check the program's moves and
// facelet strings against: axes X towards R, Y towards U, Z towards F; stickers at cubie
// positions -1..1 with their outward normal; a move turns the stickers of its layers by a
// quarter, clockwise as seen from the face it is named after.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tesseron::test {

class StandardCube {
  public:
    using V = std::array<int, 3>;

    StandardCube() {
        for (int s = 0; s < 6; ++s)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    stickers_.push_back({Place(s, i, j), Face(s).Normal, s});
    }

    // One token as the notation names it: a letter, an optional w, then "", "'", "2" or "2'".
    void Turn(std::string_view token) {
        const char letter = token[0];
        const bool wide = token.size() > 1 && token[1] == 'w';
        const std::string_view suffix = token.substr(wide ? 2 : 1);
        int quarters = suffix.starts_with('2') ? 2 : 1;
        const bool inverse = suffix.ends_with('\'');
        // axis, layers (bit 0 for -1, bit 1 for 0, bit 2 for +1), clockwise from the + side?
        int axis = 0, layers = 0;
        bool clockwise = true;
        switch (letter) {
        case 'R': axis = 0, layers = wide ? 6 : 4; break;
        case 'L': axis = 0, layers = wide ? 3 : 1, clockwise = false; break;
        case 'M': axis = 0, layers = 2, clockwise = false; break;
        case 'x': axis = 0, layers = 7; break;
        case 'U': axis = 1, layers = wide ? 6 : 4; break;
        case 'D': axis = 1, layers = wide ? 3 : 1, clockwise = false; break;
        case 'E': axis = 1, layers = 2, clockwise = false; break;
        case 'y': axis = 1, layers = 7; break;
        case 'F': axis = 2, layers = wide ? 6 : 4; break;
        case 'B': axis = 2, layers = wide ? 3 : 1, clockwise = false; break;
        case 'S': axis = 2, layers = 2; break;
        case 'z': axis = 2, layers = 7; break;
        }
        if (inverse) clockwise = !clockwise;
        for (int q = 0; q < quarters; ++q)
            for (Sticker& st : stickers_)
                if (layers & (1 << (st.Position[axis] + 1))) {
                    st.Position = Rotate(st.Position, axis, clockwise);
                    st.Normal = Rotate(st.Normal, axis, clockwise);
                }
    }

    // U1..B9, each the letter of the face whose centre shows the same colour.
    std::string Facelets() const {
        std::array<int, 6> centreOf{};
        for (int s = 0; s < 6; ++s) centreOf[At(Face(s).Normal, Face(s).Normal)] = s;
        std::string out;
        for (int s = 0; s < 6; ++s)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    out += "URFDLB"[centreOf[At(Place(s, i, j), Face(s).Normal)]];
        return out;
    }

  private:
    struct Sticker {
        V Position, Normal;
        int Colour;
    };
    struct FaceAxes {
        V Normal, Down, Right;
    };
    std::vector<Sticker> stickers_;

    // The usual net: U with B at its top, D with F at its top, the sides with U at their top.
    static FaceAxes Face(int s) {
        static const FaceAxes faces[6] = {
            {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
            {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
            {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}},
        };
        return faces[s];
    }
    static V Place(int s, int i, int j) {
        const FaceAxes f = Face(s);
        V p{};
        for (int a = 0; a < 3; ++a) p[a] = f.Normal[a] + (i - 1) * f.Down[a] + (j - 1) * f.Right[a];
        return p;
    }
    // A quarter turn about an axis, clockwise as seen from its + side or the other way.
    static V Rotate(const V& v, int axis, bool clockwise) {
        const int x = v[0], y = v[1], z = v[2];
        switch (axis) {
        case 0: return clockwise ? V{x, z, -y} : V{x, -z, y};
        case 1: return clockwise ? V{-z, y, x} : V{z, y, -x};
        default: return clockwise ? V{y, -x, z} : V{-y, x, z};
        }
    }
    int At(const V& position, const V& normal) const {
        for (const Sticker& st : stickers_)
            if (st.Position == position && st.Normal == normal) return st.Colour;
        return -1;
    }
};

} // namespace tesseron::test
