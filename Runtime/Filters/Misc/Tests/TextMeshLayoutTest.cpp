/*
 * Checks the layout's numbers on fonts simple enough to work out by hand: a grid font with
 * one-unit cells and a rect font with glyphs of a chosen advance. A test builds a layout through
 * the fixture, may change some of its fields, and compares widths, bounds, or the vertices and
 * indices collected by Generate. The fixture owns the fonts and destroys them in TearDown, after
 * the layouts local to the test have gone.
 */
#include "Runtime/Filters/Misc/TextMeshLayout.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Filters/Misc/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Output of one GenerateMesh call. Code unit i owns vertices 4i to 4i + 3, for a glyph in the
// order top left, top right, bottom right, bottom left. A vertex is stored as x, y, z, u, v.
struct Generated {
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    TextMeshLayout::Result result;
    float X(int vertex) const { return vertices[vertex * TextMeshLayout::kFloatsPerVertex]; }
    float Y(int vertex) const { return vertices[vertex * TextMeshLayout::kFloatsPerVertex + 1]; }
    float U(int vertex) const { return vertices[vertex * TextMeshLayout::kFloatsPerVertex + 3]; }
    float V(int vertex) const { return vertices[vertex * TextMeshLayout::kFloatsPerVertex + 4]; }
};

// Sizes the buffers for the worst case, four vertices and six indices per code unit. PrepareFont
// has to come first because GenerateMesh does not call it.
Generated Generate(TextMeshLayout& layout) {
    Generated out;
    const size_t length = layout.GetText().size();
    // No test expects this fill value, so a vertex left unwritten fails its comparison.
    out.vertices.assign(length * 4 * TextMeshLayout::kFloatsPerVertex, -99.0f);
    out.indices.assign(length * 6, 0);
    layout.PrepareFont();
    out.result = layout.GenerateMesh(out.vertices.data(), out.indices.data());
    out.indices.resize(static_cast<size_t>(out.result.indexCount));
    return out;
}

class TextMeshLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { StartObjectModel(); }
    void TearDown() override {
        for (Object* object : objects) DestroyObjectFromInstanceID(object->GetInstanceID());
    }
    // Every cell one unit wide, lines one unit apart.
    Font* GridFont() {
        Font* font = CreateObjectAtRuntime<Font>();
        objects.push_back(font);
        font->SetLineSpacingField(1.0f);
        font->WakeAfterLoad(1);
        return font;
    }
    // Glyphs 'A'..'Z' of the given advance, ten pixels high; lines ten pixels apart.
    Font* RectFont(float advance) {
        Font* font = CreateObjectAtRuntime<Font>();
        objects.push_back(font);
        font->SetGridFont(false);
        font->SetLineSpacingField(10.0f);
        // Starts at the space so that it has an advance too; '~' lies beyond 'Z' and is therefore
        // missing from this font.
        for (int code = ' '; code <= 'Z'; ++code) {
            CharacterInfo info;
            info.index = code;
            info.uv = Rectf(0.25f, 0.5f, 0.25f, 0.125f);
            info.vert = Rectf(0.0f, 0.0f, advance, -10.0f);
            info.width = advance;
            info.flipped = code == 'F';
            font->GetCharacterRects().push_back(info);
        }
        font->WakeAfterLoad(1);
        return font;
    }
    TextMeshLayout Layout(Font* font, const std::string& text) {
        TextMeshLayout layout;
        layout.SetFont(font);
        layout.SetText(text);
        layout.lineSpacing = 1.0f;
        layout.tabWidth = 4.0f;
        return layout;
    }
    std::vector<Object*> objects;
};

TEST_F(TextMeshLayoutTest, FinalLineBreakStartsAnEmptyLineThatAddsNoHeight) {
    // MeasureLine sets next to 3, the text's length, so Place counts one line and the box is 2 by
    // 1. The break still gets vertices 8 to 11, at the start of the line below.
    TextMeshLayout layout = Layout(GridFont(), "AB\n");
    const Generated out = Generate(layout);
    EXPECT_EQ(12, out.result.vertexCount);
    for (int v = 8; v < 12; ++v) {
        EXPECT_EQ(0.0f, out.X(v));
        EXPECT_EQ(-1.0f, out.Y(v));
    }
    EXPECT_FLOAT_EQ(0.5f, out.result.bounds.m_Extent.y);
    EXPECT_FLOAT_EQ(1.0f, out.result.bounds.m_Extent.x);
}

TEST_F(TextMeshLayoutTest, AnchorsPlaceTheBox) {
    // The box is 4 wide and 2 high. Anchor 4 is row 1, column 1: the top left corner is (-2, 1)
    // and the centre (0, 0). Anchor 8 puts the corner at (-4, 2); 9 and -1 fall back to 0.
    const struct {
        int anchor;
        float centreX, centreY;
    } cases[] = {{0, 2, -1}, {4, 0, 0}, {8, -2, 1}, {2, -2, -1}, {9, 2, -1}, {-1, 2, -1}};
    Font* font = GridFont();
    for (const auto& c : cases) {
        TextMeshLayout layout = Layout(font, "ABCD\nAB");
        layout.anchor = static_cast<int16_t>(c.anchor);
        const AABB bounds = layout.GetBounds();
        EXPECT_FLOAT_EQ(c.centreX, bounds.m_Center.x) << c.anchor;
        EXPECT_FLOAT_EQ(c.centreY, bounds.m_Center.y) << c.anchor;
        EXPECT_FLOAT_EQ(2.0f, bounds.m_Extent.x) << c.anchor;
        EXPECT_FLOAT_EQ(1.0f, bounds.m_Extent.y) << c.anchor;
    }
}

TEST_F(TextMeshLayoutTest, AlignmentMovesEachLineByItsShortfall) {
    // "AB" measures 2 in a box 4 wide, so centring moves it by (4 - 2) / 2 = 1 and right alignment
    // by 2; 7 moves nothing. Three spaces measure 0 and move by 2, which puts the third, vertex 8,
    // at 2 + 2 = 4.
    const struct {
        int alignment;
        const char* text;
        int vertex;
        float x;
    } cases[] = {
        {1, "AB\nABCD", 0, 1.0f},
        {2, "AB\nABCD", 0, 2.0f},
        {0, "AB\nABCD", 0, 0.0f},
        {7, "AB\nABCD", 0, 0.0f},
        // Trailing spaces are not measured: the line is centred as an empty one.
        {1, "   \nABCD", 0, 2.0f},
        {1, "   \nABCD", 8, 4.0f},
    };
    Font* font = GridFont();
    for (const auto& c : cases) {
        TextMeshLayout layout = Layout(font, c.text);
        layout.alignment = static_cast<int16_t>(c.alignment);
        EXPECT_FLOAT_EQ(c.x, Generate(layout).X(c.vertex)) << c.alignment << " " << c.text;
    }
}

TEST_F(TextMeshLayoutTest, TabInARightAlignedLineLandsOnAStopFromTheLeftEdge) {
    TextMeshLayout layout = Layout(GridFont(), "A\tB\nABCDEFGH");
    layout.alignment = 2;
    const Generated out = Generate(layout);
    // The line measures 5 (tab to 4, then B) and starts at 3; after A the pen is at 4.
    EXPECT_FLOAT_EQ(3.0f, out.X(0));
    // Seen from the left edge the pen stands on the stop at 4, so the tab goes on to 8.
    EXPECT_FLOAT_EQ(8.0f, out.X(4));
    EXPECT_FLOAT_EQ(8.0f, out.X(8));
}

TEST_F(TextMeshLayoutTest, TabsCountToTheirStopInTheMeasuredWidth) {
    // In "AB \t" the space counts before the tab: 2 + 1 = 3, then up to 4. In "ABCD\tA" the tab
    // goes from 4 to 8 and A ends at 9. A tab width of zero or less adds nothing.
    const struct {
        const char* text;
        float tabWidth, width;
    } cases[] = {{"A\tB", 4, 5}, {"\t", 4, 4}, {"AB \t", 4, 4}, {"ABCD\tA", 4, 9}, {"A\tB", 0, 2}, {"A\tB", -2, 2}};
    Font* font = GridFont();
    for (const auto& c : cases) {
        TextMeshLayout layout = Layout(font, c.text);
        layout.tabWidth = c.tabWidth;
        size_t next = 0;
        EXPECT_FLOAT_EQ(c.width, layout.MeasureLine(0, next)) << c.text << " " << c.tabWidth;
    }
}

TEST_F(TextMeshLayoutTest, TabWidthOfZeroLeavesThePen) {
    TextMeshLayout layout = Layout(GridFont(), "A\tB");
    layout.tabWidth = 0.0f;
    EXPECT_FLOAT_EQ(1.0f, layout.NextTabStop(1.0f));
    const Generated out = Generate(layout);
    EXPECT_FLOAT_EQ(1.0f, out.X(4));
    EXPECT_FLOAT_EQ(1.0f, out.X(8));
    layout.tabWidth = 4.0f;
    // A stop lies strictly beyond the pen, so 4 goes to 8; -1 goes to (floor(-0.25) + 1) * 4 = 0.
    EXPECT_FLOAT_EQ(4.0f, layout.NextTabStop(0.0f));
    EXPECT_FLOAT_EQ(8.0f, layout.NextTabStop(4.0f));
    EXPECT_FLOAT_EQ(0.0f, layout.NextTabStop(-1.0f));
}

TEST_F(TextMeshLayoutTest, KerningPairMovesTheGlyphButNotTheMeasuredWidth) {
    Font* font = RectFont(10.0f);
    TextMeshLayout plain = Layout(font, "AV");
    size_t next = 0;
    const float width = plain.MeasureLine(0, next);
    font->GetKerningValues() = {{{'A', 'V'}, -2.0f}};
    TextMeshLayout kerned = Layout(font, "AV");
    kerned.characterSize = 0.5f;
    EXPECT_FLOAT_EQ(width * 0.5f, kerned.MeasureLine(0, next));
    const Generated out = Generate(kerned);
    // A advances 10 * 0.5 = 5 and the pair pulls V back by 2 * 0.5 = 1; V's right edge follows 5
    // further on.
    EXPECT_FLOAT_EQ(5.0f - 1.0f, out.X(4));
    EXPECT_FLOAT_EQ(10.0f - 1.0f, out.X(5));
}

TEST_F(TextMeshLayoutTest, PixelCorrectRoundsRectFontsOnly) {
    TextMeshLayout rect = Layout(RectFont(2.5f), "AAA");
    rect.pixelCorrect = true;
    const Generated rounded = Generate(rect);
    // floor(v + 0.5) at each step: 0, 3 (2.5), 6 (5.5).
    EXPECT_FLOAT_EQ(3.0f, rounded.X(4));
    // The pen itself is rounded after each glyph, so the third starts at 6; rounding just the
    // vertex positions would give 5.
    EXPECT_FLOAT_EQ(6.0f, rounded.X(8));
    EXPECT_FLOAT_EQ(9.0f, rounded.X(9));
    TextMeshLayout grid = Layout(GridFont(), "AA");
    grid.pixelCorrect = true;
    grid.characterSize = 0.5f;
    EXPECT_FLOAT_EQ(0.5f, Generate(grid).X(4));
}

TEST_F(TextMeshLayoutTest, QuadsUvsAndIndicesPerGlyph) {
    TextMeshLayout layout = Layout(RectFont(10.0f), "AF ~");
    const Generated out = Generate(layout);
    // Whitespace has vertices but no triangles; a glyph missing from the font still does.
    EXPECT_EQ(16, out.result.vertexCount);
    // The base vertices are 0 for A, 4 for F and 12 for '~'. The space owns 8 to 11, which no
    // triangle uses.
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4, 13, 14, 12, 14, 15, 12}), out.indices);
    EXPECT_FLOAT_EQ(0.25f, out.U(0));
    EXPECT_FLOAT_EQ(0.625f, out.V(0));
    EXPECT_FLOAT_EQ(0.5f, out.U(2));
    EXPECT_FLOAT_EQ(0.5f, out.V(2));
    // A flipped glyph exchanges the uvs of its vertices 0 and 2.
    EXPECT_FLOAT_EQ(0.5f, out.U(4));
    EXPECT_FLOAT_EQ(0.5f, out.V(4));
    EXPECT_FLOAT_EQ(0.25f, out.U(6));
    EXPECT_FLOAT_EQ(0.625f, out.V(6));
    EXPECT_FLOAT_EQ(-10.0f, out.Y(3));
}

TEST_F(TextMeshLayoutTest, LongTextsAreCutSoThatIndicesStayInSixteenBits) {
    TextMeshLayout layout = Layout(GridFont(), std::string(20000, 'A'));
    ASSERT_EQ(static_cast<size_t>(TextMeshLayout::kMaxTextLength), layout.GetText().size());
    const Generated out = Generate(layout);
    EXPECT_EQ(4 * TextMeshLayout::kMaxTextLength, out.result.vertexCount);
    // The cap is 16383 units: the last glyph's base is 4 * 16382 = 65528, and its largest index is
    // 65528 + 3.
    EXPECT_EQ(65531, *std::max_element(out.indices.begin(), out.indices.end()));
}

TEST_F(TextMeshLayoutTest, TextThatIsNotUTF8IsEmpty) {
    TextMeshLayout layout = Layout(GridFont(), "A\x80Z");
    EXPECT_TRUE(layout.GetText().empty());
    // The first two bytes make one code unit; the last four encode a character that needs a
    // surrogate pair, so 1 + 2 = 3.
    layout.SetText("\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_EQ(3u, layout.GetText().size());
}

}  // namespace
