#include "ShowerCurtain.h"

#include "Drawing/DrawingFixture.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cmath>

using namespace Vorlane;
using namespace DrawingTest;
using Cascadoria::ShowerCurtain;

namespace {

class ShowerCurtainTest : public DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        mResolution = ScreenCoord::getScreenResolution();
        mDesign = ScreenCoord::getDesignResolution();
        // Gravity as designed, unscaled.
        ScreenCoord::setDesignResolution(mResolution);
    }

    void TearDown() override {
        ScreenCoord::setScreenResolution(mResolution);
        ScreenCoord::setDesignResolution(mDesign);
        DrawingFixture::TearDown();
    }

    Vector2 mResolution;
    Vector2 mDesign;
};

TEST_F(ShowerCurtainTest, NineByTwelveCellsMakeTheirParticlesAndStrip) {
    ShowerCurtain curtain;
    curtain.init(140.0f, 120.0f, 9, 12, Vector2(-10.0f, -5.0f), 1.0f, 1.0f);
    EXPECT_EQ(10, curtain.getColumns());
    EXPECT_EQ(13, curtain.getRows());
    EXPECT_EQ(130u, curtain.getParticles().getNumLiveParticles());
    EXPECT_EQ(264, curtain.getVertexCount());
    EXPECT_EQ(Vector2(-10.0f, -5.0f), curtain.getParticlePosition(0, 0));
    EXPECT_EQ(Vector2(-10.0f + 9 * 140.0f / 9, -5.0f + 12 * 10.0f), curtain.getParticlePosition(9, 12));
}

// Stretched to its rest lengths the cloth is lit fully; where it is squeezed to half, each
// squeezed link gives 60 %.
TEST_F(ShowerCurtainTest, FoldsAreDrawnDarker) {
    ShowerCurtain curtain;
    curtain.init(40.0f, 40.0f, 4, 4, Vector2::Zero, 1.0f, 1.0f);
    EXPECT_EQ(Color(255, 255, 255, 255), curtain._getLightingForVert(2, 2));

    ShowerCurtain gathered;
    gathered.init(40.0f, 40.0f, 4, 4, Vector2::Zero, 1.0f, 0.5f);
    // Left and right links at half length, up and down at rest: (0.6 + 0.6 + 1 + 1) / 4.
    const Color grey = gathered._getLightingForVert(2, 2);
    EXPECT_NEAR(0.8f * 255.0f, grey.r, 1.0f);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(255, grey.a);
}

// The pinned row stays where it is put; the cloth below it falls, the links hold it
// together, and the top row slides without picking up speed.
TEST_F(ShowerCurtainTest, TheClothHangsFromItsTopRow) {
    ShowerCurtain curtain;
    curtain.init(40.0f, 40.0f, 4, 4, Vector2::Zero, 1.0f, 0.5f);
    for (int i = 0; i < 60; ++i) {
        curtain.update(1.0f / 30.0f);
    }
    EXPECT_EQ(Vector2(10.0f, 0.0f), curtain.getParticlePosition(2, 0));
    const Vector2 bottom = curtain.getParticlePosition(0, 4);
    EXPECT_GT(bottom.y, 30.0f);
    EXPECT_LT(bottom.y, 80.0f);

    curtain.setTopLeftPosition(Vector2(100.0f, 0.0f), 1.0f);
    EXPECT_EQ(Vector2(120.0f, 0.0f), curtain.getParticlePosition(2, 0));
    for (int i = 0; i < 120; ++i) {
        curtain.update(1.0f / 30.0f);
    }
    EXPECT_EQ(Vector2(120.0f, 0.0f), curtain.getParticlePosition(2, 0));
    EXPECT_NEAR(120.0f, curtain.getParticlePosition(2, 4).x, 3.0f);
}

// Drawn straight through GL: the cloth covers its rectangle in the texture's colour and
// leaves the rest of the screen alone.
TEST_F(ShowerCurtainTest, TheClothIsDrawnTextured) {
    ShowerCurtain curtain;
    curtain.init(64.0f, 40.0f, 4, 4, Vector2(32.0f, 10.0f), 1.0f, 1.0f);
    curtain.setTexture(solidTexture(Color(0, 200, 0, 255)));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SpriteBatch batch;
    batch.start(SpriteBatch::OptimalLayered);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    GraphicsGL::createOrthoProjection(0.0f, kWidth, kHeight, 0.0f, 0.1f, 1.0f);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    GraphicsGL::translate(0.0f, 0.0f, -0.11f);
    GraphicsGL::setAlphaBlending(false, GL_ONE, GL_ZERO);
    curtain.draw(&batch);
    batch.flush();
    // Pixel rows count from the bottom; screen rows from the top.
    const auto pixel = [](int x, int y) {
        return TestSupport::HeadlessGLContext::forProcess(1, kWidth, kHeight).pixel(x, kHeight - 1 - y);
    };
    EXPECT_EQ(200, pixel(64, 30)[1]);
    EXPECT_EQ(0, pixel(64, 30)[0]);
    EXPECT_EQ(0, pixel(10, 30)[1]);
    EXPECT_EQ(0, pixel(64, 60)[1]);
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

}  // namespace
