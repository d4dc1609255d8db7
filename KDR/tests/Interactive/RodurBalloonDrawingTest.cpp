#include "FloaterDrawingFixture.h"

#include <gtest/gtest.h>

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
using Vorlane::Vector2;

namespace {

const HeadlessGLContext::Pixel kRed = {255, 0, 0, 255};
const HeadlessGLContext::Pixel kGreen = {0, 255, 0, 255};
const HeadlessGLContext::Pixel kBlue = {0, 0, 255, 255};
const HeadlessGLContext::Pixel kYellow = {255, 255, 0, 255};

class RodurBalloonDrawingTest : public KDRTest::FloaterDrawingFixture {};

TEST_F(RodurBalloonDrawingTest, TheFluidThatDominatesPicksTheOverlay) {
    const struct {
        const char* name;
        std::vector<std::pair<FluidType, unsigned int>> pours;
        HeadlessGLContext::Pixel seen;
    } cases[] = {
        {"empty: the body alone", {}, kRed},
        {"water alone wins no overlay", {{FT_Rodur, 3}}, kRed},
        {"contaminated", {{FT_Contaminated, 3}}, kGreen},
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

}  // namespace
