/*
 * Draws strings through a SpriteBatch and checks the vertices that come out. The fixture writes a
 * font description to disk, loads it and hands the font a page texture, so glyph positions can be
 * worked out by hand. Most tests set up a DrawCapture, call start, a draw method and flush, then
 * turn the captured vertices back into quads and compare centres, sizes and texture rectangles.
 * The remaining ones look at layers, blend modes, warnings in the log and a draw outside a batch.
 */
#include "BatchFixture.h"
#include "DrawCapture.h"

#include "Graphics/SpriteBatch.h"
#include "IO/FileManager.h"
#include "Text/BitmapFont.h"
#include "VorlaneTest/LogCapture.h"
#include "VorlaneTest/TestFonts.h"

#include <gtest/gtest.h>


using Vorlane::BitmapFont;
using Vorlane::Color;
using Vorlane::PositionTextureColorVert;
using Vorlane::Rect;
using Vorlane::SpriteBatch;
using Vorlane::Vector2;
using VorlaneTest::DrawCapture;

namespace {

// One glyph quad as drawn: its centre, size and texture rectangle, unrotated.
struct Quad {
    Vector2 centre;
    Vector2 size;
    Rect uv;
};

// A quad takes six vertices. Vertices 0 and 4 are opposite corners, the first with the smaller x
// and the larger y, so both differences come out positive. Their midpoint is the centre at any
// angle, while the size holds only for unrotated text. An incomplete last group is ignored.
std::vector<Quad> quadsOf(const std::vector<PositionTextureColorVert>& verts) {
    std::vector<Quad> quads;
    for (size_t i = 0; i + 6 <= verts.size(); i += 6) {
        const PositionTextureColorVert& a = verts[i];
        const PositionTextureColorVert& d = verts[i + 4];
        quads.push_back({Vector2((a.x + d.x) * 0.5f, (a.y + d.y) * 0.5f), Vector2(d.x - a.x, a.y - d.y),
                         Rect(a.u, d.v, d.u - a.u, a.v - d.v)});
    }
    return quads;
}

void expectNear(const Vector2& actual, const Vector2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// The known-metrics font (letters advance 10 and are drawn 8 by 12 at (1, 2), line height
// 20, base 16) on one white page.
class SpriteBatchTextTest : public VorlaneTest::BatchFixture {
protected:
    void SetUp() override {
        BatchFixture::SetUp();
        VorlaneTest::FontDescription description = VorlaneTest::knownMetricsFont();
        // Added before LoadFont, because the description is written out as XML there and later
        // changes would not reach the font. The last number, 3, is the glyph's page.
        description.glyphs.push_back({'W', 0, 100, 8, 12, 1, 2, 10, 3});
        LoadFont(description);
    }

    // The description goes through a real file, and the page texture is handed over only once the
    // font has been loaded. `page` is kept so tests can compare its name or draw with the same
    // texture.
    void LoadFont(const VorlaneTest::FontDescription& description) {
        std::string path = dir.write("known.fnt", VorlaneTest::fontDescriptorXml(description));
        font.load(path, Vorlane::CallbackPtr());
        page = makeTexture("known_0", 256);
        font.notifyTexture(page);
    }

    Rect uvOf(char c) {
        unsigned int index = 0;
        return font.getGlyph(index, std::string(1, c)).textureRect;
    }

    // A function that returns a value cannot use ASSERT. With no draw the result is empty, so the
    // caller's ASSERT on the count stops before a quad is indexed.
    std::vector<Quad> drawnQuads(const DrawCapture& capture) {
        EXPECT_EQ(capture.draws().size(), 1u);
        return capture.draws().empty() ? std::vector<Quad>() : quadsOf(capture.draws()[0].verts);
    }

    BitmapFont font;
    Vorlane::SharedPtr<Vorlane::Texture> page;
    SpriteBatch batch;
};

TEST_F(SpriteBatchTextTest, GlyphsArePlacedFromTheirMetricsAndAdvanceThePen) {
    DrawCapture capture;
    batch.start();
    // Scale 2 doubles offset, size and advance. A: x = 100 + 2 x 1 + 8 = 110 and y = 50 + 2 x 2 +
    // 12 = 66. B's pen is at 100 + 2 x 10 = 120, which puts its centre at 130.
    batch.drawString(&font, "AB", Vector2(100, 50), 0.0f, 2.0f, Color::White, SpriteBatch::Left);
    batch.flush();
    std::vector<Quad> quads = drawnQuads(capture);
    ASSERT_EQ(quads.size(), 2u);
    // Centre = pen + 2 x offset + size (half of the scaled size).
    expectNear(quads[0].centre, Vector2(110, 66), "A");
    expectNear(quads[0].size, Vector2(16, 24), "A size");
    expectNear(quads[1].centre, Vector2(130, 66), "B starts at 100 + 2 x advance");
    EXPECT_NEAR(quads[1].uv.upper_left.x, uvOf('B').upper_left.x, 1e-6f);
    EXPECT_NEAR(quads[1].uv.size.y, uvOf('B').size.y, 1e-6f);
    EXPECT_EQ(capture.draws()[0].texture, page->getName());
}

TEST_F(SpriteBatchTextTest, JustificationAndLineBreaksPlaceEachLine) {
    struct Case {
        const char* name;
        const char* text;
        float angle;
        SpriteBatch::Justification justification;
        std::vector<Vector2> pens;  // the pen of each drawn glyph
    };
    const float quarter = Vorlane::HALF_PI;
    // The pens follow from an advance of 10 and a line height of 20. Right: "abc" is 30 wide, so
    // both lines start at 100 - 30 = 70. Centre: "abc" starts at 100 - 15 = 85, "d" at 100 - 5 =
    // 95. A quarter turn sends the advance (10, 0) to (0, 10) and the line step (0, 20) to (-20,
    // 0), hence (80, 0) for the second line.
    const std::vector<Case> cases = {
        {"lines go down by the line height", "a\nb\nc", 0.0f, SpriteBatch::Left, {{100, 0}, {100, 20}, {100, 40}}},
        {"a carriage return and a line feed are two breaks", "a\r\nb", 0.0f, SpriteBatch::Left,
         {{100, 0}, {100, 40}}},
        {"lines turn with the text", "ab\nc", quarter, SpriteBatch::Left, {{100, 0}, {100, 10}, {80, 0}}},
        {"right: every line shifts by the whole text's width", "abc\nd", 0.0f, SpriteBatch::Right,
         {{70, 0}, {80, 0}, {90, 0}, {70, 20}}},
        {"centre: each line centred on its own", "abc\nd", 0.0f, SpriteBatch::Center,
         {{85, 0}, {95, 0}, {105, 0}, {95, 20}}},
        {"other values act as left", "ab", 0.0f, static_cast<SpriteBatch::Justification>(7), {{100, 0}, {110, 0}}},
        {"a missing character draws the question mark", "a\xE2\x98\x86" "b", 0.0f, SpriteBatch::Left,
         {{100, 0}, {110, 0}, {120, 0}}},
        {"a two-byte character is one glyph", "\xC3\xA9" "a", 0.0f, SpriteBatch::Left, {{100, 0}, {110, 0}}},
        // W names page 3, which the font lacks: skipped, but its advance keeps the layout.
        {"a glyph on a missing page is skipped", "aWb", 0.0f, SpriteBatch::Left, {{100, 0}, {120, 0}}},
        {"an empty text draws nothing", "", 0.0f, SpriteBatch::Left, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCapture capture;
        batch.start();
        batch.drawString(&font, c.text, Vector2(100, 0), c.angle, 1.0f, Color::White, c.justification);
        batch.flush();
        // drawnQuads does not fit here: it expects exactly one draw, and the empty text makes
        // none.
        std::vector<Quad> quads =
            capture.draws().empty() ? std::vector<Quad>() : quadsOf(capture.draws()[0].verts);
        ASSERT_EQ(quads.size(), c.pens.size());
        // (5, 8) is the glyph offset (1, 2) plus half the glyph size, (4, 6).
        for (size_t i = 0; i < quads.size(); ++i) {
            // Offset and half size are added unrotated.
            expectNear(quads[i].centre, c.pens[i] + Vector2(5, 8), ("glyph " + std::to_string(i)).c_str());
        }
    }
    // The cases above check only where glyphs land; this draw checks which glyph was picked, by
    // its place in the texture.
    DrawCapture capture;
    batch.start();
    batch.drawString(&font, "a\xE2\x98\x86\xC3\xA9", Vector2(0, 0), 0.0f, 1.0f, Color::White, SpriteBatch::Left);
    batch.flush();
    std::vector<Quad> quads = drawnQuads(capture);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_NEAR(quads[1].uv.upper_left.x, uvOf('?').upper_left.x, 1e-6f);
    unsigned int index = 0;
    EXPECT_NEAR(quads[2].uv.upper_left.y, font.getGlyph(index, "\xC3\xA9").textureRect.upper_left.y, 1e-6f);
}

TEST_F(SpriteBatchTextTest, ClippingCutsGlyphsAtTheClipRectanglesSides) {
    DrawCapture capture;
    batch.start();
    // Clip from x 105 to 125. z lies wholly left of it, a crosses its left edge, b is
    // inside, c reaches within a pixel of its right edge, d lies beyond it.
    batch.drawStringClipped(&font, "zabcd", Vector2(90, 0), Rect(105, -50, 20, 1), 0.0f, 1.0f, Color::White,
                            SpriteBatch::Left);
    batch.flush();
    std::vector<Quad> quads = drawnQuads(capture);
    // Glyphs are drawn from pen + 1 to pen + 9. a spans 101 to 109 and keeps 105 to 109; c spans
    // 121 to 129 and keeps 121 to 124. z (91 to 99) and d (131 to 139) drop out, which leaves
    // three quads.
    ASSERT_EQ(quads.size(), 3u);
    const Rect a = uvOf('a'), b = uvOf('b'), c = uvOf('c');
    expectNear(quads[0].centre, Vector2(107, 8), "a keeps its right half");
    // The clip rectangle is 1 high at y -50 while the glyphs lie at y 2 to 14, yet the height
    // stays 12: only the left and right sides cut.
    expectNear(quads[0].size, Vector2(4, 12), "a size");
    // Cutting the left half must also move the texture rectangle's start by half its width, or the
    // wrong half of the letter would show.
    EXPECT_NEAR(quads[0].uv.upper_left.x, a.upper_left.x + a.size.x * 0.5f, 1e-6f);
    EXPECT_NEAR(quads[0].uv.size.x, a.size.x * 0.5f, 1e-6f);
    expectNear(quads[1].centre, Vector2(115, 8), "b whole");
    EXPECT_NEAR(quads[1].uv.size.x, b.size.x, 1e-6f);
    expectNear(quads[2].centre, Vector2(122.5f, 8), "c cut at 124");
    expectNear(quads[2].size, Vector2(3, 12), "c size");
    EXPECT_NEAR(quads[2].uv.upper_left.x, c.upper_left.x, 1e-6f);
    EXPECT_NEAR(quads[2].uv.size.x, c.size.x * 3.0f / 8.0f, 1e-6f);
}

TEST_F(SpriteBatchTextTest, ClippedTextStartsFromItsJustificationAndBreaksByTheBase) {
    struct Case {
        SpriteBatch::Justification justification;
        std::vector<Vector2> pens;
    };
    // The whole text measures 10 wide; lines go down by the base (16), not the line height.
    const Case cases[] = {
        {SpriteBatch::Left, {{100, 0}, {100, 16}}},
        {SpriteBatch::Right, {{90, 0}, {90, 16}}},
        {SpriteBatch::Center, {{95, 0}, {95, 16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.justification);
        DrawCapture capture;
        batch.start();
        // The clip's zero height removes neither line. Right starts at 100 - 10 = 90 and centre at
        // 100 - 10 / 2 = 95; the second line is 16 further down in all three cases.
        batch.drawStringClipped(&font, "a\nb", Vector2(100, 0), Rect(0, 0, 1000, 0), 0.0f, 1.0f, Color::White,
                                c.justification);
        batch.flush();
        std::vector<Quad> quads = drawnQuads(capture);
        ASSERT_EQ(quads.size(), 2u);
        expectNear(quads[0].centre, c.pens[0] + Vector2(5, 8), "first line");
        expectNear(quads[1].centre, c.pens[1] + Vector2(5, 8), "second line");
    }
}

TEST_F(SpriteBatchTextTest, TextTakesLayersLikeEveryDrawAndFillsOneActionPerPage) {
    {
        // An empty text still takes its fresh layer, so the quad after it lands on layer 1.
        DrawCapture capture;
        batch.start();
        batch.drawString(&font, "", Vector2(0, 0), 0.0f, 1.0f, Color::White, SpriteBatch::Left);
        batch.drawQuadColored(Vector2(10, 0), 0.0f, Vector2(2, 2), Color::White);
        // Layer 0 is the one the empty text took, so this later quad is drawn first: its left edge
        // is 20 - 2 / 2 = 19. The quad at x 10 follows as the second draw.
        batch.drawQuadColored(0, Vector2(20, 0), 0.0f, Vector2(2, 2), Color::White);
        batch.flush();
        ASSERT_EQ(capture.draws().size(), 2u);
        EXPECT_NEAR(capture.draws()[0].verts[0].x, 19.0f, 1e-4f);
    }
    {
        // Immediate mode: the second text joins the first text's action, the quad between
        // has its own, and neighbours of one texture merge into one draw.
        DrawCapture capture;
        batch.start(SpriteBatch::Immediate);
        batch.drawString(3, &font, "ab", Vector2(0, 0), 0.0f, 1.0f, Color::White, SpriteBatch::Left);
        // Uses the text's own page texture, which lets its action merge with the text's into a
        // single draw.
        batch.drawQuad(page, Vector2(50, 50), 0.0f, Vector2(2, 2), Color::White, Vorlane::Multiply);
        batch.drawString(&font, "c", Vector2(0, 0), 0.0f, 1.0f, Color::White, SpriteBatch::Left);
        batch.flush();
        ASSERT_EQ(capture.draws().size(), 1u);
        // The order in the draw is a, b, c, quad, although c was issued last: it was appended to
        // the first text's action.
        std::vector<Quad> quads = quadsOf(capture.draws()[0].verts);
        ASSERT_EQ(quads.size(), 4u);
        expectNear(quads[2].centre, Vector2(5, 8), "c follows the text");
        expectNear(quads[3].centre, Vector2(50, 50), "then the quad");
    }
}

TEST_F(SpriteBatchTextTest, TheFontsBlendModeAndTheColourReachEveryGlyph) {
    font.setColorBlendMode(Vorlane::Additive);
    DrawCapture capture;
    batch.start();
    batch.drawString(&font, "ab", Vector2(0, 0), 0.0f, 1.0f, Color::Orange, SpriteBatch::Left);
    batch.flush();
    ASSERT_EQ(capture.draws().size(), 1u);
    EXPECT_EQ(capture.draws()[0].envMode, GL_COMBINE);
    for (const PositionTextureColorVert& vert : capture.draws()[0].verts) {
        EXPECT_EQ(vert.color, Vorlane::packColor(Color::Orange));
    }
}

// An icon inside text is drawn as its picture, tinted by the text's colour: added to a white
// text colour, as the outlined font's own letters are, a blue globe would wash out to white.
TEST_F(SpriteBatchTextTest, AnIconGlyphIsTintedWhereTheFontsOwnGlyphsAreAdded) {
    font.setColorBlendMode(Vorlane::Additive);
    Vorlane::SharedPtr<Vorlane::Texture> icon = makeTexture("globe", 16);
    // 0x2708 is the code point with the UTF-8 bytes E2 9C 88, as used in the text below. The glyph
    // brings its own texture instead of using the font's page.
    font.addGlyphKey(0x2708, Rect(0, 0, 16, 16), Vector2(16, 16), Vector2(0, 0), 16, icon);
    const std::string text = "a\xE2\x9C\x88";
    for (bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "clipped" : "whole");
        DrawCapture capture;
        batch.start();
        if (clipped) {
            batch.drawStringClipped(&font, text, Vector2(0, 0), Rect(-100, -100, 400, 400), 0.0f, 1.0f,
                                    Color::White, SpriteBatch::Left);
        } else {
            batch.drawString(&font, text, Vector2(0, 0), 0.0f, 1.0f, Color::White, SpriteBatch::Left);
        }
        batch.flush();
        // Letter and icon have different textures and so cannot share a draw; the texture name
        // tells which is which, whatever their order.
        ASSERT_EQ(capture.draws().size(), 2u);
        for (const VorlaneTest::CapturedDraw& draw : capture.draws()) {
            const bool isIcon = draw.texture == icon->getName();
            EXPECT_EQ(draw.envMode, isIcon ? GL_MODULATE : GL_COMBINE) << (isIcon ? "the icon" : "the letter");
        }
    }
}

// A text whose key the text table lacked is told once per text, also when clipped.
TEST_F(SpriteBatchTextTest, ATextWithoutItsKeyIsLoggedOncePerText) {
    VorlaneTest::LogCapture log;
    batch.start();
    // The second round repeats the same texts: a warning per call would give 4 messages, one per
    // text gives 2. "AB" shows that an ordinary text adds none.
    for (int round = 0; round < 2; ++round) {
        batch.drawString(&font, "AB", Vector2(0, 0), 0.0f, 1.0f, Color::White, SpriteBatch::Left);
        batch.drawString(&font, "LN_AB*S*", Vector2(0, 0), 0.0f, 1.0f, Color::White, SpriteBatch::Center);
        batch.drawStringClipped(&font, "BA*L*", Vector2(0, 0), Rect(0, 0, 50, 50), 0.0f, 1.0f, Color::White,
                                SpriteBatch::Left);
    }
    batch.flush();
    size_t told = 0;
    for (const VorlaneTest::LogCapture::Entry& entry : log.entries()) {
        if (entry.message.find("whose key the text table lacks") != std::string::npos) {
            EXPECT_EQ(Vorlane::Logger::WARN, entry.severity);
            ++told;
        }
    }
    EXPECT_EQ(2u, told);
    EXPECT_TRUE(log.contains("\"LN_AB*S*\", whose key the text table lacks"));
    EXPECT_TRUE(log.contains("\"BA*L*\""));
}

using SpriteBatchTextDeathTest = SpriteBatchTextTest;

// The batch has not been started here. EXPECT_DEATH runs the draw in a child process, so the stop
// does not end the test program itself.
TEST_F(SpriteBatchTextDeathTest, TextOutsideABatchStops) {
    EXPECT_DEATH(batch.drawString(&font, "a", Vector2(0, 0), 0.0f, 1.0f, Color::White, SpriteBatch::Left),
                 "ERROR: draw has been called before a call to start");
}

}  // namespace
