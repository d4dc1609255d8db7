#include "FloaterDrawingFixture.h"
#include "InteractiveFixture.h"

#include <gtest/gtest.h>

#include <vector>

using KDRTest::TestFloater;
using KDRTest::expectNear;
using KDRTest::placePoint;
using KDRTest::stillBody;
using TestSupport::HeadlessGLContext;
using Vorlane::Vector2;

namespace {

const HeadlessGLContext::Pixel kRed = {255, 0, 0, 255};
const HeadlessGLContext::Pixel kClear = {0, 0, 0, 0};

class FloaterDrawingTest : public KDRTest::FloaterDrawingFixture {
protected:
    void makeRedBody(TestFloater& floater, const std::vector<uint32_t>& strip) {
        addStripSprite(floater, colour("red", 255, 0, 0));
        makeBody(floater, strip, stillBody());
    }
};

TEST_F(FloaterDrawingTest, TheBodyStripBendsWithThePoints) {
    TestFloater floater(Vector2(32.0f, 32.0f));
    // Padded by hand: corners 0, 1, 3, 2 cover the square.
    makeRedBody(floater, {0, 0, 1, 3, 2, 2});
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
    makeRedBody(floater, {0, 0, 3, 4, 4});
    drawBackgroundPass(floater);
    expectNear(floater.mDrawPositions[3], Vector2(32.0f, 32.0f));
    EXPECT_EQ(at(32, 22), kRed);
    EXPECT_EQ(at(32, 42), kClear);
    EXPECT_EQ(at(20, 32), kClear);
}

TEST_F(FloaterDrawingTest, OnlyTheChosenPassDrawsAndAnEmptyStripDrawsNothing) {
    TestFloater floater(Vector2(32.0f, 32.0f));
    makeRedBody(floater, {0, 0, 1, 3, 2, 2});
    // The objects pass leaves a floater that draws in the background alone.
    drawObjectsPass(floater);
    EXPECT_EQ(at(32, 32), kClear);

    TestFloater empty(Vector2(32.0f, 32.0f));
    makeRedBody(empty, {});
    drawBackgroundPass(empty);
    EXPECT_EQ(at(32, 32), kClear);
    // An index past the front sprites draws nothing either.
    Vorlane::SpriteBatch batch;
    batch.start();
    floater._drawSprite(&batch, 3, 0);
    batch.flush();
    EXPECT_EQ(at(32, 32), kClear);
}

}  // namespace
