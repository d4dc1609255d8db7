#pragma once

#include "../BatchFixture.h"

#include "Graphics/GUI/Widget.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "Text/FontManager.h"
#include "VorlaneTest/TestFonts.h"
#include "VorlaneTest/TestTextures.h"

namespace WidgetTest {

// A 64 by 64 screen in the real headless context, cleared to transparent black, where one
// widget at a time is drawn and its pixels read back with y down as on the screen. The font
// "known" (letters advance 10, line height 20, white glyph boxes) is registered on request.
class WidgetDrawFixture : public VorlaneTest::BatchFixture {
protected:
    typedef TestSupport::HeadlessGLContext::Pixel Pixel;

    void SetUp() override {
        BatchFixture::SetUp();
        Vorlane::ScreenCoord::setScreenResolution(Vorlane::Vector2(kSize, kSize));
        Vorlane::GraphicsGL::setViewport(0, 0, kSize, kSize);
        Vorlane::SpriteBatch::setDefaultProjectionMatrix();
        Vorlane::GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        Vorlane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    void TearDown() override {
        Vorlane::FontManager::getInstancePtr()->removeAllFonts();
        mFontPage = Vorlane::SharedPtr<Vorlane::Texture>();
        BatchFixture::TearDown();
    }

    void addKnownFont() {
        dir.write("Fonts/known.fnt", VorlaneTest::fontDescriptorXml(VorlaneTest::knownMetricsFont()));
        mFontPage = VorlaneTest::makeTestTexture(dir, "Fonts/known_0",
                                                 VorlaneTest::filledImage(256, 128, 255, 255, 255, 255));
        Vorlane::FontManager::getInstancePtr()->setImageBasePath(dir.path() + "/Fonts/");
        Vorlane::FontManager::getInstancePtr()->addFont("known", dir.file("Fonts/known.fnt"));
    }

    Vorlane::SharedPtr<Vorlane::Texture> solid(const char* name, unsigned char r, unsigned char g, unsigned char b) {
        return makeTexture(name, VorlaneTest::filledImage(4, 4, r, g, b, 255));
    }

    void draw(Vorlane::Widget& widget) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Vorlane::SpriteBatch batch;
        batch.start(Vorlane::SpriteBatch::OptimalLayered);
        widget.draw(&batch);
        batch.flush();
    }

    Pixel at(int x, int y) { return context().pixel(x, kSize - 1 - y); }

private:
    Vorlane::SharedPtr<Vorlane::Texture> mFontPage;
};

}  // namespace WidgetTest
