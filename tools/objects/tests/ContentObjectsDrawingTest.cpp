#include "ContentFixture.h"

#include "GameConstants.h"
#include "Interactive/AlgaeHider.h"
#include "Interactive/Floater.h"
#include "Interactive/FluidConverter.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "Interactive/YSwitch.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/SpriteBatch.h"
#include "Utilities/PropertyList.h"

#include "TestSupport/HeadlessGLContext.h"

#include <gtest/gtest.h>

#include <functional>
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
const HeadlessGLContext::Pixel kGoalPipe = {90, 120, 110, 255};
const HeadlessGLContext::Pixel kGoalBadge = {236, 150, 70, 255};
const HeadlessGLContext::Pixel kDrain = {70, 75, 85, 255};
const HeadlessGLContext::Pixel kNozzle = {170, 175, 190, 255};
const HeadlessGLContext::Pixel kTouchSpout = {80, 160, 200, 255};
const HeadlessGLContext::Pixel kMouth = {30, 35, 45, 255};
const HeadlessGLContext::Pixel kValve = {200, 60, 50, 255};
const HeadlessGLContext::Pixel kJunction = {100, 115, 130, 255};
const HeadlessGLContext::Pixel kToggle = {240, 210, 90, 255};
const HeadlessGLContext::Pixel kConverter = {140, 110, 90, 255};
const HeadlessGLContext::Pixel kConverterRodur = {60, 130, 230, 255};
const HeadlessGLContext::Pixel kEgg = {245, 240, 225, 255};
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

// At a scale of 20 around (64, 64), each object shows its picture over its shape in the
// objects pass, and nothing past it.
TEST_F(ContentObjectsDrawing, PipesSpoutsTheConverterAndFoodsShowTheirPicturesWhereTheyAre) {
    using Make = std::function<InteractiveObject*(Vector2, Vector2)>;
    const Make spout = [](Vector2 p, Vector2 s) {
        return new Cascadoria::Spout(p, 0.0f, s, nullptr, Cascadoria::Spout::ST_OpenSpout);
    };
    const Make converter = [](Vector2 p, Vector2 s) { return new Cascadoria::FluidConverter(p, 0.0f, s); };
    const Make food = [](Vector2 p, Vector2 s) { return new Cascadoria::AlgaeHider(p, 0.0f, s); };
    struct Probe {
        int dx, dy;
        HeadlessGLContext::Pixel seen;
    };
    const struct {
        const char* file;
        Make make;
        std::vector<Probe> probes;
    } cases[] = {
        // 48 pixels across, its badge 16 in the middle.
        {"/Objects/basic_drain.hs",
         spout,
         {{0, 0, kGoalBadge}, {14, 0, kGoalPipe}, {0, -14, kGoalPipe}, {-20, 20, kGoalPipe}, {28, 0, kClear}}},
        // The second character's pipe hides the first one's badge.
        {"/Objects/broken_pipe_bartle.hs", spout, {{0, 0, kGoalPipe}, {14, 0, kGoalPipe}, {0, 28, kClear}}},
        {"/Objects/drain.hs", spout, {{0, 0, kDrain}, {16, -16, kDrain}, {23, 0, kClear}, {0, -23, kClear}}},
        // The mouth on the side it pours from, 6 pixels below the middle.
        {"/Objects/water_spout.hs", spout, {{0, 0, kNozzle}, {4, 4, kNozzle}, {0, -6, kMouth}, {11, 0, kClear}}},
        // Round: its corners stay clear. The valve bar across the middle, the mouth 14 below.
        {"/Objects/touch_spout.hs",
         spout,
         {{0, 0, kValve}, {0, 8, kTouchSpout}, {0, -14, kMouth}, {14, 14, kClear}}},
        {"/Objects/converter_mud_to_rodur.hs",
         converter,
         {{0, 0, kConverterRodur}, {15, 0, kConverter}, {-15, 15, kConverter}, {23, 0, kClear}}},
        {"/Objects/food_egg.hs", food, {{0, 0, kEgg}, {0, 6, kEgg}, {8, 8, kClear}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        glClear(GL_COLOR_BUFFER_BIT);
        std::unique_ptr<InteractiveObject> object(c.make(Vector2(64.0f, 64.0f), Vector2(20.0f, 20.0f)));
        load(*object, c.file, Vorlane::PropertyList());
        drawBackgroundPass(*object);
        EXPECT_EQ(at(64, 64), kClear);
        drawObjectsPass(*object);
        for (const Probe& probe : c.probes) {
            EXPECT_EQ(at(64 + probe.dx, 64 + probe.dy), probe.seen) << probe.dx << ", " << probe.dy;
        }
    }
}

// The Y-switch's bar lies along one diagonal of its body when the right branch is open and
// along the mirrored one when the left is: at a scale of 20 the bar is 40 by 8 pixels, and
// the probes sit 14 pixels out along each diagonal, 60 degrees from the horizontal.
TEST_F(ContentObjectsDrawing, TheYSwitchBarShowsWhichBranchIsOpen) {
    const struct {
        int dx, dy;
    } first[] = {{7, -12}, {-8, 11}}, second[] = {{-8, -12}, {7, 11}};
    bool firstDiagonal[2] = {false, false};
    for (int right = 1; right >= 0; --right) {
        SCOPED_TRACE(right ? "right" : "left");
        glClear(GL_COLOR_BUFFER_BIT);
        Cascadoria::YSwitch junction(Vector2(64.0f, 64.0f), 0.0f, Vector2(20.0f, 20.0f));
        Vorlane::PropertyList properties;
        properties.setValueForKey("YSwitchPosition", Vorlane::Property(right));
        load(junction, "/Objects/yswitch.hs", properties);
        ASSERT_EQ(junction.getYSwitchPosition(), right == 1);
        drawObjectsPass(junction);
        EXPECT_EQ(at(64, 64), kToggle);
        EXPECT_EQ(at(64 + 20, 64), kJunction);
        EXPECT_EQ(at(64 + 26, 64), kClear);
        firstDiagonal[right] = at(64 + first[0].dx, 64 + first[0].dy) == kToggle;
        for (const auto& probe : first) {
            EXPECT_EQ(at(64 + probe.dx, 64 + probe.dy), firstDiagonal[right] ? kToggle : kJunction)
                << probe.dx << ", " << probe.dy;
        }
        for (const auto& probe : second) {
            EXPECT_EQ(at(64 + probe.dx, 64 + probe.dy), firstDiagonal[right] ? kJunction : kToggle)
                << probe.dx << ", " << probe.dy;
        }
    }
    EXPECT_NE(firstDiagonal[0], firstDiagonal[1]);
}

}  // namespace
