#include "ContentFixture.h"

#include "GameConstants.h"
#include "Interactive/Floater.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/SpriteBatch.h"
#include "Utilities/PropertyList.h"

#include "TestSupport/HeadlessGLContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using Cascadoria::Floater;
using Cascadoria::InteractiveObject;
using Cascadoria::RodurBalloon;
using ContentTest::Reports;
using TestSupport::HeadlessGLContext;
using Vorlane::Vector2;

namespace {

// The flat inner colours of the shipped parts (the list of the objects' art).
const HeadlessGLContext::Pixel kPlank = {150, 105, 60, 255};
const HeadlessGLContext::Pixel kBalloon = {70, 140, 230, 255};
const HeadlessGLContext::Pixel kContaminated = {120, 160, 60, 255};
const HeadlessGLContext::Pixel kSteam = {215, 220, 230, 255};
const HeadlessGLContext::Pixel kMud = {130, 90, 50, 255};
const HeadlessGLContext::Pixel kKnot = {40, 100, 200, 255};
const HeadlessGLContext::Pixel kClear = {0, 0, 0, 0};

// The shipped soft bodies loaded from the staged content and drawn in the batch's pixel
// projection, one world unit a pixel before the object's scale.
class ContentObjectsDrawing : public ContentTest::ContentFixture {
protected:
    void SetUp() override {
        ContentTest::ContentFixture::SetUp();
        usePixelProjection();
    }

    static void load(InteractiveObject& object, const std::string& file, const Vorlane::PropertyList& properties) {
        Reports reports;
        object.init(file, properties, Vorlane::makeMemberCallback(&reports, &Reports::onLoaded));
        ASSERT_EQ(reports.objects, std::vector<InteractiveObject*>{&object});
        ASSERT_FALSE(object.hasLoadFailed());
    }

    static void drawBackgroundPass(InteractiveObject& object) {
        Vorlane::SpriteBatch batch;
        batch.start();
        object.drawBackground(&batch);
        batch.flush();
    }

    static void drawObjectsPass(InteractiveObject& object) {
        Vorlane::SpriteBatch batch;
        batch.start();
        object.draw(&batch);
        batch.flush();
    }

    // A balloon that keeps a scale of 40, however full: radius 20 pixels.
    static Vorlane::PropertyList fixedScale() {
        Vorlane::PropertyList properties;
        properties.setValueForKey("MinScale", Vorlane::Property(std::string("40 40")));
        properties.setValueForKey("MaxScale", Vorlane::Property(std::string("40 40")));
        return properties;
    }

    static HeadlessGLContext::Pixel atPoint(const Floater& floater, int point, Vector2 offset) {
        const Vector2 p = floater.getPointParticles()->getParticle(point).position + offset;
        return at(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

// The plank, 100 by 30 pixels at scale 25 around (64, 64), shows its wood over its ring of
// points and follows them when they move, rather than its rigid pose.
TEST_F(ContentObjectsDrawing, ThePlankStretchesItsWoodOverItsPoints) {
    Floater plank(Vector2(64.0f, 64.0f), 0.0f, Vector2(25.0f, 25.0f));
    load(plank, "/Objects/floater_plank.hs", Vorlane::PropertyList());
    ASSERT_TRUE(plank.getPointParticles());

    const struct {
        int x, y;
        HeadlessGLContext::Pixel seen;
    } flat[] = {
        {64, 64, kPlank}, {19, 64, kPlank}, {109, 64, kPlank}, {64, 54, kPlank}, {64, 74, kPlank},
        {8, 64, kClear},  {120, 64, kClear}, {64, 44, kClear}, {64, 84, kClear},
    };
    drawBackgroundPass(plank);
    for (const auto& c : flat) {
        EXPECT_EQ(at(c.x, c.y), c.seen) << c.x << ", " << c.y;
    }
    // Nothing in the objects pass: the plank draws behind the fluid.
    glClear(GL_COLOR_BUFFER_BIT);
    drawObjectsPass(plank);
    EXPECT_EQ(at(64, 64), kClear);

    // The right end's four points (1.7 to 2 across) pushed 20 pixels down take the wood along.
    for (int point = 2; point <= 5; ++point) {
        plank.getPointParticles()->getParticle(point).position += Vector2(0.0f, 20.0f);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    drawBackgroundPass(plank);
    EXPECT_EQ(at(100, 84), kPlank);
    EXPECT_EQ(at(100, 56), kClear);
    EXPECT_EQ(at(19, 64), kPlank);
}

// The balloon at a fixed scale of 40 (radius 20) around (64, 64): the body over its ring,
// the knot at the mouth point (point 0, (64, 84)), and the overlay of the fluid that wins.
TEST_F(ContentObjectsDrawing, TheBalloonShowsItsBodyItsKnotAndTheOverlayOfItsFluid) {
    const struct {
        const char* name;
        std::vector<std::pair<CascadoriaConstants::FluidType, unsigned int>> pours;
        HeadlessGLContext::Pixel body;
    } cases[] = {
        {"empty", {}, kBalloon},
        {"water", {{CascadoriaConstants::FT_Rodur, 5}}, kBalloon},
        // Its own place, apart from the mouth's, so the knot is not stretched over the body.
        {"contaminated", {{CascadoriaConstants::FT_Contaminated, 5}}, kContaminated},
        {"steam", {{CascadoriaConstants::FT_Steam, 5}}, kSteam},
        {"mud", {{CascadoriaConstants::FT_Mud, 5}}, kMud},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        RodurBalloon balloon(Vector2(64.0f, 64.0f), 0.0f, Vector2(40.0f, 40.0f));
        load(balloon, "/Objects/rodur_balloon.hs", fixedScale());
        ASSERT_TRUE(balloon.getPointParticles());
        for (const auto& pour : c.pours) {
            balloon.addFluidParticles(pour.first, 0.0f, pour.second);
        }
        drawBackgroundPass(balloon);
        EXPECT_EQ(at(64, 64), c.body);
        EXPECT_EQ(at(50, 60), c.body);
        // Past the bottom of the ring the knot shows alone; past the knot, nothing.
        EXPECT_EQ(atPoint(balloon, 0, Vector2(0.0f, 1.0f)), kKnot);
        EXPECT_EQ(atPoint(balloon, 0, Vector2(0.0f, 8.0f)), kClear);
        EXPECT_EQ(atPoint(balloon, 3, Vector2(4.0f, 0.0f)), kClear);
        EXPECT_EQ(atPoint(balloon, 9, Vector2(-4.0f, 0.0f)), kClear);
    }
}

// Hanging from a spout whose mouth is at (64, 104), the balloon hides its knot and draws
// its neck from 40 % of the way to its mouth point, (64, 72), into the mouth.
TEST_F(ContentObjectsDrawing, AHangingBalloonDrawsItsNeckIntoTheSpout) {
    RodurBalloon balloon(Vector2(64.0f, 64.0f), 0.0f, Vector2(40.0f, 40.0f));
    load(balloon, "/Objects/rodur_balloon.hs", fixedScale());
    std::unique_ptr<Cascadoria::Spout> spout(new Cascadoria::Spout(Vector2(64.0f, 124.0f), 0.0f, Vector2(1.0f, 1.0f),
                                                                   nullptr, Cascadoria::Spout::ST_OpenSpout));
    spout->setOffsetToMouth(Vector2(0.0f, -20.0f));
    balloon.attachToSpout(spout.get());

    drawBackgroundPass(balloon);
    EXPECT_EQ(at(64, 64), kBalloon);
    EXPECT_EQ(at(64, 85), kClear);
    glClear(GL_COLOR_BUFFER_BIT);
    drawObjectsPass(balloon);
    for (int y : {78, 86, 94}) {
        EXPECT_EQ(at(64, y), kBalloon) << y;
    }
    EXPECT_EQ(at(64, 110), kClear);
    EXPECT_EQ(at(64, 60), kClear);

    // Let go, the knot is back and the neck gone.
    balloon.attachToSpout(nullptr);
    glClear(GL_COLOR_BUFFER_BIT);
    drawObjectsPass(balloon);
    EXPECT_EQ(at(64, 90), kClear);
    drawBackgroundPass(balloon);
    EXPECT_EQ(at(64, 85), kKnot);
}

}  // namespace
