#include "BatchFixture.h"
#include "DrawCapture.h"

#include "Text/BitmapFont.h"
#include "VorlaneTest/TestFonts.h"

#include <gtest/gtest.h>

using Vorlane::BitmapFont;
using Vorlane::Color;
using Vorlane::PositionTextureColorVert;
using Vorlane::SpriteBatch;
using Vorlane::Vector2;
using VorlaneTest::DrawCapture;

namespace {

// The font's own immediate drawing, with the known-metrics font (letters advance 10 and are
// drawn 8 by 12 at (1, 2), base 16, "AV" kerns by -2) on two pages of which only the first
// has a texture.
class BitmapFontDrawTest : public VorlaneTest::BatchFixture {
protected:
    void SetUp() override {
        BatchFixture::SetUp();
        VorlaneTest::FontDescription description = VorlaneTest::knownMetricsFont();
        description.pages = {"known_0.png", "known_1.png"};
        description.glyphs.push_back({'W', 0, 100, 8, 12, 1, 2, 10, 1});
        font.load(dir.write("known.fnt", VorlaneTest::fontDescriptorXml(description)), Vorlane::CallbackPtr());
        page = makeTexture("known_0", 256);
        font.notifyTexture(page);
    }

    // The pen of every glyph quad of the only draw.
    std::vector<Vector2> pens(const DrawCapture& capture) {
        std::vector<Vector2> out;
        EXPECT_EQ(capture.draws().size(), 1u);
        if (capture.draws().empty()) {
            return out;
        }
        const std::vector<PositionTextureColorVert>& verts = capture.draws()[0].verts;
        // The third corner of a quad is its offset's corner: pen + (1, 2) unrotated.
        for (size_t i = 0; i + 6 <= verts.size(); i += 6) {
            out.push_back(Vector2(verts[i + 3].x - 1.0f, verts[i + 3].y - 2.0f));
        }
        return out;
    }

    BitmapFont font;
    Vorlane::SharedPtr<Vorlane::Texture> page;
};

TEST_F(BitmapFontDrawTest, OneStripPerPageWithKerningAndBaseLineBreaks) {
    struct Case {
        const char* name;
        const char* text;
        SpriteBatch::Justification justification;
        std::vector<Vector2> pens;
    };
    const std::vector<Case> cases = {
        {"kerning moves the pen", "AVa", SpriteBatch::Left, {{10, 20}, {18, 20}, {28, 20}}},
        {"a line break goes down by the base, back to the start", "a\nb", SpriteBatch::Left,
         {{10, 20}, {10, 36}}},
        {"right draws centred", "ab", SpriteBatch::Right, {{0, 20}, {10, 20}}},
        {"centre", "ab", SpriteBatch::Center, {{0, 20}, {10, 20}}},
        // W is on the second page, which has no texture: nothing of it is drawn.
        {"a page without a texture draws nothing", "aWb", SpriteBatch::Left, {{10, 20}, {30, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCapture capture;
        font.drawString(c.text, Vector2(10, 20), 0.0f, 1.0f, Color::White, c.justification);
        std::vector<Vector2> drawn = pens(capture);
        ASSERT_EQ(drawn.size(), c.pens.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_NEAR(drawn[i].x, c.pens[i].x, 1e-4f) << i;
            EXPECT_NEAR(drawn[i].y, c.pens[i].y, 1e-4f) << i;
        }
        EXPECT_EQ(capture.draws()[0].texture, page->getName());
        EXPECT_EQ(capture.draws()[0].mode, static_cast<GLenum>(GL_TRIANGLE_STRIP));
    }
}

TEST_F(BitmapFontDrawTest, AnglesAreDegreesAndTurnTheWholeGlyph) {
    DrawCapture capture;
    font.drawString("ab", Vector2(0, 0), 90.0f, 2.0f, Color::Red, SpriteBatch::Left);
    ASSERT_EQ(capture.draws().size(), 1u);
    const std::vector<PositionTextureColorVert>& verts = capture.draws()[0].verts;
    ASSERT_EQ(verts.size(), 12u);
    // b's pen is 20 along the turned x axis, that is (0, 20); its offset (2, 4) turns to (-4, 2).
    EXPECT_NEAR(verts[9].x, -4.0f, 1e-3f);
    EXPECT_NEAR(verts[9].y, 22.0f, 1e-3f);
    EXPECT_EQ(verts[0].color, Vorlane::packColor(Color::Red));
    EXPECT_FALSE(Vorlane::GraphicsGL::isVertexClientStateEnabled());
}

}  // namespace
