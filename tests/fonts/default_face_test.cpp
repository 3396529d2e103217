// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt-free face against Qt itself: for the status line's texts, at the ratios and fractions
// of a pixel the canvas draws at, its metrics and its pixels must be Qt's, byte for byte, on
// white and on coloured pixels; and it must refuse what it cannot draw so.

#include "fonts/default_face.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tesseron {
namespace {

// The texts the status line shows: the turn counter, the solution's count, construct mode's
// texts whole and as the line breaker splits them, the tables' note; then random ASCII.
std::vector<std::string> StatusTexts() {
    std::vector<std::string> texts;
    // Starting b at a keeps the first number from passing the second: 0/0 to 12/12 gives 91 texts.
    for (int a = 0; a <= 12; ++a)
        for (int b = a; b <= 12; ++b)
            texts.push_back("Turns=" + std::to_string(a) + "/" + std::to_string(b));
    // The constant seed brings a failing text back on the next run.
    std::mt19937 rng(7);
    // Draws the number of digits first, then a value below that power of ten: 3 digits give 0 to
    // 999. One draw from 0 to 99999 would yield five digits about nine times in ten and hardly
    // test short numbers.
    auto number = [&] {
        const int digits = std::uniform_int_distribution<int>(1, 5)(rng);
        return std::to_string(
            std::uniform_int_distribution<int>(0, static_cast<int>(std::pow(10, digits)) - 1)(rng));
    };
    for (int i = 0; i < 40; ++i) texts.push_back("Turns=" + number() + "/" + number());
    for (int i = 0; i < 10; ++i) texts.push_back("Turns=" + number());
    const std::string mode = "Construct Mode";
    for (const std::string& t :
         {mode, mode + ": place the removed cubies first", mode + ": reachable",
          mode + ": not reachable (twist, flip, swap)", mode + ":",
          std::string("place the removed cubies first"), std::string("not reachable (flip)"),
          std::string("(twist, swap)"), std::string("Preparing tables\u2026"),
          std::string("tables\u2026"), std::string("1")})
        texts.push_back(t);
    return texts;
}

// Strings of 1 to 48 printable characters, codes 32 to 126, so spaces may also lead, trail or
// repeat. The generator is seeded anew on each call, so the metrics test and the pixel test, both
// asking for 200, check the same strings.
std::vector<std::string> RandomAscii(int count) {
    std::mt19937 rng(11);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string s(std::uniform_int_distribution<std::size_t>(1, 48)(rng), ' ');
        for (char& c : s) c = static_cast<char>(std::uniform_int_distribution<int>(32, 126)(rng));
        texts.push_back(s);
    }
    return texts;
}

// Device pixel = ratio * logical + (dx, dy), as the canvas's transform.
struct Placement {
    // With ratio 1.25 and Dx 0.3, logical x 4 lands at device x 1.25 * 4 + 0.3 = 5.3.
    double Ratio, Dx, Dy;
};
// Some tests pick entries by index, such as 5 for ratio 1.25 with a fractional offset, so
// inserting or reordering entries changes what they cover.
const Placement Placements[] = {{1, 0, 0},          {1, 0.25, 0.5},  {1, 0.3, 0.7},
                                {1, -2.75, 0.25},   {1.25, 0, 0},    {1.25, 0.3, 0.7},
                                {1.25, -5.5, 0.75}, {2, 0, 0},       {2, 0.5, 0.5},
                                {2, 0.3, 0.7},      {1.5, 0.2, 0.4}, {1.75, -1.3, 0}};

// In logical pixels, so it grows with the ratio. The offset can use it up: at ratio 1.25 with Dx
// -5.5 the text starts at 4 * 1.25 - 5.5 = -0.5, which also tests drawing over the image's left
// edge.
constexpr int Margin = 4;

QString ToQt(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The result points into the image's own buffer, so the image must outlive it. QImage::bits()
// detaches shared data first, so what is drawn through the rows can't show up in another QImage.
PixelRows RowsOf(QImage& image) {
    return {image.bits(), static_cast<std::ptrdiff_t>(image.bytesPerLine()), image.width(),
            image.height()};
}

// The first pixel where two images differ, as text; empty when they are the same.
std::string Difference(const QImage& qt, const QImage& face) {
    // Only the first image's size is read, so both must have the same size and 32 bits per pixel.
    for (int y = 0; y < qt.height(); ++y) {
        const auto* a = reinterpret_cast<const quint32*>(qt.constScanLine(y));
        const auto* b = reinterpret_cast<const quint32*>(face.constScanLine(y));
        // The mask leaves out the top byte, which carries no colour in Format_RGB32; the two
        // painters may differ there.
        for (int x = 0; x < qt.width(); ++x)
            if ((a[x] & 0xffffff) != (b[x] & 0xffffff))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): Qt " +
                       QString::number(a[x] & 0xffffff, 16).toStdString() + ", face " +
                       QString::number(b[x] & 0xffffff, 16).toStdString();
    }
    return {};
}

// Opens the face anew for each test and holds the comparison the pixel tests share. Skipping in
// SetUp also skips the test's body, so the tests can use face_ without checking it for null.
class DefaultFace : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string whyNot;
        face_ = OpenDefaultFace(whyNot);
        if (!face_) GTEST_SKIP() << "the face refuses on this machine: " << whyNot;
    }

    // Draws the text with Qt as the canvas does and with the face, onto copies of `below`, at
    // (Margin, Margin + ascent); the difference, or empty.
    std::string Compare(const std::string& text, const Placement& p, const QImage& below,
                        const std::vector<PixelBox>& clip = {}) {
        const QFont font = QGuiApplication::font();
        const QFontMetrics metrics(font);
        QImage qt = below.copy();
        {
            // The painter lives in a block of its own so that its destructor ends the painting
            // before the image is read.
            QPainter painter(&qt);
            if (!clip.empty()) {
                QRegion region;
                // PixelBox's right and bottom edges are exclusive, while QRect takes a size: {7,
                // 3, 29, 11} becomes 22 by 8 pixels at (7, 3).
                for (const PixelBox& b : clip)
                    region += QRect(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
                // Must come before setTransform: QPainter reads a clip region in the coordinates
                // of the current transform, and these boxes are in device pixels.
                painter.setClipRegion(region);
            }
            painter.setTransform(QTransform(p.Ratio, 0, 0, p.Ratio, p.Dx, p.Dy));
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(Margin, Margin + metrics.ascent(), ToQt(text));
        }
        QImage drawn = below.copy();
        // Each side places the base line by its own ascent, so a wrong Ascent() shows up here as
        // shifted pixels too. No boxes are passed as a null pointer, meaning the whole image,
        // unlike a list that holds one empty box.
        face_->Draw(text, Margin, Margin + face_->Ascent(), p.Ratio, p.Dx, p.Dy, RowsOf(drawn),
                    clip.empty() ? nullptr : clip.data(), static_cast<int>(clip.size()));
        return Difference(qt, drawn);
    }

    // White, large enough for the text and the ink that reaches out of its box.
    QImage White(const std::string& text, double ratio) {
        const QFontMetrics metrics(QGuiApplication::font());
        // An advance of 100 at ratio 1.25 gives (100 + 8) * 1.25 = 135, plus 2 = 137 pixels. The
        // two extra pixels make room for the positive offsets, which stay below one pixel.
        const int w = static_cast<int>(
                          std::ceil((metrics.horizontalAdvance(ToQt(text)) + 2 * Margin) * ratio)) +
                      2;
        const int h = static_cast<int>(std::ceil((metrics.height() + 2 * Margin) * ratio)) + 2;
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }

    std::unique_ptr<FreeTypeFace> face_;
};

TEST_F(DefaultFace, LineMetricsAreQtsForTheApplicationFont) {
    const QFontMetrics metrics(QGuiApplication::font());
    EXPECT_EQ(face_->Ascent(), metrics.ascent());
    EXPECT_EQ(face_->LineHeight(), metrics.height());
}

TEST_F(DefaultFace, AdvanceAndInkAreQtsForEveryText) {
    const QFontMetrics metrics(QGuiApplication::font());
    std::vector<std::string> texts = StatusTexts();
    for (const std::string& t : RandomAscii(200)) texts.push_back(t);
    texts.push_back("");
    texts.push_back(" ");
    texts.push_back("\u00a0caf\u00e9 \u2014 \u201cquoted\u201d \u0100 \u017e");
    for (const std::string& text : texts) {
        const QString s = ToQt(text);
        EXPECT_EQ(face_->Advance(text), metrics.horizontalAdvance(s)) << "text: " << text;
        // QRect's right() and bottom() name the last pixel inside, PixelBox's edges the first one
        // outside, hence the + 1 below: left 1 and width 5 give right() 5 and box.Right 6.
        const QRect ink = metrics.boundingRect(s);
        const PixelBox box = face_->Ink(text);
        EXPECT_EQ(box.Left, ink.left()) << "text: " << text;
        EXPECT_EQ(box.Top, ink.top()) << "text: " << text;
        EXPECT_EQ(box.Right, ink.right() + 1) << "text: " << text;
        EXPECT_EQ(box.Bottom, ink.bottom() + 1) << "text: " << text;
    }
}

TEST_F(DefaultFace, StatusTextsArePixelForPixelQtsAtEveryRatioAndFraction) {
    int compared = 0;
    for (const std::string& text : StatusTexts()) {
        // Asked first because Draw leaves the image untouched for a text it refuses, which would
        // otherwise look like a difference in pixels.
        ASSERT_TRUE(face_->Draws(text)) << text;
        for (const Placement& p : Placements) {
            const std::string diff = Compare(text, p, White(text, p.Ratio));
            EXPECT_EQ(diff, "") << "text \"" << text << "\" at ratio " << p.Ratio << " offset ("
                                << p.Dx << ", " << p.Dy << ")";
            ++compared;
        }
    }
    // No Draw call above may have been turned down; the count after it keeps the test from passing
    // on empty lists.
    EXPECT_EQ(face_->Refusals(), 0u);
    EXPECT_GT(compared, 0);
}

TEST_F(DefaultFace, RandomAsciiAndLatinTextsArePixelForPixelQts) {
    std::vector<std::string> texts = RandomAscii(200);
    texts.push_back("Pr\u00e9paration\u2026 \u00dcn\u00efc\u00f6d\u00e9 \u00e0\u00e7\u00f1");
    texts.push_back("\u00a9 2026 \u00b0C \u00b1 \u00d7 \u2014 \u201cquoted\u201d \u2018x\u2019");
    texts.push_back("\u00a0nbsp \u0100 \u0103 \u0150 \u0151 \u017d \u017e");
    for (const std::string& text : texts) {
        ASSERT_TRUE(face_->Draws(text)) << text;
        // Four placements rather than all twelve: 203 texts make 812 comparisons.
        for (const Placement& p : {Placements[0], Placements[2], Placements[5], Placements[9]})
            EXPECT_EQ(Compare(text, p, White(text, p.Ratio)), "")
                << "text \"" << text << "\" at ratio " << p.Ratio << " offset (" << p.Dx << ", "
                << p.Dy << ")";
    }
}

TEST_F(DefaultFace, BlendsOntoColouredPixelsAsQtDoes) {
    // Every pixel of another colour, so that each coverage meets a different background.
    const std::string text = "Turns=10/12 Construct Mode: reachable";
    for (const Placement& p : {Placements[0], Placements[1], Placements[5], Placements[8]}) {
        QImage below = White(text, p.Ratio);
        // The factors make the channels vary separately and wrap at 256: pixel (8, 5) gets red 296
        // % 256 = 40, green 265 % 256 = 9 and blue 530 % 256 = 18.
        for (int y = 0; y < below.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(below.scanLine(y));
            for (int x = 0; x < below.width(); ++x)
                row[x] = 0xff000000u | (static_cast<quint32>(x * 37 % 256) << 16) |
                         (static_cast<quint32>(y * 53 % 256) << 8) |
                         static_cast<quint32>((x * y * 11 + 90) % 256);
        }
        EXPECT_EQ(Compare(text, p, below), "") << "ratio " << p.Ratio;
    }
}

TEST_F(DefaultFace, DrawsOnlyInsideTheClip) {
    const std::string text = "Turns=123/4567";
    for (const Placement& p : {Placements[0], Placements[5]}) {
        const QImage below = White(text, p.Ratio);
        // A box through the middle of the glyphs, one across the base line, one outside.
        const std::vector<PixelBox> clip{
            {7, 3, 29, 11}, {40, 12, 61, 16}, {below.width() + 5, 0, below.width() + 9, 4}};
        // The third box lies wholly to the right of the image, so the face has to cut the clip to
        // the image's width as well.
        EXPECT_EQ(Compare(text, p, below, clip), "") << "ratio " << p.Ratio;
        QImage drawn = below.copy();
        // One box without area must block all drawing, so the result is compared with the
        // untouched background instead of Qt's.
        const PixelBox none{0, 0, 0, 0};
        face_->Draw(text, Margin, Margin + face_->Ascent(), p.Ratio, p.Dx, p.Dy, RowsOf(drawn),
                    &none, 1);
        EXPECT_EQ(Difference(below, drawn), "") << "an empty clip draws nothing";
    }
}

TEST_F(DefaultFace, RefusesTextsQtWouldDrawOtherwise) {
    // The last two texts are malformed bytes: \xc3 opens a two-byte sequence that the length of 7
    // cuts short, and \xc1\x81 spells 'A' (0x41) in two bytes where UTF-8 allows only one.
    const struct {
        const char* Why;
        std::string Text;
    } refused[] = {
        {"tab", "Turns\t12"},
        {"combining mark", "e\u0301"},
        {"right to left", "abc \u05e9\u05dc\u05d5\u05dd"},
        {"another script", "\u041f\u0440\u0438"},
        {"a character the face lacks", "\u65e5\u672c"},
        {"soft hyphen", "soft\u00adhyphen"},
        {"ligature from presentation forms", "\ufb01x"},
        {"outside the basic plane", "\U0001f600 smile"},
        {"control character", "line\nbreak"},
        {"broken UTF-8", std::string("Turns=\xc3", 7)},
        {"an overlong form", "Turns=\xc1\x81"},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(face_->Draws(r.Text)) << r.Why;
        QImage drawn = White("Turns=12/12", 1);
        const QImage before = drawn.copy();
        // Read after Draws() and just before Draw(), so the difference of one belongs to Draw
        // alone.
        const std::uint64_t refusals = face_->Refusals();
        face_->Draw(r.Text, Margin, Margin + face_->Ascent(), 1, 0, 0, RowsOf(drawn), nullptr, 0);
        EXPECT_EQ(Difference(before, drawn), "") << r.Why << ": drawn anyway";
        EXPECT_EQ(face_->Refusals(), refusals + 1) << r.Why;
    }
}

TEST_F(DefaultFace, RefusesRatiosWhoseGlyphsQtFillsAsOutlines) {
    // 12 pixels times the ratio up to 64: larger glyphs Qt fills as paths.
    EXPECT_TRUE(face_->DrawsAt(1));
    // 12 * 5.25 = 63 pixels is inside the limit and 64.0 / 12 is exactly on it, while 5.34 gives
    // 64.08 and is refused.
    EXPECT_TRUE(face_->DrawsAt(5.25));
    EXPECT_TRUE(face_->DrawsAt(64.0 / 12));
    EXPECT_FALSE(face_->DrawsAt(5.34));
    EXPECT_FALSE(face_->DrawsAt(8));
    EXPECT_FALSE(face_->DrawsAt(0));
    QImage drawn = White("Turns=1/2", 6);
    const QImage before = drawn.copy();
    const std::uint64_t refusals = face_->Refusals();
    face_->Draw("Turns=1/2", Margin, Margin + face_->Ascent(), 6, 0, 0, RowsOf(drawn), nullptr, 0);
    EXPECT_EQ(Difference(before, drawn), "");
    EXPECT_EQ(face_->Refusals(), refusals + 1);
    // At the largest ratio it accepts, still Qt's pixels.
    EXPECT_EQ(Compare("Turns=1/2", {5.25, 0.5, 0.25}, White("Turns=1/2", 5.25)), "");
}

// QtEnvironmentDiffers returns the reason for falling back, or an empty string. The cases fix how
// names and values match: QTX and XQT_SCALE_FACTOR don't count as Qt's, QT_IM_MODULE is tolerated
// but QT_IM_MODULES is not, and the platform must be "offscreen" with nothing after it.
TEST(DefaultFaceEnvironment, FallsBackForAnyQtVariableButTheOffscreenPlatform) {
    const struct {
        std::vector<const char*> Environment;
        bool Differs;
    } cases[] = {
        {{}, false},
        {{"HOME=/root", "QT_QPA_PLATFORM=offscreen", "QT_QPA_OFFSCREEN_NO_GLX=1"}, false},
        {{"QT_QPA_OFFSCREEN_NO_GLX="}, false},
        {{"QTX=1", "LANG=C", "XQT_SCALE_FACTOR=2"}, false},
        {{"QT_IM_MODULE=ibus", "QT_ACCESSIBILITY=1"}, false},
        {{"QT_IM_MODULES=ibus"}, true},
        {{"QT_QPA_PLATFORM=xcb"}, true},
        {{"QT_QPA_PLATFORM=offscreen:configfile=screens.json"}, true},
        {{"QT_SCALE_FACTOR=2"}, true},
        {{"QT_SCREEN_SCALE_FACTORS=1.5"}, true},
        {{"QT_FONT_DPI=120"}, true},
        {{"QT_MAX_CACHED_GLYPH_SIZE=100"}, true},
        {{"QT_QPA_PLATFORMTHEME=gtk3"}, true},
        {{"QT_ENABLE_HIGHDPI_SCALING=0"}, true},
    };
    for (const auto& c : cases) {
        std::vector<const char*> env = c.Environment;
        // The list ends with a null pointer, as environ does.
        env.push_back(nullptr);
        const std::string why = QtEnvironmentDiffers(env.data());
        EXPECT_EQ(!why.empty(), c.Differs) << (env[0] ? env[0] : "(empty)") << ": " << why;
    }
}

// The first installed font file of a fontconfig format ("CFF", "Type 1"), or empty.
std::string FontFileOfFormat(const char* format) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>(format));
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, nullptr);
    // A null configuration means fontconfig's current one.
    FcFontSet* set = FcFontList(nullptr, p, os);
    std::string file;
    FcChar8* name = nullptr;
    if (set && set->nfont > 0 &&
        FcPatternGetString(set->fonts[0], FC_FILE, 0, &name) == FcResultMatch)
        file = reinterpret_cast<const char*>(name);
    // The name belongs to the font set, so it has to be copied into the string before the set is
    // destroyed.
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(p);
    return file;
}

TEST(DefaultFaceSettings, RefusesRenderingSettingsQtDrawsOtherwise) {
    FaceChoice resolved;
    std::string whyNot;
    if (!ResolveDefaultFace(resolved, whyNot)) GTEST_SKIP() << whyNot;
    const struct {
        const char* Why;
        int HintStyle;
        bool Antialias;
        const char* Format; // another font file of this format, or null
        bool Opens;
    } cases[] = {
        {"slight hinting", FC_HINT_SLIGHT, true, nullptr, true},
        {"no hinting", FC_HINT_NONE, true, nullptr, true},
        {"medium hinting", FC_HINT_MEDIUM, true, nullptr, false},
        {"full hinting", FC_HINT_FULL, true, nullptr, false},
        {"no hint style given", -1, true, nullptr, false},
        {"no antialiasing", FC_HINT_SLIGHT, false, nullptr, false},
        {"CFF outlines", FC_HINT_SLIGHT, true, "CFF", false},
        {"a Type 1 font", FC_HINT_SLIGHT, true, "Type 1", false},
    };
    for (const auto& c : cases) {
        // Each case starts from the resolved choice again, so one case's settings don't leak into
        // the next.
        FaceChoice choice = resolved;
        choice.HintStyle = c.HintStyle;
        choice.Antialias = c.Antialias;
        if (c.Format) {
            choice.File = FontFileOfFormat(c.Format);
            // The resolved index belongs to the other file, so the first face is taken here.
            choice.Index = 0;
            if (choice.File.empty()) continue; // none installed
        }
        std::string why;
        const std::unique_ptr<FreeTypeFace> face = OpenFace(choice, why);
        EXPECT_EQ(face != nullptr, c.Opens) << c.Why << ": " << why;
        // A reason is given exactly when the face doesn't open.
        EXPECT_EQ(why.empty(), c.Opens) << c.Why;
    }
    // A missing file is refused, not a crash.
    FaceChoice missing = resolved;
    missing.File = "/nonexistent/font.ttf";
    EXPECT_EQ(OpenFace(missing, whyNot), nullptr);
    EXPECT_FALSE(whyNot.empty());
}

// Run with a fontconfig file of its own (tests/fonts/CMakeLists.txt): the hint style it sets is
// the one resolved, and the face opens for slight and none only.
TEST(DefaultFaceSettings, FollowsTheHintStyleFontconfigGives) {
    const char* expected = std::getenv("TESSERON_EXPECT_HINTSTYLE");
    if (!expected) GTEST_SKIP() << "run with a fontconfig file that sets the hint style";
    FaceChoice choice;
    std::string whyNot;
    ASSERT_TRUE(ResolveDefaultFace(choice, whyNot)) << whyNot;
    // With --hintstyle=2, medium, the choice must carry 2 and the face must refuse to open.
    const int style = std::atoi(expected);
    EXPECT_EQ(choice.HintStyle, style);
    const bool opens = OpenDefaultFace(whyNot) != nullptr;
    EXPECT_EQ(opens, style == FC_HINT_SLIGHT || style == FC_HINT_NONE) << whyNot;
}

TEST(DefaultFaceSettings, TheIdentityFollowsTheFontAndItsSettings) {
    FaceChoice choice;
    std::string whyNot;
    if (!ResolveDefaultFace(choice, whyNot)) GTEST_SKIP() << whyNot;
    choice.HintStyle = FC_HINT_SLIGHT;
    // Two faces opened from the same choice must share an identity, so it can't depend on the
    // object; changing only the hint style must change it.
    const auto a = OpenFace(choice, whyNot), b = OpenFace(choice, whyNot);
    choice.HintStyle = FC_HINT_NONE;
    const auto unhinted = OpenFace(choice, whyNot);
    ASSERT_TRUE(a && b && unhinted) << whyNot;
    EXPECT_NE(a->Identity(), 0u);
    EXPECT_EQ(a->Identity(), b->Identity());
    EXPECT_NE(a->Identity(), unhinted->Identity());
}

} // namespace
} // namespace tesseron
