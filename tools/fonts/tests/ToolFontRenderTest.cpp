/*
 * Makes a bitmap font with the font tool, draws text with it and compares the lit pixels with the
 * boxes that the font's own metrics predict. SetUp writes the font to a temporary directory,
 * registers it and prepares a projection in which one unit is one pixel. Each test then draws
 * through a sprite batch, flushes it, reads the frame back with readInk and gets the expected
 * places from glyphBoxes. Both helpers use y down, so their results can be compared directly. The
 * second test swaps the made font for a staged Korean one but keeps the same drawing setup.
 */
#include "FontTool/BitmapFontMaker.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Platform/OESExtensions.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "Text/BitmapFont.h"
#include "Text/FontManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Vorlane::BitmapFont;
using Vorlane::FontManager;
using Vorlane::GraphicsGL;
using Vorlane::SpriteBatch;
using Vorlane::Vector2;

namespace {

const int kWidth = 160;
const int kHeight = 48;

// Half open, so the width is right - left and two boxes that share an edge have no pixel in
// common.
struct Box {
    int left, top, right, bottom;  // pixels, y down; right and bottom excluded
};

// A font made by the tool, registered through the font manager, drawn with the sprite
// batch into headless Mesa.
class ToolFontRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, kWidth, kHeight);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        // GL state recorded for an earlier test must not carry over into this one.
        GraphicsGL::getState() = GraphicsGL::State();
        delete Vorlane::FileManager::getInstancePtr();
        Vorlane::TextureManager::getManager()->clearCache();

        FontTool::FontSpec spec;
        spec.trueTypePaths = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
        spec.faceName = "Tool";
        spec.pixelSize = 24;
        std::string error;
        // The set has to include É, which the first test draws besides plain capitals.
        ASSERT_TRUE(FontTool::parseCharacterSet("latin", spec.codePoints, error));
        FontTool::FontSummary summary;
        ASSERT_TRUE(FontTool::makeBitmapFont(spec, dir.file("Tool-24"), summary, error)) << error;
        // The font must be written before this point, since addFont reads the .fnt file and its
        // page image from the same directory. The slash is needed because the base path is put in
        // front of the image name.
        FontManager::getInstancePtr()->setImageBasePath(dir.path() + "/");
        FontManager::getInstancePtr()->addFont("tool", dir.file("Tool-24.fnt"));
        font = FontManager::getInstancePtr()->getFont("tool");
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(font->getNumTextures(), 1);
        // Without a valid page texture the ink checks would fail for a reason that has nothing to
        // do with metrics.
        ASSERT_TRUE(font->getTexture(0)->isValid());

        // Resolution and viewport both match the frame, so glyph metrics can be read as pixel
        // positions.
        Vorlane::ScreenCoord::setScreenResolution(Vector2(kWidth, kHeight));
        GraphicsGL::setViewport(0, 0, kWidth, kHeight);
        // White text on cleared black lets readInk judge a pixel by its red channel alone.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        SpriteBatch::setDefaultProjectionMatrix();
        GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    void TearDown() override {
        // Fonts hold their page textures, so they are removed before the texture cache is cleared.
        FontManager::getInstancePtr()->removeAllFonts();
        Vorlane::TextureManager::getManager()->clearCache();
        delete Vorlane::FileManager::getInstancePtr();
    }

    // Where the glyphs of a left-justified line at `pen` should show their ink.
    std::vector<Box> glyphBoxes(const std::string& text, Vector2 pen) {
        // The pen is a copy and moves on by each glyph's advance. No kerning is added, so the
        // boxes fit only text whose pairs are drawn without it.
        std::vector<Box> boxes;
        for (unsigned int index = 0; index < text.size(); ++index) {
            // getGlyph moves index to the last byte of a multi-byte character, so there is one box
            // per character, not per byte: the five bytes of "LIT\xC3\x89" give four boxes.
            const BitmapFont::GlyphInfo& glyph = font->getGlyph(index, text);
            Vector2 topLeft = pen + glyph.offset;
            Vector2 bottomRight = topLeft + glyph.size;
            // Rounds outwards so that partly covered edge pixels fall inside: a glyph from 8.3 to
            // 20.2 gives left 8 and right 21. The cast rounds down only for coordinates that are
            // not negative.
            boxes.push_back({static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                             static_cast<int>(bottomRight.x + 0.999f), static_cast<int>(bottomRight.y + 0.999f)});
            pen.x += glyph.xAdvance;
        }
        return boxes;
    }

    // Lit pixels, y down.
    std::vector<bool> readInk() {
        std::vector<uint8_t> rgba = TestSupport::HeadlessGLContext::forProcess(1, kWidth, kHeight)
                                        .readPixels(0, 0, kWidth, kHeight);
        std::vector<bool> ink(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The rows read back start at the bottom of the frame: y = 0 is taken from row 47
                // and y = 47 from row 0.
                const uint8_t* pixel = &rgba[(size_t(kHeight - 1 - y) * kWidth + x) * 4];
                // The threshold leaves out the faintest antialiased edge pixels.
                ink[size_t(y) * kWidth + x] = pixel[0] > 96;
            }
        }
        return ink;
    }

    TestSupport::TempDir dir;
    // Owned by the font manager; TearDown removes it there, so it must not be deleted here.
    BitmapFont* font = nullptr;
};

TEST_F(ToolFontRenderTest, EachGlyphsInkLiesWhereTheFontsMetricsPutIt) {
    const std::string text = "LIT\xC3\x89";  // L, I, T and É
    const Vector2 pen(8, 6);
    SpriteBatch batch;
    batch.start();
    batch.drawString(font, text, pen, 0.0f, 1.0f, Vorlane::Color::White, SpriteBatch::Left);
    // The batch may still hold quads, so it is flushed before the frame is read.
    batch.flush();

    std::vector<bool> ink = readInk();
    std::vector<Box> boxes = glyphBoxes(text, pen);
    ASSERT_EQ(boxes.size(), 4u);
    int stray = 0;
    std::vector<int> inside(boxes.size(), 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!ink[size_t(y) * kWidth + x]) {
                continue;
            }
            bool found = false;
            for (size_t b = 0; b < boxes.size(); ++b) {
                const Box& box = boxes[b];
                if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
                    // No break here: where boxes overlap, a pixel counts for each glyph that
                    // covers it.
                    ++inside[b];
                    found = true;
                }
            }
            stray += found ? 0 : 1;
        }
    }
    // Ink outside every box means that drawing and metrics disagree about position or size.
    EXPECT_EQ(stray, 0);
    for (size_t b = 0; b < boxes.size(); ++b) {
        const Box& box = boxes[b];
        // Guards against a glyph that is missing or nearly so: a box of 10 x 20 pixels needs more
        // than 40 lit ones.
        int area = (box.right - box.left) * (box.bottom - box.top);
        EXPECT_GT(inside[b], area / 5) << "glyph " << b;
    }
    // The glyphs' feet stand on the baseline, the accent rises above the capitals.
    EXPECT_NEAR(boxes[0].bottom, pen.y + font->getBaseHeight(), 1.0);
    EXPECT_LT(boxes[3].top, boxes[2].top);
}

// The staged Korean game font, drawn as a label draws its text: each Hangul syllable of the
// text table's "도전" (challenge) is a glyph of its own that lays ink in its box.
TEST_F(ToolFontRenderTest, TheStagedKoreanFontDrawsHangul) {
    // Whole paths are passed because this fixture adds no base path to the file manager.
    const std::string fonts = std::string(STAGED_CONTENT) + "/Fonts/";
    FontManager::getInstancePtr()->setImageBasePath(fonts);
    FontManager::getInstancePtr()->addFont("korean", fonts + "FBGreen-34.fnt");
    // Replaces the fixture's font, so that glyphBoxes measures with the Korean one too.
    font = FontManager::getInstancePtr()->getFont("korean");
    ASSERT_NE(font, nullptr);
    ASSERT_GE(font->getNumTextures(), 1);
    const std::string text = "\xEB\x8F\x84\xEC\xA0\x84";
    // Two syllables of three bytes each: index goes from 0 to 2, then from 3 to 5, and neither may
    // fall back to '?'.
    for (unsigned int index = 0; index < text.size(); ++index) {
        EXPECT_NE(font->getGlyph(index, text).id, static_cast<unsigned int>('?'));
    }
    const Vector2 pen(8, 2);
    SpriteBatch batch;
    batch.start();
    batch.drawString(font, text, pen, 0.0f, 1.0f, Vorlane::Color::White, SpriteBatch::Left);
    batch.flush();

    std::vector<bool> ink = readInk();
    std::vector<Box> boxes = glyphBoxes(text, pen);
    ASSERT_EQ(boxes.size(), 2u);
    for (size_t b = 0; b < boxes.size(); ++b) {
        const Box& box = boxes[b];
        int inside = 0;
        // A box may reach past the 48 rows of the frame, and ink has no entries out there.
        for (int y = std::max(box.top, 0); y < std::min(box.bottom, kHeight); ++y) {
            for (int x = std::max(box.left, 0); x < std::min(box.right, kWidth); ++x) {
                inside += ink[size_t(y) * kWidth + x] ? 1 : 0;
            }
        }
        // The area is that of the whole box, so any part cut off by the frame counts as unlit.
        EXPECT_GT(inside, (box.right - box.left) * (box.bottom - box.top) / 10) << "syllable " << b;
    }
}

}  // namespace
