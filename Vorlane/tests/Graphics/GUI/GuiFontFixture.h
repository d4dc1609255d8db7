#pragma once

#include "../BatchFixture.h"

#include "Graphics/GUI/Widget.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Text/FontManager.h"
#include "VorlaneTest/TestFonts.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <string>

namespace WidgetTest {

// The known-metrics font (letters advance 10, lines 20 high; glyphs drawn 8 by 12 at (1, 2)
// from the pen) on a white page, registered as "normal" and as "caption"; and frames drawn in
// screen pixels of the 64 by 64 context, read back in the same coordinates.
class GuiFontFixture : public VorlaneTest::BatchFixture {
protected:
    typedef TestSupport::HeadlessGLContext::Pixel Pixel;

    void SetUp() override {
        BatchFixture::SetUp();
        dir.write("Fonts/known.fnt", VorlaneTest::fontDescriptorXml(VorlaneTest::knownMetricsFont()));
        mPage = VorlaneTest::makeTestTexture(dir, "Fonts/known_0",
                                             VorlaneTest::filledImage(256, 128, 255, 255, 255, 255));
        Vorlane::FontManager* fonts = Vorlane::FontManager::getInstancePtr();
        fonts->setImageBasePath(dir.path() + "/Fonts/");
        fonts->addFont("normal", dir.file("Fonts/known.fnt"));
        fonts->addFont("caption", dir.file("Fonts/known.fnt"));
        ASSERT_NE(fonts->getFont("caption"), nullptr);
    }

    void TearDown() override {
        Vorlane::FontManager::getInstancePtr()->removeAllFonts();
        mPage = Vorlane::SharedPtr<Vorlane::Texture>();
        BatchFixture::TearDown();
    }

    // A cleared frame with the sprite batch's pixel projection (origin top left, y down).
    void startFrame() {
        Vorlane::ScreenCoord::setScreenResolution(Vorlane::Vector2(kSize, kSize));
        Vorlane::GraphicsGL::setViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Vorlane::SpriteBatch::setDefaultProjectionMatrix();
        Vorlane::GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        Vorlane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // A frame of the one widget, drawn as its manager would.
    void drawAlone(Vorlane::Widget& widget) {
        startFrame();
        Vorlane::SpriteBatch batch;
        batch.start();
        widget.draw(&batch);
        batch.flush();
    }

    // x from the left, y from the top.
    Pixel at(int x, int y) { return context().pixel(x, kSize - 1 - y); }

    // Within one step of rounding on every channel.
    void expectPixelNear(int x, int y, const Pixel& expected, const std::string& what) {
        const Pixel actual = at(x, y);
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_NEAR(actual[channel], expected[channel], 1) << what << ", channel " << channel;
        }
    }

    // A texture of one colour.
    Vorlane::SharedPtr<Vorlane::Texture> colourTexture(const std::string& name, unsigned char r, unsigned char g,
                                                       unsigned char b) {
        return makeTexture(name, VorlaneTest::filledImage(4, 4, r, g, b, 255));
    }

    Vorlane::SharedPtr<Vorlane::Texture> mPage;
};

}  // namespace WidgetTest
