#include "FloaterFixture.h"
#include "InteractiveFixture.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Platform/OESExtensions.h"
#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <vector>

using KDRTest::TestFloater;
using KDRTest::buildFloater;
using KDRTest::expectNear;
using KDRTest::placePoint;
using KDRTest::propertiesOf;
using KDRTest::stillBody;
using TestSupport::HeadlessGLContext;
using Vorlane::GraphicsGL;
using Vorlane::SharedPtr;
using Vorlane::SpriteBatch;
using Vorlane::Vector2;

namespace {

const int kSize = 64;
const HeadlessGLContext::Pixel kRed = {255, 0, 0, 255};
const HeadlessGLContext::Pixel kClear = {0, 0, 0, 0};

// Draws in the batch's pixel projection (origin top left, y down) and reads it back.
class FloaterDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessGLContext& context = HeadlessGLContext::forProcess(1, kSize, kSize);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        GraphicsGL::getState() = GraphicsGL::State();
        delete Vorlane::FileManager::getInstancePtr();
        Vorlane::TextureManager::getManager()->clearCache();
        Vorlane::ScreenCoord::setScreenResolution(Vector2(kSize, kSize));
        GraphicsGL::setViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        SpriteBatch::setDefaultProjectionMatrix();
        GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        red = VorlaneTest::makeTestTexture(dir, "red", VorlaneTest::filledImage(4, 4, 255, 0, 0, 255));
        ASSERT_TRUE(red);
    }

    void TearDown() override {
        Vorlane::TextureManager::getManager()->clearCache();
        delete Vorlane::FileManager::getInstancePtr();
    }

    HeadlessGLContext::Pixel at(int x, int y) {
        return HeadlessGLContext::forProcess(1, kSize, kSize).pixel(x, kSize - 1 - y);
    }

    // A square ring from (16, 16) to (48, 48) whose body sprite is hidden from the plain
    // sprite pass, so that only the strip shows it.
    void makeBody(TestFloater& floater, const std::vector<uint32_t>& strip) {
        Vorlane::Sprite* body = new Vorlane::Sprite("IO_Sprite", Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), 0);
        body->addAnimation(SharedPtr<Vorlane::SpriteAnimation>(
            new Vorlane::SpriteAnimation("idle", red, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), Vector2(4.0f, 4.0f))));
        body->setAnimation("idle");
        body->setVisible(false);
        floater.addSprite(body, Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, "");
        buildFloater(floater, {KDRTest::clockwiseSquare(16.0f)}, stillBody());
        floater.mUVs = {Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(1.0f, 0.0f),
                        Vector2(0.5f, 0.5f)};
        floater.mVertIndices = strip;
        floater.mDrawPositions.assign(strip.size(), Vector2(0.0f, 0.0f));
        floater.mDrawUVs.assign(strip.size(), Vector2(0.0f, 0.0f));
    }

    void drawBackgroundPass(TestFloater& floater) {
        SpriteBatch batch;
        batch.start();
        floater.drawBackground(&batch);
        batch.flush();
    }

    TestSupport::TempDir dir;
    SharedPtr<Vorlane::Texture> red;
};

TEST_F(FloaterDrawingTest, TheBodyStripBendsWithThePoints) {
    TestFloater floater(Vector2(32.0f, 32.0f));
    // Padded by hand: corners 0, 1, 3, 2 cover the square.
    makeBody(floater, {0, 0, 1, 3, 2, 2});
    drawBackgroundPass(floater);
    EXPECT_EQ(at(20, 20), kRed);
    EXPECT_EQ(at(44, 44), kRed);
    EXPECT_EQ(at(54, 54), kClear);

    // Point 2 pulled out to (60, 60): the picture follows it there.
    glClear(GL_COLOR_BUFFER_BIT);
    placePoint(floater, 2, Vector2(60.0f, 60.0f));
    drawBackgroundPass(floater);
    EXPECT_EQ(at(54, 54), kRed);
    EXPECT_EQ(at(8, 8), kClear);
    // The frame's rectangle times the file's coordinates.
    expectNear(floater.mDrawUVs[2], floater.mUVs[1]);
    expectNear(floater.mDrawPositions[4], Vector2(60.0f, 60.0f));
}

TEST_F(FloaterDrawingTest, AnEntryPastThePointsStandsForTheCentre) {
    TestFloater floater(Vector2(32.0f, 32.0f));
    // One triangle: corner 0 (16, 16), corner 3 (48, 16) and the centre.
    makeBody(floater, {0, 0, 3, 4, 4});
    drawBackgroundPass(floater);
    expectNear(floater.mDrawPositions[3], Vector2(32.0f, 32.0f));
    EXPECT_EQ(at(32, 22), kRed);
    EXPECT_EQ(at(32, 42), kClear);
    EXPECT_EQ(at(20, 32), kClear);
}

TEST_F(FloaterDrawingTest, OnlyTheChosenPassDrawsAndAnEmptyStripDrawsNothing) {
    TestFloater floater(Vector2(32.0f, 32.0f));
    makeBody(floater, {0, 0, 1, 3, 2, 2});
    {
        // The objects pass leaves a floater that draws in the background alone.
        SpriteBatch batch;
        batch.start();
        floater.draw(&batch);
        batch.flush();
    }
    EXPECT_EQ(at(32, 32), kClear);

    TestFloater empty(Vector2(32.0f, 32.0f));
    makeBody(empty, {});
    drawBackgroundPass(empty);
    EXPECT_EQ(at(32, 32), kClear);
    // An index past the front sprites draws nothing either.
    SpriteBatch batch;
    batch.start();
    floater._drawSprite(&batch, 3, 0);
    batch.flush();
    EXPECT_EQ(at(32, 32), kClear);
}

}  // namespace
