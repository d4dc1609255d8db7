#include "FloaterDrawingFixture.h"

#include "Interactive/Spout.h"

#include <gtest/gtest.h>

#include <memory>

#include <utility>
#include <vector>

using CascadoriaConstants::FT_Contaminated;
using CascadoriaConstants::FT_Mud;
using CascadoriaConstants::FT_Rodur;
using CascadoriaConstants::FT_Steam;
using CascadoriaConstants::FluidType;
using KDRTest::TestBalloon;
using KDRTest::stillBody;
using KDRTest::withEntries;
using TestSupport::HeadlessGLContext;
using Vorlane::SharedPtr;
using Vorlane::Sprite;
using Vorlane::SpriteAnimation;
using Vorlane::Texture;
using Vorlane::Vector2;

namespace {

const HeadlessGLContext::Pixel kBalloonRed = {255, 0, 0, 255};
const HeadlessGLContext::Pixel kBalloonGreen = {0, 255, 0, 255};
const HeadlessGLContext::Pixel kBlue = {0, 0, 255, 255};
const HeadlessGLContext::Pixel kYellow = {255, 255, 0, 255};

const HeadlessGLContext::Pixel kBalloonClear = {0, 0, 0, 0};

class RodurBalloonDrawingTest : public KDRTest::FloaterDrawingFixture {
protected:
    // Red on the left half, green on the right, so that a pixel tells which side of the
    // texture it shows.
    SharedPtr<Texture> splitTexture() {
        ContentTools::RgbaImage image(4, 4);
        for (unsigned int y = 0; y < 4; ++y) {
            for (unsigned int x = 0; x < 4; ++x) {
                image.set(x, y, x < 2 ? 255 : 0, x < 2 ? 0 : 255, 0, 255);
            }
        }
        SharedPtr<Texture> texture = VorlaneTest::makeTestTexture(dir, "split", image);
        EXPECT_TRUE(texture);
        return texture;
    }

    // A mouth sprite whose "spout" frame is the split texture and "bind" a blue one.
    void addMouthSprite(Cascadoria::InteractiveObject& object) {
        const Vector2 origin(0.0f, 0.0f);
        const Vector2 unit(1.0f, 1.0f);
        Sprite* sprite = new Sprite("IO_Sprite", origin, 0.0f, unit, 0);
        sprite->addAnimation(SharedPtr<SpriteAnimation>(
            new SpriteAnimation("bind", colour("blue", 0, 0, 255), origin, unit, Vector2(4.0f, 4.0f))));
        sprite->addAnimation(
            SharedPtr<SpriteAnimation>(new SpriteAnimation("spout", splitTexture(), origin, unit, Vector2(4.0f, 4.0f))));
        sprite->setAnimation("bind");
        sprite->setVisible(false);
        object.addSprite(sprite, origin, 0.0f, unit, true, "");
    }
};

TEST_F(RodurBalloonDrawingTest, TheFluidThatDominatesPicksTheOverlay) {
    const struct {
        const char* name;
        std::vector<std::pair<FluidType, unsigned int>> pours;
        HeadlessGLContext::Pixel seen;
    } cases[] = {
        {"empty: the body alone", {}, kBalloonRed},
        {"water alone wins no overlay", {{FT_Rodur, 3}}, kBalloonRed},
        {"contaminated", {{FT_Contaminated, 3}}, kBalloonGreen},
        {"steam", {{FT_Steam, 3}, {FT_Rodur, 1}}, kBlue},
        {"mud", {{FT_Mud, 3}, {FT_Rodur, 1}}, kYellow},
        // Ties go to contaminated water, then steam, then mud.
        {"steam ties mud", {{FT_Steam, 2}, {FT_Mud, 2}}, kBlue},
        {"mud ties the rest", {{FT_Mud, 2}, {FT_Rodur, 2}}, kYellow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        TestBalloon balloon(Vector2(32.0f, 32.0f), 0.0f, Vector2(1.0f, 1.0f));
        // Body, contaminated, steam, an unused sprite, mud: the default overlay indices.
        addStripSprite(balloon, colour("red", 255, 0, 0));
        addStripSprite(balloon, colour("green", 0, 255, 0));
        addStripSprite(balloon, colour("blue", 0, 0, 255));
        addStripSprite(balloon, colour("white", 255, 255, 255));
        addStripSprite(balloon, colour("yellow", 255, 255, 0));
        makeBody(balloon, {0, 0, 1, 3, 2, 2},
                 withEntries(stillBody(), {{"MinScale", "1 1"}, {"MaxScale", "1 1"}, {"MouthSpriteIndex", "3"}}));
        for (const auto& pour : c.pours) {
            balloon.addFluidParticles(pour.first, 0.0f, pour.second);
        }
        drawBackgroundPass(balloon);
        EXPECT_EQ(at(32, 32), c.seen);
        EXPECT_EQ(at(8, 8), (HeadlessGLContext::Pixel{0, 0, 0, 0}));
    }
}

// The neck runs from 40 % of the way from the centre (32, 40) to the attach point (32, 34),
// i.e. from y 37.6, to the mouth at (32, 20), 4 wide, its u running from 0 on the right
// to 1 on the left; it shows the mouth's "spout" frame and only while the balloon hangs.
TEST_F(RodurBalloonDrawingTest, AHangingBalloonDrawsItsNeckToTheMouthInTheObjectsPass) {
    TestBalloon balloon(Vector2(32.0f, 40.0f), 0.0f, Vector2(1.0f, 1.0f));
    addStripSprite(balloon, colour("white", 255, 255, 255));
    addMouthSprite(balloon);
    KDRTest::buildFloater(balloon,
                          {{Vector2(0.0f, -6.0f), Vector2(6.0f, 0.0f), Vector2(0.0f, 6.0f), Vector2(-6.0f, 0.0f)}},
                          withEntries(stillBody(), {{"MinScale", "1 1"}, {"MaxScale", "1 1"}}));
    std::unique_ptr<Cascadoria::Spout> spout(new Cascadoria::Spout(Vector2(32.0f, 10.0f), 0.0f, Vector2(1.0f, 1.0f),
                                                                   nullptr, Cascadoria::Spout::ST_OpenSpout));
    spout->setOffsetToMouth(Vector2(0.0f, 10.0f));
    balloon.attachToSpout(spout.get());

    const struct {
        int x;
        int y;
        HeadlessGLContext::Pixel seen;
    } hanging[] = {
        {33, 22, kBalloonRed},   {33, 28, kBalloonRed},   {33, 35, kBalloonRed},    // u 1/8: the texture's left
        {30, 22, kBalloonGreen}, {30, 28, kBalloonGreen}, {30, 35, kBalloonGreen},  // u 7/8: its right
        {36, 28, kBalloonClear}, {27, 28, kBalloonClear},                           // beyond the half width
        {32, 16, kBalloonClear}, {32, 40, kBalloonClear},                           // past the mouth, short of the body
    };
    drawObjectsPass(balloon);
    for (const auto& c : hanging) {
        EXPECT_EQ(at(c.x, c.y), c.seen) << c.x << ", " << c.y;
    }

    // Free, the objects pass has nothing to draw.
    glClear(GL_COLOR_BUFFER_BIT);
    balloon.attachToSpout(nullptr);
    drawObjectsPass(balloon);
    for (const auto& c : hanging) {
        EXPECT_EQ(at(c.x, c.y), kBalloonClear) << c.x << ", " << c.y;
    }
}

}  // namespace
