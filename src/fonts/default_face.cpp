// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts/default_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H
#include <harfbuzz/hb.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tesseron {

namespace {

// The generic theme's application font, at the offscreen platform's resolution.
constexpr double PointSize = 9.0, Dpi = 96.0;
constexpr const char* Family = "Sans Serif";

// 26.6 numbers as Qt's QFixed keeps them: made from a double by truncation, rounded half up
// to whole pixels.
int FromReal(double r) { return static_cast<int>(r * 64.0); }
int FloorFixed(int v) { return v & -64; }
int CeilFixed(int v) { return (v + 63) & -64; }
int RoundFixed(int v) { return (v + 32) >> 6; }

FT_ULong Tag(const char* t) {
    return (FT_ULong(static_cast<unsigned char>(t[0])) << 24) |
           (FT_ULong(static_cast<unsigned char>(t[1])) << 16) |
           (FT_ULong(static_cast<unsigned char>(t[2])) << 8) |
           FT_ULong(static_cast<unsigned char>(t[3]));
}

std::vector<unsigned char> SfntTable(FT_Face face, const char* tag) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, Tag(tag), 0, nullptr, &length) != 0) return {};
    std::vector<unsigned char> table(length);
    if (FT_Load_Sfnt_Table(face, Tag(tag), 0, table.data(), &length) != 0) return {};
    return table;
}
int S16(const unsigned char* p) { return static_cast<std::int16_t>((p[0] << 8) | p[1]); }
int U16(const unsigned char* p) { return (p[0] << 8) | p[1]; }

// The code points of a UTF-8 text; false when it is not well-formed.
bool CodePoints(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t u = 0;
        std::size_t n = 0;
        if (c < 0x80)
            u = c, n = 1;
        else if ((c & 0xe0) == 0xc0)
            u = c & 0x1fu, n = 2;
        else if ((c & 0xf0) == 0xe0)
            u = c & 0x0fu, n = 3;
        else if ((c & 0xf8) == 0xf0)
            u = c & 0x07u, n = 4;
        else
            return false;
        if (i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xc0) != 0x80) return false;
            u = (u << 6) | (b & 0x3fu);
        }
        // An overlong form Qt reads as a replacement character.
        if ((n == 2 && u < 0x80) || (n == 3 && u < 0x800) || (n == 4 && u < 0x10000)) return false;
        out.push_back(u);
        i += n;
    }
    return true;
}

// The characters drawn exactly: printable ASCII, the Latin-1 and Latin Extended-A letters and
// signs but the soft hyphen, the dashes, quotes and ellipsis of general punctuation. All are
// left to right in one run with Latin text; none is a combining mark or a tab.
bool Supported(char32_t u) {
    return (u >= 0x20 && u <= 0x7e) || (u >= 0xa0 && u <= 0x17f && u != 0xad) ||
           (u >= 0x2010 && u <= 0x2027);
}

// A8 coverage onto an opaque pixel, as Qt's raster engine blends an alpha map without gamma.
std::uint32_t Interpolate255(std::uint32_t x, std::uint32_t a, std::uint32_t y, std::uint32_t b) {
    std::uint32_t t = (x & 0xff00ffu) * a + (y & 0xff00ffu) * b;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a + ((y >> 8) & 0xff00ffu) * b;
    x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
    x &= 0xff00ff00u;
    return x | t;
}

std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A rendered glyph: its coverage and its box from the pen position.
struct GlyphImage {
    int Width = 0, Rows = 0, Left = 0, Top = 0;
    std::vector<unsigned char> Coverage;
};

// A glyph's box in whole pixels from the pen position (y up), as Qt's engine keeps it.
struct GlyphBox {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

struct ImageKey {
    unsigned Glyph;
    int SubPixel;
    std::uint64_t Ratio; // the bits of the double
    bool operator==(const ImageKey&) const = default;
};
struct ImageKeyHash {
    std::size_t operator()(const ImageKey& k) const {
        std::uint64_t h = 1469598103934665603ull;
        h = Fnv(h, &k.Glyph, sizeof k.Glyph);
        h = Fnv(h, &k.SubPixel, sizeof k.SubPixel);
        h = Fnv(h, &k.Ratio, sizeof k.Ratio);
        return static_cast<std::size_t>(h);
    }
};

// A shaped line: glyphs with their 26.6 advances and offsets (y down, the shaper's scale
// being negative in y).
struct Shaped {
    std::vector<unsigned> Glyphs;
    std::vector<int> Advances, XOffsets, YOffsets;
    int Width = 0; // 26.6
};

class FtFace final : public FreeTypeFace {
  public:
    explicit FtFace(const FaceChoice& choice) : choice_(choice) {}
    FtFace(const FtFace&) = delete;
    FtFace& operator=(const FtFace&) = delete;
    ~FtFace() override {
        if (hb_) hb_font_destroy(hb_);
        if (funcs_) hb_font_funcs_destroy(funcs_);
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }

    // Opens the face; the reason when this face cannot draw it as Qt does.
    std::string Open();

    std::uint64_t Identity() const override { return identity_; }
    int Ascent() const override { return RoundFixed(ascent_); }
    int LineHeight() const override { return RoundFixed(ascent_) + RoundFixed(descent_); }
    int Advance(const std::string& text) override { return RoundFixed(Shape(text).Width); }
    PixelBox Ink(const std::string& text) override;
    bool Draws(const std::string& text) override;
    void Draw(const std::string& text, int x, int baseline, double ratio, double dx, double dy,
              PixelRows rows, const PixelBox* clip, int clipCount) override;
    bool DrawsAt(double ratio) const override {
        // Qt's raster engine draws glyphs from its cache up to 64 pixels square; larger ones
        // it fills as paths.
        const double size = choice_.PixelSize * ratio;
        return ratio > 0 && size * size <= 64.0 * 64.0;
    }
    std::uint64_t Refusals() const override { return refusals_; }

  private:
    static hb_position_t HAdvance(hb_font_t*, void* data, hb_codepoint_t glyph, void*);
    static hb_bool_t NominalGlyph(hb_font_t*, void* data, hb_codepoint_t u, hb_codepoint_t* glyph,
                                  void*);
    int Scaled(int units) const;
    void LineMetrics();
    const Shaped& Shape(const std::string& text);
    const GlyphImage& Image(unsigned glyph, int subPixel, double ratio);
    const GlyphBox& Box(unsigned glyph);
    FT_Int32 LoadFlags(bool scaled) const;

    FaceChoice choice_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    hb_font_funcs_t* funcs_ = nullptr;
    hb_font_t* hb_ = nullptr;
    int ascent_ = 0, descent_ = 0; // 26.6
    std::uint64_t identity_ = 0, refusals_ = 0;
    std::unordered_map<ImageKey, GlyphImage, ImageKeyHash> images_;
    std::unordered_map<unsigned, GlyphBox> boxes_;
    // The status line asks for the same few texts again and again.
    std::unordered_map<std::string, Shaped> shaped_;
    std::vector<char32_t> codePoints_;
};

std::string FtFace::Open() {
    if (choice_.HintStyle != FC_HINT_SLIGHT && choice_.HintStyle != FC_HINT_NONE)
        // Medium and full hinting (and none given, which means full) round the advances and the
        // line's metrics to whole pixels and drop the subpixel positions.
        return "the font's hint style is neither slight nor none";
    if (!choice_.Antialias) return "the font is not antialiased";
    if (FT_Init_FreeType(&library_) != 0) return "FreeType does not start";
    if (FT_New_Face(library_, choice_.File.c_str(), choice_.Index, &face_) != 0)
        return "FreeType cannot open " + choice_.File;
    if (!FT_IS_SCALABLE(face_) || !FT_IS_SFNT(face_)) return "the font is not a scalable sfnt";
    // CFF outlines get stem darkening and gamma-corrected blending in Qt.
    const char* format = FT_Get_Font_Format(face_);
    if (!format || std::strcmp(format, "TrueType") != 0) return "the font is not TrueType";
    if (face_->num_fixed_sizes > 0) return "the font has bitmap strikes";
    for (const char* table : {"EBLC", "CBLC", "bdat"}) {
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(face_, Tag(table), 0, nullptr, &length) == 0)
            return "the font has embedded bitmaps";
    }
    if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) return "the font has no Unicode map";
    const auto size = static_cast<FT_F26Dot6>(std::lround(choice_.PixelSize * 64));
    if (FT_Set_Char_Size(face_, size, size, 0, 0) != 0) return "the font has no size 12";

    hb_blob_t* blob = hb_blob_create_from_file(choice_.File.c_str());
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(choice_.Index));
    hb_blob_destroy(blob);
    hb_face_set_upem(face, face_->units_per_EM);
    hb_ = hb_font_create(face);
    hb_face_destroy(face);
    funcs_ = hb_font_funcs_create();
    hb_font_funcs_set_nominal_glyph_func(funcs_, NominalGlyph, nullptr, nullptr);
    hb_font_funcs_set_glyph_h_advance_func(funcs_, HAdvance, nullptr, nullptr);
    hb_font_funcs_make_immutable(funcs_);
    hb_font_set_funcs(hb_, funcs_, this, nullptr);
    // Qt's shaper: the scale in 26.6 with y pointing down, whole pixels per em.
    hb_font_set_scale(hb_, FromReal(choice_.PixelSize), -FromReal(choice_.PixelSize));
    const auto ppem = static_cast<unsigned>(choice_.PixelSize);
    hb_font_set_ppem(hb_, ppem, ppem);
    hb_font_set_ptem(hb_, static_cast<float>(choice_.PixelSize * 72.0 / Dpi));
    LineMetrics();

    std::uint64_t h = 1469598103934665603ull;
    h = Fnv(h, choice_.File.data(), choice_.File.size());
    h = Fnv(h, &choice_.Index, sizeof choice_.Index);
    h = Fnv(h, &choice_.PixelSize, sizeof choice_.PixelSize);
    h = Fnv(h, &choice_.HintStyle, sizeof choice_.HintStyle);
    const int flags = (choice_.Antialias ? 1 : 0) | (choice_.Autohint ? 2 : 0);
    h = Fnv(h, &flags, sizeof flags);
    identity_ = h | 1; // never 0
    return {};
}

// A design-unit length in 26.6 pixels as Qt's engine makes it: the product truncated to 26.6,
// then divided by the em square as 26.6 numbers (rounded half up).
int FtFace::Scaled(int units) const {
    const long long num = FromReal(units * choice_.PixelSize);
    const long long em = static_cast<long long>(face_->units_per_EM) * 64;
    return static_cast<int>((num * 64 + em / 2) / em);
}

// The line's ascent and descent: hhea's, overridden by OS/2's typographic values when it asks
// for them, else by its Windows values.
void FtFace::LineMetrics() {
    std::vector<unsigned char> t = SfntTable(face_, "hhea");
    if (t.size() >= 10) {
        const int a = S16(&t[4]), d = S16(&t[6]);
        if (a || d) ascent_ = Scaled(a), descent_ = -Scaled(d);
    }
    t = SfntTable(face_, "OS/2");
    if (t.size() >= 78) {
        const int selection = U16(&t[62]);
        const int typoA = S16(&t[68]), typoD = S16(&t[70]);
        const int winA = U16(&t[74]), winD = U16(&t[76]);
        if (selection & 0x80) {
            if (typoA || typoD) ascent_ = Scaled(typoA), descent_ = -Scaled(typoD);
        } else if (winA || winD) {
            ascent_ = Scaled(winA), descent_ = Scaled(winD);
        }
    }
}

// The design advance, unhinted (slight hinting keeps the design metrics), 16.16 made 26.6.
hb_position_t FtFace::HAdvance(hb_font_t*, void* data, hb_codepoint_t glyph, void*) {
    auto* self = static_cast<FtFace*>(data);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(self->face_, glyph, FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH,
                       &advance) != 0)
        return 0;
    return static_cast<hb_position_t>(advance >> 10);
}

hb_bool_t FtFace::NominalGlyph(hb_font_t*, void* data, hb_codepoint_t u, hb_codepoint_t* glyph,
                               void*) {
    auto* self = static_cast<FtFace*>(data);
    FT_UInt i = FT_Get_Char_Index(self->face_, u);
    // Qt draws a no-break space and a tab as a space.
    if (!i && (u == 0xa0 || u == 0x9)) i = FT_Get_Char_Index(self->face_, 0x20);
    *glyph = i;
    return i != 0;
}

const Shaped& FtFace::Shape(const std::string& text) {
    auto found = shaped_.find(text);
    if (found != shaped_.end()) return found->second;
    if (shaped_.size() >= 256) shaped_.clear();
    Shaped s;
    hb_buffer_t* buffer = hb_buffer_create();
    const int n = static_cast<int>(text.size());
    hb_buffer_add_utf8(buffer, text.data(), n, 0, n);
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_flags(buffer,
                        static_cast<hb_buffer_flags_t>(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT));
    hb_shape(hb_, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned i = 0; i < count; ++i) {
        s.Glyphs.push_back(info[i].codepoint);
        s.Advances.push_back(pos[i].x_advance);
        s.XOffsets.push_back(pos[i].x_offset);
        s.YOffsets.push_back(pos[i].y_offset);
        s.Width += pos[i].x_advance;
    }
    hb_buffer_destroy(buffer);
    return shaped_.emplace(text, std::move(s)).first->second;
}

// Light hinting for slight, unscaled glyphs; a scaled painter draws them unhinted, and so does
// the hint style none. Never the embedded bitmaps.
FT_Int32 FtFace::LoadFlags(bool scaled) const {
    FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_LOAD_NO_BITMAP;
    flags |=
        choice_.HintStyle == FC_HINT_SLIGHT && !scaled ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING;
    if (choice_.Autohint) flags |= FT_LOAD_FORCE_AUTOHINT;
    return flags;
}

// Each glyph rendered once for each quarter-pixel variant and ratio, as Qt's glyph cache
// keeps them.
const GlyphImage& FtFace::Image(unsigned glyph, int subPixel, double ratio) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &ratio, sizeof bits);
    const ImageKey key{glyph, subPixel, bits};
    auto found = images_.find(key);
    if (found != images_.end()) return found->second;
    GlyphImage& g = images_[key];
    const bool scaled = ratio != 1.0;
    FT_Matrix m{0x10000, 0, 0, 0x10000};
    if (scaled) {
        const auto r = static_cast<FT_Fixed>(ratio * 65536);
        m = {r, 0, 0, r};
    }
    FT_Vector v{subPixel, 0};
    FT_Set_Transform(face_, &m, &v);
    const bool light = choice_.HintStyle == FC_HINT_SLIGHT && !scaled;
    if (FT_Load_Glyph(face_, glyph, LoadFlags(scaled)) == 0 &&
        FT_Render_Glyph(face_->glyph, light ? FT_RENDER_MODE_LIGHT : FT_RENDER_MODE_NORMAL) == 0 &&
        face_->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const FT_Bitmap& bm = face_->glyph->bitmap;
        g.Width = static_cast<int>(bm.width);
        g.Rows = static_cast<int>(bm.rows);
        g.Left = face_->glyph->bitmap_left;
        g.Top = face_->glyph->bitmap_top;
        g.Coverage.resize(static_cast<std::size_t>(g.Width) * g.Rows);
        for (int r = 0; r < g.Rows; ++r)
            std::memcpy(g.Coverage.data() + static_cast<std::size_t>(r) * g.Width,
                        bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch,
                        static_cast<std::size_t>(g.Width));
    }
    FT_Set_Transform(face_, nullptr, nullptr);
    return g;
}

// The glyph's box as Qt's engine measures it: the loaded outline's metrics, out to whole pixels.
const GlyphBox& FtFace::Box(unsigned glyph) {
    auto found = boxes_.find(glyph);
    if (found != boxes_.end()) return found->second;
    GlyphBox& b = boxes_[glyph];
    FT_Set_Transform(face_, nullptr, nullptr);
    if (FT_Load_Glyph(face_, glyph, LoadFlags(false)) == 0) {
        const FT_Glyph_Metrics& m = face_->glyph->metrics;
        const int left = FloorFixed(static_cast<int>(m.horiBearingX));
        const int right = CeilFixed(static_cast<int>(m.horiBearingX + m.width));
        const int top = CeilFixed(static_cast<int>(m.horiBearingY));
        const int bottom = FloorFixed(static_cast<int>(m.horiBearingY - m.height));
        b = {left >> 6, top >> 6, (right - left) >> 6, (top - bottom) >> 6};
    }
    return b;
}

PixelBox FtFace::Ink(const std::string& text) {
    if (text.empty()) return {};
    const Shaped& s = Shape(text);
    // 26.6, y down from the base line; the line's own ascent and descent at least.
    int x0 = 100000 * 64, y0 = -ascent_, xmax = 0, ymax = 0, pen = 0;
    for (std::size_t i = 0; i < s.Glyphs.size(); ++i) {
        const GlyphBox& b = Box(s.Glyphs[i]);
        const int x = pen + s.XOffsets[i] + b.X * 64;
        const int y = s.YOffsets[i] - b.Y * 64;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        // The right edge from the box's left made whole first, as Qt's engine measures it.
        xmax = std::max(xmax, CeilFixed(x) + b.Width * 64);
        ymax = std::max(ymax, y + b.Height * 64);
        pen += s.Advances[i];
    }
    const int width = xmax - x0, height = std::max(ascent_ + descent_, ymax - y0);
    const int left = RoundFixed(x0), top = RoundFixed(y0);
    return {left, top, left + RoundFixed(width), top + RoundFixed(height)};
}

bool FtFace::Draws(const std::string& text) {
    if (!CodePoints(text, codePoints_)) return false;
    for (char32_t u : codePoints_) {
        if (!Supported(u)) return false;
        // Qt would take a character the face lacks from another font.
        if (FT_Get_Char_Index(face_, u) == 0 && u != 0xa0) return false;
    }
    return true;
}

void FtFace::Draw(const std::string& text, int x, int baseline, double ratio, double dx, double dy,
                  PixelRows rows, const PixelBox* clip, int clipCount) {
    if (!DrawsAt(ratio) || !Draws(text)) {
        ++refusals_;
        return;
    }
    const PixelBox whole{0, 0, rows.Width, rows.Height};
    if (!clip) clip = &whole, clipCount = 1;
    const Shaped& s = Shape(text);
    const bool scaled = ratio != 1.0;
    constexpr std::uint32_t Pen = 0xff000000u;
    // At ratio 1 the pen starts at the translated point made 26.6; scaled, each glyph's place
    // goes through the transform in doubles, in the transform's order, and is truncated.
    int penX = scaled ? 0 : FromReal(dx + x);
    const int penY = scaled ? 0 : FromReal(dy + baseline);
    const double tx = dx + x * ratio, ty = dy + baseline * ratio;
    for (std::size_t i = 0; i < s.Glyphs.size(); ++i) {
        int gx = penX + s.XOffsets[i], gy = penY + s.YOffsets[i];
        if (scaled) {
            gx = FromReal(ratio * (gx / 64.0) + tx);
            gy = FromReal(ratio * (gy / 64.0) + ty);
        }
        penX += s.Advances[i];
        // A quarter-pixel variant, with Qt's extra 1/64: 63/64 of a pixel renders the glyph a
        // whole pixel on from floor(x).
        const int sub = gx == 0 ? 0 : FloorFixed((gx - FloorFixed(gx) + 1) * 4) / 4;
        const GlyphImage& g = Image(s.Glyphs[i], sub, ratio);
        if (g.Width == 0 || g.Rows == 0) continue;
        const int left = (gx >> 6) + g.Left, top = RoundFixed(gy) - g.Top;
        for (int c = 0; c < clipCount; ++c) {
            const int cx0 = std::max({left, clip[c].Left, 0});
            const int cx1 = std::min({left + g.Width, clip[c].Right, rows.Width});
            const int cy0 = std::max({top, clip[c].Top, 0});
            const int cy1 = std::min({top + g.Rows, clip[c].Bottom, rows.Height});
            for (int y = cy0; y < cy1; ++y) {
                const unsigned char* from =
                    g.Coverage.data() + static_cast<std::size_t>(y - top) * g.Width;
                auto* into = reinterpret_cast<std::uint32_t*>(rows.Bits + y * rows.Stride);
                for (int px = cx0; px < cx1; ++px) {
                    const unsigned coverage = from[px - left];
                    if (coverage == 0) continue;
                    into[px] = coverage == 255
                                   ? Pen
                                   : Interpolate255(Pen, coverage, into[px], 255 - coverage);
                }
            }
        }
    }
}

// The first of fontconfig's substitutes for the family that is installed, as Qt's font
// database skips the families it does not hold.
std::string InstalledFamily(FcConfig* config) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family));
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    std::string family;
    FcChar8* name = nullptr;
    for (int i = 0; family.empty() && FcPatternGetString(p, FC_FAMILY, i, &name) == FcResultMatch;
         ++i) {
        FcPattern* q = FcPatternCreate();
        FcPatternAddString(q, FC_FAMILY, name);
        FcObjectSet* os = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* set = FcFontList(config, q, os);
        if (set && set->nfont > 0) family = reinterpret_cast<const char*>(name);
        if (set) FcFontSetDestroy(set);
        FcObjectSetDestroy(os);
        FcPatternDestroy(q);
    }
    FcPatternDestroy(p);
    return family;
}

} // namespace

std::string QtEnvironmentDiffers(const char* const* environment) {
    for (const char* const* e = environment; e && *e; ++e) {
        const std::string_view entry(*e);
        if (!entry.starts_with("QT_")) continue;
        const std::string_view name = entry.substr(0, entry.find('='));
        if (entry == "QT_QPA_PLATFORM=offscreen" || name == "QT_QPA_OFFSCREEN_NO_GLX") continue;
        // The input method and the accessibility bridge, which desktop sessions set, change
        // nothing that a painter draws into an image.
        if (name == "QT_IM_MODULE" || name == "QT_ACCESSIBILITY") continue;
        // The platform, its scaling, its resolution, its theme and its glyph cache all change
        // how Qt lays out or draws the text.
        return "the environment sets " + std::string(name);
    }
    return {};
}

bool ResolveDefaultFace(FaceChoice& choice, std::string& whyNot) {
    if (!FcInit()) {
        whyNot = "fontconfig does not start";
        return false;
    }
    FcConfig* config = FcConfigGetCurrent();
    choice = {};
    choice.PixelSize = PointSize * Dpi / 72.0;
    const std::string family = InstalledFamily(config);
    if (family.empty()) {
        whyNot = "no family of \"Sans Serif\" is installed";
        return false;
    }
    // The regular upright face of that family, as the font database picks it.
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddDouble(p, FC_PIXEL_SIZE, choice.PixelSize);
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    FcPattern* m = FcFontMatch(config, p, &result);
    FcPatternDestroy(p);
    if (!m) {
        whyNot = "fontconfig matches no face of " + family;
        return false;
    }
    FcChar8* file = nullptr;
    FcChar8* matched = nullptr;
    const bool same = FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch &&
                      FcPatternGetString(m, FC_FAMILY, 0, &matched) == FcResultMatch &&
                      family == reinterpret_cast<const char*>(matched);
    if (same) choice.File = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(m, FC_INDEX, 0, &choice.Index);
    FcPatternDestroy(m);
    if (!same) {
        whyNot = "fontconfig matches a face of another family than " + family;
        return false;
    }
    // The rendering settings: the face matched again with its file and size, as Qt's engine
    // is set up.
    p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(p, FC_FILE, reinterpret_cast<const FcChar8*>(choice.File.c_str()));
    FcPatternAddInteger(p, FC_INDEX, choice.Index);
    FcPatternAddDouble(p, FC_PIXEL_SIZE, choice.PixelSize);
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    m = FcFontMatch(config, p, &result);
    FcPatternDestroy(p);
    if (!m) {
        whyNot = "fontconfig gives no rendering settings for " + choice.File;
        return false;
    }
    FcPatternGetInteger(m, FC_HINT_STYLE, 0, &choice.HintStyle);
    FcBool b = FcFalse;
    if (FcPatternGetBool(m, FC_AUTOHINT, 0, &b) == FcResultMatch) choice.Autohint = b;
    if (FcPatternGetBool(m, FC_ANTIALIAS, 0, &b) == FcResultMatch) choice.Antialias = b;
    FcPatternDestroy(m);
    return true;
}

std::unique_ptr<FreeTypeFace> OpenFace(const FaceChoice& choice, std::string& whyNot) {
    auto face = std::make_unique<FtFace>(choice);
    whyNot = face->Open();
    if (!whyNot.empty()) return nullptr;
    return face;
}

std::unique_ptr<FreeTypeFace> OpenDefaultFace(std::string& whyNot) {
    whyNot = QtEnvironmentDiffers(::environ);
    if (!whyNot.empty()) return nullptr;
    FaceChoice choice;
    if (!ResolveDefaultFace(choice, whyNot)) return nullptr;
    return OpenFace(choice, whyNot);
}

} // namespace tesseron
