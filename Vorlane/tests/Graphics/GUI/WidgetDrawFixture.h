#pragma once

#include "../BatchFixture.h"
#include "WidgetRecorder.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"

namespace WidgetTest {

// A widget manager on a 64 by 64 screen, drawn into the real headless context with alpha
// blending, and read back in screen pixels (y down).
class WidgetDrawFixture : public VorlaneTest::BatchFixture {
public:
    typedef TestSupport::HeadlessGLContext::Pixel Pixel;

protected:
    void SetUp() override {
        BatchFixture::SetUp();
        Vorlane::ScreenCoord::setScreenResolution(Vorlane::Vector2(kSize, kSize));
        Vorlane::GraphicsGL::setViewport(0, 0, kSize, kSize);
        Vorlane::SpriteBatch::setDefaultProjectionMatrix();
        Vorlane::GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        Vorlane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // The widgets go before the textures they hold.
    void TearDown() override {
        manager.clearAndDestroyAllWidgets();
        BatchFixture::TearDown();
    }

    void draw() {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Vorlane::SpriteBatch batch;
        batch.start(Vorlane::SpriteBatch::OptimalLayered);
        manager.drawAll(batch);
        batch.flush();
    }

    Pixel at(int x, int y) { return context().pixel(x, kSize - 1 - y); }

    RecordingHandler handler;
    Vorlane::WidgetManager manager{&handler, Vorlane::Vector2(kSize, kSize)};
};

}  // namespace WidgetTest
