/*
 * Draws ducks into a 64 x 64 headless GL context and judges the result by counting the pixels that
 * are not transparent. A test brings a duck to the wanted moment with update or run, then makes
 * one normal or one foreground pass through covered. The last test reads the fill level instead,
 * which moves with each draw and not with time, so there the number of passes matters as well.
 */
#include "DuckFixture.h"

#include "GameConstants.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "Platform/OESExtensions.h"

#include <gtest/gtest.h>

#include <vector>

using Cascadoria::StarSeed;
using namespace CascadoriaConstants;
using Vorlane::PropertyList;
using Vorlane::Vector2;

namespace {

class DuckDrawingTest : public KDRTest::DuckFixture {
protected:
    void SetUp() override {
        KDRTest::DuckFixture::SetUp();
        // Needs the GL context that the base SetUp has just checked. The tracked GL state is then
        // reset, so that nothing an earlier test set is taken as still in force.
        fetchOESEntryPoints();
        Vorlane::GraphicsGL::getState() = Vorlane::GraphicsGL::State();
    }

    static int coveredPixels(StarSeed* duck) { return covered(duck, false); }
    static int foregroundPixels(StarSeed* duck) { return covered(duck, true); }

    // Opaque pixels after one front pass of the duck, seen by a 16 x 16 camera on (10, 20): its
    // 2 x 2 sprites cover 8 x 8 pixels.
    static int covered(StarSeed* duck, bool foreground) {
        Vorlane::GraphicsGL::setViewport(0, 0, 64, 64);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Vector2 centre(10.0f, 20.0f);
        Vector2 size(16.0f, 16.0f);
        Vorlane::SpriteBatch::setCameraProjectionMatrix(centre, size);
        Vorlane::GraphicsGL::translate(0.0f, 0.0f, -0.5f);
        Vorlane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        Vorlane::SpriteBatch batch;
        batch.start();
        if (foreground) {
            duck->drawForeground(&batch);
        } else {
            duck->draw(&batch);
        }
        // Flushed before the pixels are read, or sprites still held in the batch would be missing
        // from the count.
        batch.flush();
        const std::vector<uint8_t> pixels = TestSupport::HeadlessGLContext::forProcess(1, 64, 64).readPixels(0, 0, 64, 64);
        int covered = 0;
        // Starts at 3 and goes in fours to read only the alpha bytes. The clear left them at 0, so
        // other values come from the duck.
        for (size_t i = 3; i < pixels.size(); i += 4) {
            covered += pixels[i] != 0 ? 1 : 0;
        }
        return covered;
    }
};

TEST_F(DuckDrawingTest, WaitingDuckDrawsAndAHiddenOneDoesNot) {
    StarSeed* duck = loadDuck(PropertyList());
    duck->update(kStep);
    // The full square is 64 pixels; 60 leaves some slack at the edges.
    EXPECT_GE(coveredPixels(duck), 60);

    StarSeed* hidden = loadDuck(props({{"StarType", "mega"}}));
    hidden->update(kStep);
    EXPECT_EQ(coveredPixels(hidden), 0);
    hidden->triggerPlatinumLightIntro(1.0f);
    // Runs a little longer than the one-second intro, so the duck is fully shown when it is drawn.
    run(hidden, 1.1f);
    EXPECT_GE(coveredPixels(hidden), 60);
}

TEST_F(DuckDrawingTest, SpiralIntroDrawsItsStreaksInTheForegroundInPlaceOfTheDuck) {
    StarSeed* normal = loadDuck(PropertyList());
    normal->update(kStep);
    // The foreground pass of a normal duck is empty, so pixels counted there below come from the
    // intro.
    EXPECT_EQ(foregroundPixels(normal), 0);

    StarSeed* duck = loadDuck(props({{"StarType", "teleport"}}));
    duck->triggerPlatinumIntro();
    // Halfway through the spiral its inner rings pass the centre.
    run(duck, 4.0f, 0.1f);
    EXPECT_EQ(coveredPixels(duck), 0);
    EXPECT_GT(foregroundPixels(duck), 20);
}

TEST_F(DuckDrawingTest, MegaShockwaveDrawsInTheForegroundForItsFourSeconds) {
    StarSeed* duck = loadDuck(props({{"StarType", "mega"}}));
    duck->triggerPlatinumIntro();
    run(duck, 1.0f, 0.25f);
    ASSERT_GT(duck->getShockwaveTimer(), 0.0f);
    // 1.75 s in, the ring runs 4.7 to 8.7 units out: in the camera's view.
    run(duck, 1.75f, 0.25f);
    // The ring around the duck, and the duck drawn again over it.
    EXPECT_GT(foregroundPixels(duck), coveredPixels(duck));
    // With the 1.75 s before, this makes four seconds since the timer was seen running, so the
    // shockwave must be over.
    run(duck, 2.25f, 0.25f);
    EXPECT_LE(duck->getShockwaveTimer(), 0.0f);
    EXPECT_EQ(foregroundPixels(duck), 0);
}

TEST_F(DuckDrawingTest, FillLevelEasesHalfwayToItsTargetAtEveryDraw) {
    StarSeed* duck = loadDuck(props({{"FillDirection", "down"}}));
    duck->update(kStep);
    coveredPixels(duck);
    // Each draw halves the distance to the target of 1: from 0.85 to 0.925, then to 0.9625.
    EXPECT_FLOAT_EQ(duck->getFillLevel(), 0.925f);
    coveredPixels(duck);
    EXPECT_FLOAT_EQ(duck->getFillLevel(), 0.9625f);

    run(duck, 0.4f);
    ASSERT_TRUE(offer(duck, FT_Rodur));
    // Taking in the particle moves the target to 0.8. Twenty halvings shrink the remaining gap
    // about a million times, far below the tolerance.
    for (int i = 0; i < 20; ++i) {
        coveredPixels(duck);
    }
    EXPECT_NEAR(duck->getFillLevel(), 0.8f, 1e-4f);
}

}  // namespace
