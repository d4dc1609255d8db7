#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Platform/OESExtensions.h"
#include "TestSupport/HeadlessGLContext.h"
#include "Text/BitmapFont.h"
#include "Text/FontManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace Vorlane;

namespace {

// The size the other font drawing test asks for: the process has one context.
const int kBlendWidth = 160;
const int kBlendHeight = 48;
const unsigned char kBackground[3] = {0, 64, 128};

struct Case {
    const char* what;
    const char* fontName;
    const char* fontFile;
    Color colour;  // premultiplied, as the screens give their labels
};

// A label of the staged game fonts drawn as the screens draw their widgets: blending with
// premultiplied colours (ONE, ONE_MINUS_SRC_ALPHA) over an opaque backdrop.
class GameFontBlendTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context =
            TestSupport::HeadlessGLContext::forProcess(1, kBlendWidth, kBlendHeight);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        GraphicsGL::getState() = GraphicsGL::State();
        delete FileManager::getInstancePtr();
        FileManager::getInstancePtr()->addBasePath(STAGED_CONTENT, 0);
        TextureManager::getManager()->clearCache();
        FontManager::getInstancePtr()->setImageBasePath("/Fonts/");
    }

    void TearDown() override {
        FontManager::getInstancePtr()->removeAllFonts();
        TextureManager::getManager()->clearCache();
        delete FileManager::getInstancePtr();
    }

    void drawLabel(const Case& c, const std::string& text) {
        FontManager::getInstancePtr()->addFont(c.fontName, c.fontFile);
        BitmapFont* font = FontManager::getInstancePtr()->getFont(c.fontName);
        ASSERT_NE(font, nullptr);
        ASSERT_GE(font->getNumTextures(), 1);
        if (std::string(c.fontName) == "outlined") {
            font->setColorBlendMode(Additive);
        }
        Widget_Label label(1, Vector2(kBlendWidth / 2, kBlendHeight / 2), Vector2(kBlendWidth - 8, kBlendHeight),
                           SharedPtr<Texture>(), text, c.fontName, 0.0f, Widget_Label::VA_CENTER,
                           Widget_Label::HA_CENTER);
        label.setTextDisplayColor(c.colour);

        ScreenCoord::setScreenResolution(Vector2(kBlendWidth, kBlendHeight));
        GraphicsGL::setViewport(0, 0, kBlendWidth, kBlendHeight);
        glClearColor(kBackground[0] / 255.0f, kBackground[1] / 255.0f, kBackground[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SpriteBatch::setDefaultProjectionMatrix();
        GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        SpriteBatch batch;
        batch.start();
        label.draw(&batch);
        batch.flush();
        pixels = TestSupport::HeadlessGLContext::forProcess(1, kBlendWidth, kBlendHeight)
                     .readPixels(0, 0, kBlendWidth, kBlendHeight);
    }

    // x from the left, y from the top.
    const unsigned char* at(int x, int y) const {
        return &pixels[(size_t(kBlendHeight - 1 - y) * kBlendWidth + x) * 4];
    }

    bool isBackground(int x, int y) const {
        const unsigned char* p = at(x, y);
        for (int channel = 0; channel < 3; ++channel) {
            if (std::abs(p[channel] - kBackground[channel]) > 6) {
                return false;
            }
        }
        return true;
    }

    std::vector<unsigned char> pixels;
};

// The glyph's quad must not show as a filled box: around and inside the strokes of an "O"
// the backdrop stays as it was.
TEST_P(GameFontBlendTest, TheBackdropShowsBetweenTheGlyphsStrokes) {
    const Case& c = GetParam();
    drawLabel(c, "O");
    ASSERT_FALSE(pixels.empty());
    int left = kBlendWidth, right = -1, top = kBlendHeight, bottom = -1;
    for (int y = 0; y < kBlendHeight; ++y) {
        for (int x = 0; x < kBlendWidth; ++x) {
            if (!isBackground(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, left) << c.what << ": nothing drawn";
    // Wider and taller than a stroke, narrower than the label: one glyph's ink.
    EXPECT_GT(right - left, 12) << c.what;
    EXPECT_LT(right - left, kBlendWidth / 2) << c.what;
    EXPECT_GT(bottom - top, 16) << c.what;

    EXPECT_TRUE(isBackground((left + right) / 2, (top + bottom) / 2)) << c.what << ": the hole of the O is filled";
    // The corners of the ink's box lie outside the round glyph.
    EXPECT_TRUE(isBackground(left, top)) << c.what;
    EXPECT_TRUE(isBackground(right, bottom)) << c.what;
    int background = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            background += isBackground(x, y) ? 1 : 0;
        }
    }
    const int area = (right - left + 1) * (bottom - top + 1);
    EXPECT_GT(background, area / 10) << c.what;
    EXPECT_LT(background, area * 4 / 5) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    StagedFonts, GameFontBlendTest,
    ::testing::Values(Case{"plain, opaque", "normal", "/Fonts/Bleeker-42.fnt", Color(255, 255, 255, 255)},
                      Case{"plain, half faded", "normal", "/Fonts/Bleeker-42.fnt", Color(128, 128, 128, 128)},
                      Case{"outlined, opaque", "outlined", "/Fonts/Bleeker-42-outline.fnt", Color(255, 200, 0, 255)}));

}  // namespace
