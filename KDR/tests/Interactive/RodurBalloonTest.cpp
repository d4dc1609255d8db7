/*
 * Checks a RodurBalloon from filling to popping: the stored fluid sets its size, springs and
 * gravity, a Spout can hold it, and taps, ooze or stretching end it. A test builds a balloon,
 * usually through buildBalloon(), pours with addFluidParticles(), and compares the events that a
 * BalloonReports callback collected, in order. The moment the callback is set matters, because
 * pours and detachments report too; some tests set it only after their preparation. Balloon and
 * spout point at each other, and both links have to be cleared when either one goes.
 */
#include "FloaterFixture.h"
#include "InteractiveFixture.h"

#include "Interactive/Spout.h"

#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using Cascadoria::ParticleDescription;
using Cascadoria::RodurBalloon;
using Cascadoria::Spout;
using CascadoriaConstants::FT_Contaminated;
using CascadoriaConstants::FT_Lava;
using CascadoriaConstants::FT_Mud;
using CascadoriaConstants::FT_Rodur;
using CascadoriaConstants::FT_Steam;
using CascadoriaConstants::FluidType;
using KDRTest::BalloonReports;
using KDRTest::FluidBox;
using KDRTest::TestBalloon;
using KDRTest::buildFloater;
using KDRTest::clockwiseSquare;
using KDRTest::expectNear;
using KDRTest::placePoint;
using KDRTest::point;
using KDRTest::propertiesOf;
using KDRTest::stillBody;
using KDRTest::withEntries;
using Vorlane::PropertyList;
using Vorlane::Vector2;

namespace {

typedef RodurBalloon::RodurBalloonCallbackReason Reason;
typedef RodurBalloon::RodurBalloonStoredParticle Stored;

// A balloon of a unit square, moved only by what a test does.
void buildBalloon(TestBalloon& balloon, const PropertyList& extra = PropertyList()) {
    PropertyList properties = stillBody();
    // Entries of extra replace those of stillBody with the same name, so a test can change one
    // value and keep the rest.
    for (const auto& entry : extra) {
        properties[entry.first] = entry.second;
    }
    buildFloater(balloon, {clockwiseSquare(0.5f)}, properties);
}

std::unique_ptr<Spout> makeSpout() {
    return std::unique_ptr<Spout>(
        new Spout(Vector2(0.0f, 10.0f), 0.0f, Vector2(1.0f, 1.0f), nullptr, Spout::ST_OpenSpout));
}

// A spout placed so that it holds a balloon's attach point where it already is.
std::unique_ptr<Spout> spoutHolding(const Vector2& point) {
    std::unique_ptr<Spout> spout = makeSpout();
    // The mouth moves with the spout, so shifting the spout by the gap from mouth to point lays
    // the mouth on the point. Hanging a balloon there then doesn't pull its ring out of shape. The
    // 0.4 has to match the mouth position at which a balloon is held, the one
    // AHangingBalloonHoldsItsAttachPointAtTheMouth compares with.
    spout->setLocalPosition(spout->getLocalPosition() + point - spout->getWorldMouthPosition(0.4f));
    return spout;
}

// Keeps the stored order, so a test compares which particle has which type and not just how many
// there are of each.
std::vector<FluidType> typesOf(const std::vector<Stored>& particles) {
    std::vector<FluidType> types;
    for (const Stored& particle : particles) {
        types.push_back(particle.fluidType);
    }
    return types;
}

TEST(RodurBalloonTest, TheScaleTheSpringsAndTheStretchReferenceFollowTheFill) {
    // Fill is (count - 15) / (50 - 15), held between 0 and 1. Up to 15 particles leave the balloon
    // at its minimum, and 32 give 17 / 35, about 0.486.
    const struct {
        unsigned int count;
        float fill;
    } cases[] = {
        {0, 0.0f}, {15, 0.0f}, {32, 17.0f / 35.0f}, {50, 1.0f},
        // No more than the capacity is taken.
        {80, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        TestBalloon balloon(Vector2(0.0f, 0.0f), 0.0f, Vector2(2.35f, 2.35f));
        EXPECT_EQ(balloon.getInteractiveType(), Cascadoria::InteractiveObject::IT_RodurBalloon);
        buildBalloon(balloon);
        balloon.addFluidParticles(FT_Rodur, 0.0f, c.count);
        EXPECT_EQ(balloon.getStoredParticles().size(), std::min(c.count, 50u));
        EXPECT_NEAR(balloon.getCapacityInterpVal(), c.fill, 1e-6f);
        // The scale runs from 2.35 to 4 with the fill: 32 particles give 2.35 + 1.65 x 0.486,
        // about 3.15.
        const float scale = 2.35f + (4.0f - 2.35f) * c.fill;
        expectNear(balloon.getLocalScale(), Vector2(scale, scale));
        // Edge springs are one unit long in the file.
        EXPECT_NEAR(balloon.mSprings[0].restLength, scale, 1e-4f);
        // The initial rest length stays at the build scale however full the balloon gets, while
        // restLength follows the fill.
        EXPECT_NEAR(balloon.mSprings[0].initialRestLength, 2.35f, 1e-4f);
        // The reference is a corner's distance from the centre, sqrt(0.5) for a unit square, times
        // the scale: about 1.66 at 2.35 and 2.83 at 4.
        EXPECT_NEAR(balloon.mStretchReference, std::sqrt(0.5f) * scale, 1e-4f);
    }
}

TEST(RodurBalloonTest, EqualMinimumAndMaximumCountsStepAtTheMaximum) {
    TestBalloon balloon;
    // With both counts at 20, (count - min) / (max - min) would divide by zero, so the fill has to
    // jump instead: 0 at 19 particles and 1 at 20.
    buildBalloon(balloon, propertiesOf({{"MinParticles", "20"}, {"MaxParticles", "20"}}));
    balloon.addFluidParticles(FT_Rodur, 0.0f, 19);
    EXPECT_EQ(balloon.getCapacityInterpVal(), 0.0f);
    expectNear(balloon.getLocalScale(), Vector2(2.35f, 2.35f));
    balloon.addFluidParticles(FT_Rodur, 0.0f, 1);
    EXPECT_EQ(balloon.getCapacityInterpVal(), 1.0f);
    expectNear(balloon.getLocalScale(), Vector2(4.0f, 4.0f));
}

TEST(RodurBalloonTest, ContaminatedWaterSpoilsTheWaterAndMudItMeets) {
    // Particles change type in place, so the order of pouring shows in the result. In the second
    // row the mud at first stays mud beside the contaminated particle; the water poured next turns
    // contaminated, and the stored mud turns with it. In the third row the mud comes last and
    // stays mud, because incoming mud sets off no change.
    const struct {
        const char* name;
        std::vector<std::pair<FluidType, unsigned int>> pours;
        std::vector<FluidType> stored;
    } cases[] = {
        {"contaminated poured on water and mud", {{FT_Rodur, 2}, {FT_Mud, 1}, {FT_Contaminated, 1}},
         {FT_Contaminated, FT_Contaminated, FT_Contaminated, FT_Contaminated}},
        {"water poured on contaminated", {{FT_Contaminated, 1}, {FT_Mud, 1}, {FT_Rodur, 1}},
         {FT_Contaminated, FT_Contaminated, FT_Contaminated}},
        {"mud poured on contaminated", {{FT_Contaminated, 1}, {FT_Mud, 2}}, {FT_Contaminated, FT_Mud, FT_Mud}},
        {"water on water", {{FT_Rodur, 1}, {FT_Rodur, 1}}, {FT_Rodur, FT_Rodur}},
        {"steam stays steam", {{FT_Steam, 1}, {FT_Contaminated, 1}, {FT_Rodur, 1}},
         {FT_Steam, FT_Contaminated, FT_Contaminated}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBalloon balloon;
        buildBalloon(balloon);
        for (const auto& pour : c.pours) {
            balloon.addFluidParticles(pour.first, 0.5f, pour.second);
        }
        EXPECT_EQ(typesOf(balloon.getStoredParticles()), c.stored);
    }
    // What was spoilt is wet; what came in keeps its dryness.
    TestBalloon spoilt;
    buildBalloon(spoilt);
    spoilt.addFluidParticles(FT_Mud, 0.75f, 1);
    spoilt.addFluidParticles(FT_Contaminated, 0.5f, 1);
    EXPECT_EQ(spoilt.getStoredParticles()[0].dryness, 0.0f);
    EXPECT_EQ(spoilt.getStoredParticles()[1].dryness, 0.5f);
    EXPECT_TRUE(spoilt.containsFluidType(FT_Contaminated));
    // The queries go by the present type: the spoilt mud counts as contaminated and no longer as
    // mud.
    EXPECT_FALSE(spoilt.containsFluidType(FT_Mud));
    EXPECT_EQ(spoilt.numParticlesOfFluidType(FT_Contaminated), 2);
}

TEST(RodurBalloonTest, SteamLightensTheBalloonUntilItRises) {
    // Steam takes up to 2.5 off the gravity scale, in proportion to steam / 37.5. With 19
    // particles that is 2 - 1.267 = 0.733. With 38 the limit is passed and the whole 2.5 comes
    // off, giving -0.5 from the default 2 or -1.5 from a scale of 1. Below zero the balloon rises.
    const struct {
        const char* gravityScale;
        unsigned int steam;
        float expected;
    } cases[] = {
        {nullptr, 0, 2.0f},
        {nullptr, 19, 2.0f - 2.5f * 19.0f / 37.5f},
        {nullptr, 38, -0.5f},
        {"1", 38, -1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steam);
        TestBalloon balloon;
        // Built without stillBody, so the rows with a null gravityScale leave the property unset
        // and start from the default 2.
        PropertyList properties = propertiesOf({{"EdgeSpringK", "0"}});
        if (c.gravityScale) {
            properties["GravityScale"] = c.gravityScale;
        }
        buildFloater(balloon, {clockwiseSquare(0.5f)}, properties);
        // One water particle joins each mix and changes nothing: steam is measured against a fixed
        // amount, not as a share of the contents.
        balloon.addFluidParticles(FT_Rodur, 0.0f, 1);
        balloon.addFluidParticles(FT_Steam, 0.0f, c.steam);
        EXPECT_NEAR(balloon.mGravityScale, c.expected, 1e-5f);
    }
}

TEST(RodurBalloonTest, InitialParticlesKeepEveryCompletePair) {
    // The value is a list of name and count pairs. A name without a count, or a negative count,
    // logs one error and loses just that pair, so "mud -2 steam 1" still stores the steam. Extra
    // spaces between the words do no harm.
    const struct {
        const char* value;
        std::vector<FluidType> stored;
        int errors;
    } cases[] = {
        {"rodur 2 mud 1", {FT_Rodur, FT_Rodur, FT_Mud}, 0},
        {"rodur  2 mud 1 steam", {FT_Rodur, FT_Rodur, FT_Mud}, 1},
        {"rodur", {}, 1},
        {"", {}, 0},
        {"mud -2 steam 1", {FT_Steam}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        VorlaneTest::LogCapture log;
        TestBalloon balloon;
        // Fluid already in the balloon has to give way to InitialParticles. Left in place, these
        // three would show up in the list and spoil the water and mud.
        balloon.addFluidParticles(FT_Contaminated, 0.0f, 3);
        balloon.setProperties(propertiesOf({{"ParticleDryness", "0.25"}, {"InitialParticles", c.value}}));
        EXPECT_EQ(typesOf(balloon.getStoredParticles()), c.stored);
        for (const Stored& stored : balloon.getStoredParticles()) {
            EXPECT_EQ(stored.dryness, 0.25f);
        }
        EXPECT_EQ(log.errorCount(), c.errors);
    }
}

TEST(RodurBalloonTest, APopLaysTheFluidOnAGridRowByRow) {
    FluidBox box;
    BalloonReports reports;
    TestBalloon balloon(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    balloon.setCallback(reports.callback());
    buildBalloon(balloon);
    // Ten particles need a 4 x 4 grid, as 3 x 3 holds nine. They are laid in the order they were
    // poured, and no update runs before the pop, so the ring still has the width it was built
    // with.
    balloon.addFluidParticles(FT_Rodur, 0.0f, 4);
    balloon.addFluidParticles(FT_Mud, 0.5f, 3);
    balloon.addFluidParticles(FT_Steam, 0.0f, 3);
    // The unit ring: 0.95 of it on a 4 x 4 grid from (-0.475, -0.475).
    ASSERT_EQ(balloon.getAABB().getSize().x, 1.0f);
    balloon.pop(&box.fluids);

    EXPECT_TRUE(balloon.getStoredParticles().empty());
    // Each particle laid by pop() is also entered in the fluid's custom damping list, at 0.1 for 8
    // frames. The entries follow the order of laying, so an index here gives the grid cell.
    const auto& damped = box.fluids.getCustomDampingList();
    ASSERT_EQ(damped.size(), 10u);
    const FluidType types[] = {FT_Rodur, FT_Rodur, FT_Rodur, FT_Rodur, FT_Mud,
                               FT_Mud,   FT_Mud,   FT_Steam, FT_Steam, FT_Steam};
    for (size_t i = 0; i < damped.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(damped[i].particle.mFluidType, types[i]);
        EXPECT_EQ(damped[i].damping, 0.1f);
        EXPECT_EQ(damped[i].frames, 8);
        const Vorlane::FluidParticle& particle = box.particle(damped[i].particle);
        // Cells are 0.95 / 4 = 0.2375 apart, filled along x first. Particle 9, the last steam, has
        // column 1 and row 2, so it lands at (-0.2375, 0).
        const Vector2 expected(-0.475f + 0.2375f * static_cast<float>(i % 4),
                               -0.475f + 0.2375f * static_cast<float>(i / 4));
        expectNear(particle.position, expected);
        // Old and new position agree, so the particle starts with no movement behind it.
        expectNear(particle.oldPosition, expected);
        const auto& description = CascadoriaConstants::FluidDescriptions[types[i]];
        // Mass and heat are the type's starting values from FluidDescriptions, while dryness
        // travels with the stored particle: the mud still has the 0.5 it was poured with.
        EXPECT_EQ(particle.mass, description.particleMass);
        EXPECT_EQ(particle.heatValue, description.initialTemperature);
        EXPECT_EQ(particle.dryness, types[i] == FT_Mud ? 0.5f : 0.0f);
    }
    // Emptied, a second pop lays nothing.
    balloon.pop(&box.fluids);
    EXPECT_EQ(box.fluids.getCustomDampingList().size(), 10u);
}

TEST(RodurBalloonTest, ParticlesTheFluidCannotTakeAreLost) {
    VorlaneTest::LogCapture log;
    // The fluid has room for four, so two of the six find no place. pop() empties the balloon all
    // the same and keeps nothing back for a later try.
    FluidBox box(4);
    TestBalloon balloon;
    buildBalloon(balloon);
    balloon.addFluidParticles(FT_Rodur, 0.0f, 6);
    balloon.pop(&box.fluids);
    EXPECT_EQ(box.fluids.getNumLiveParticles(FT_Rodur), 4);
    EXPECT_EQ(box.fluids.getCustomDampingList().size(), 4u);
    EXPECT_TRUE(balloon.getStoredParticles().empty());
}

TEST(RodurBalloonTest, AStretchedBalloonPops) {
    // A point counts as stretched when it stands beyond about half the stretch reference from its
    // goal. The reference is 1.66 here, which puts the limit near 0.831: a push of 0.505 gives
    // 0.839, one of 0.495 gives 0.823. The pop also needs as many such points as
    // StretchPopVertThreshold asks for, and a square has just four, so a threshold of 5 is out of
    // reach.
    const struct {
        const char* name;
        // Of the reference, every corner pushed out.
        float push;
        const char* stretchedPoints;
        bool pops;
    } cases[] = {
        {"half the reference", 0.505f, "4", true},
        {"just short of it", 0.495f, "4", false},
        {"fewer stretched points than asked", 0.505f, "5", false},
        // A threshold of no point is refused; 4 stays.
        {"a threshold of none", 0.505f, "0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BalloonReports reports;
        // Built at its minimum scale, so that the points stand on their goals.
        TestBalloon balloon(Vector2(0.0f, 0.0f), 0.0f, Vector2(2.35f, 2.35f));
        balloon.setCallback(reports.callback());
        buildBalloon(balloon, propertiesOf({{"StretchPopVertThreshold", c.stretchedPoints}}));
        // Two particles stay under the minimum of 15, so the scale and the goals don't change.
        balloon.addFluidParticles(FT_Rodur, 0.0f, 2);
        // The pour has already reported RBCR_TookInParticles; dropping that leaves the update's
        // own reasons to compare.
        reports.reasons.clear();
        const float reference = balloon.mStretchReference;
        for (int i = 0; i < 4; ++i) {
            const Vector2 corner = point(balloon, i).position;
            // The balloon sits unturned at the origin, so a corner's position is also its
            // direction from the centre and the push goes straight outward.
            placePoint(balloon, i, corner + corner.normalisedCopy() * (reference * c.push));
        }
        balloon.update(1.0f / 60.0f);
        EXPECT_EQ(balloon.getKill(), c.pops);
        if (c.pops) {
            ASSERT_EQ(reports.reasons, std::vector<Reason>{RodurBalloon::RBCR_PoppedByStretching});
            EXPECT_EQ(reports.particles[0].size(), 2u);
            EXPECT_EQ(reports.balloons[0], &balloon);
        } else {
            EXPECT_TRUE(reports.reasons.empty());
        }
    }
}

TEST(RodurBalloonTest, AShortTapPopsAFreeBalloonAndFreesAHangingOne) {
    // A step is 0.2 s, so two steps hold the press for 0.4 s, still a tap, and three hold it for
    // 0.6 s, a long press whose release does nothing. A tap on a hanging balloon just frees it,
    // and it takes another to pop it. The last row shows that a release alone is no tap.
    const struct {
        const char* name;
        bool attached;
        bool pressed;
        int steps;
        std::vector<Reason> reasons;
        bool killed;
        bool stillAttached;
    } cases[] = {
        {"short tap, free", false, true, 2, {RodurBalloon::RBCR_PoppedByTouch}, true, false},
        {"long press, free", false, true, 3, {}, false, false},
        {"short tap, hanging", true, true, 2, {RodurBalloon::RBCR_DetachedFromSpout}, false, false},
        {"long press, hanging", true, true, 3, {}, false, true},
        {"a release without a press", false, false, 0, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Corner 0 of the unit square at the minimum scale; the spout outlives the balloon.
        std::unique_ptr<Spout> spout = spoutHolding(Vector2(-1.175f, -1.175f));
        BalloonReports reports;
        TestBalloon balloon;
        buildBalloon(balloon);
        balloon.addFluidParticles(FT_Rodur, 0.0f, 3);
        if (c.attached) {
            balloon.attachToSpout(spout.get());
        }
        // Set after the pour and the attaching, so that reasons holds just what the press and the
        // release bring about.
        balloon.setCallback(reports.callback());
        if (c.pressed) {
            balloon.handleTouchDown(Vector2(0.0f, 0.0f));
        }
        for (int step = 0; step < c.steps; ++step) {
            balloon.update(0.2f);
        }
        balloon.handleTouchUp(Vector2(0.0f, 0.0f));
        EXPECT_EQ(reports.reasons, c.reasons);
        if (c.reasons == std::vector<Reason>{RodurBalloon::RBCR_PoppedByTouch}) {
            EXPECT_EQ(reports.particles[0].size(), 3u);
        }
        EXPECT_EQ(balloon.getKill(), c.killed);
        EXPECT_EQ(balloon.getAttachedSpout() != nullptr, c.stillAttached);
        // Whatever the outcome, the release ends the drag.
        EXPECT_FALSE(balloon.isDragging());
    }
}

TEST(RodurBalloonTest, TheTouchReachShrinksOnceAPressIsHeld) {
    TestBalloon balloon;
    buildBalloon(balloon);
    EXPECT_EQ(balloon.getTouchRadiusSlop(), 4.5f);
    balloon.handleTouchDown(Vector2(0.0f, 0.0f));
    // The reach goes somewhere between 0.2 and 0.4 s, sooner than the time limit of a tap. A press
    // of 0.4 s has therefore lost its slop but still counts as a tap in
    // AShortTapPopsAFreeBalloonAndFreesAHangingOne.
    balloon.update(0.2f);
    EXPECT_EQ(balloon.getTouchRadiusSlop(), 4.5f);
    balloon.update(0.2f);
    EXPECT_EQ(balloon.getTouchRadiusSlop(), 0.0f);
    EXPECT_FALSE(balloon.handleLostTouch());
    // The release brings the full reach back for the next press.
    balloon.handleTouchUp(Vector2(0.0f, 0.0f));
    EXPECT_EQ(balloon.getTouchRadiusSlop(), 4.5f);
}

TEST(RodurBalloonTest, OozePopsByContactEvenWhenFullButIsIgnoredPouredIntoAFullOne) {
    // Ooze comes in by two ways with different rules. particleHasCollided() pops at any fill and
    // asks through its last argument for the particle to be removed. addFluidParticles() turns
    // back first if the balloon is full, so 50 stored particles keep poured ooze out. In the third
    // row the balloon hangs, and its pop is reported before the detachment that follows from it.
    const struct {
        const char* name;
        unsigned int stored;
        bool byContact;
        bool attached;
        std::vector<Reason> reasons;
        bool removeOoze;
    } cases[] = {
        {"touching", 10, true, false, {RodurBalloon::RBCR_PoppedByOoze}, true},
        {"touching a full one", 50, true, false, {RodurBalloon::RBCR_PoppedByOoze}, true},
        {"poured in", 10, false, true, {RodurBalloon::RBCR_PoppedByOoze, RodurBalloon::RBCR_DetachedFromSpout}, false},
        {"poured into a full one", 50, false, false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FluidBox box;
        std::unique_ptr<Spout> spout = makeSpout();
        BalloonReports reports;
        TestBalloon balloon;
        buildBalloon(balloon);
        balloon.addFluidParticles(FT_Rodur, 0.0f, c.stored);
        if (c.attached) {
            balloon.attachToSpout(spout.get());
        }
        balloon.setCallback(reports.callback());
        bool remove = false;
        if (c.byContact) {
            const ParticleDescription ooze = box.add(FT_Lava, Vector2(0.0f, -0.4f), Vector2(0.0f, -0.4f), 1.0f);
            balloon.particleHasCollided(&box.fluids, ooze, 0, remove);
        } else {
            balloon.addFluidParticles(FT_Lava, 0.0f, 1);
        }
        EXPECT_EQ(reports.reasons, c.reasons);
        EXPECT_EQ(remove, c.removeOoze);
        EXPECT_EQ(balloon.getKill(), !c.reasons.empty());
        if (!c.reasons.empty()) {
            // The ooze is not stored before the pop, so the report carries just what was in the
            // balloon already.
            EXPECT_EQ(reports.particles[0].size(), c.stored);
        }
        EXPECT_EQ(balloon.getAttachedSpout(), nullptr);
        EXPECT_EQ(balloon.numParticlesOfFluidType(FT_Lava), 0);
    }
}

TEST(RodurBalloonTest, OtherFluidIsAFloaterContactAndAPoppedBalloonIgnoresFluid) {
    FluidBox box;
    BalloonReports reports;
    TestBalloon balloon;
    balloon.setCallback(reports.callback());
    buildBalloon(balloon);
    const ParticleDescription water = box.add(FT_Rodur, Vector2(0.0f, -0.4f), Vector2(0.0f, -0.4f), 1.0f);
    // Starts as true, so the false checked below must have been written by the call and cannot be
    // left over.
    bool remove = true;
    balloon.particleHasCollided(&box.fluids, water, 0, remove);
    EXPECT_FALSE(remove);
    EXPECT_TRUE(reports.reasons.empty());
    // Pushed out of the bottom edge.
    EXPECT_LT(box.particle(water).position.y, -0.4f);

    // Once popped, the balloon has to turn fluid contacts away by itself. Ooze that would pop a
    // live balloon is neither removed nor moved here.
    balloon.doPop(RodurBalloon::RBCR_PoppedByExplosion);
    const ParticleDescription ooze = box.add(FT_Lava, Vector2(0.0f, -0.4f), Vector2(0.0f, -0.4f), 1.0f);
    balloon.particleHasCollided(&box.fluids, ooze, 0, remove);
    EXPECT_FALSE(remove);
    expectNear(box.particle(ooze).position, Vector2(0.0f, -0.4f));
    // One pop report, however many pops follow.
    balloon.doPop(RodurBalloon::RBCR_PoppedByCoal);
    // The explosion alone is listed. A second report would hand the same fluid to the listener
    // again.
    EXPECT_EQ(reports.reasons, std::vector<Reason>{RodurBalloon::RBCR_PoppedByExplosion});
}

TEST(RodurBalloonTest, FillingReportsWhatCameInAndTheLastParticleLetsItGo) {
    std::unique_ptr<Spout> spout = makeSpout();
    BalloonReports reports;
    TestBalloon balloon;
    buildBalloon(balloon);
    balloon.setCallback(reports.callback());
    // The pours make 3 + 46 = 49, which leaves room for one of the five steam particles. That one
    // brings the balloon to 50, and being full makes it leave its spout, so the detachment is
    // reported right after the intake.
    balloon.addFluidParticles(FT_Mud, 0.5f, 3);
    // Attaching reports nothing by itself; it shows in the OnSpout reason of the pours that
    // follow.
    balloon.attachToSpout(spout.get());
    balloon.addFluidParticles(FT_Rodur, 0.0f, 46);
    balloon.addFluidParticles(FT_Steam, 0.25f, 5);
    ASSERT_EQ(reports.reasons, (std::vector<Reason>{RodurBalloon::RBCR_TookInParticles,
                                                    RodurBalloon::RBCR_TookInParticlesOnSpout,
                                                    RodurBalloon::RBCR_TookInParticlesOnSpout,
                                                    RodurBalloon::RBCR_DetachedFromSpout}));
    // Entry i of particles and of fluidTypes belongs to entry i of reasons.
    EXPECT_EQ(reports.particles[0].size(), 3u);
    EXPECT_EQ(reports.fluidTypes[0], FT_Mud);
    EXPECT_EQ(reports.particles[0][0].dryness, 0.5f);
    EXPECT_EQ(reports.particles[1].size(), 46u);
    // Only the room that was left.
    EXPECT_EQ(reports.particles[2].size(), 1u);
    EXPECT_EQ(reports.fluidTypes[2], FT_Steam);
    // A detachment hands over no fluid, since the balloon keeps what it holds.
    EXPECT_TRUE(reports.particles[3].empty());
    EXPECT_EQ(balloon.getAttachedSpout(), nullptr);
    // Full: everything else is ignored.
    balloon.addFluidParticles(FT_Rodur, 0.0f, 1);
    EXPECT_EQ(reports.reasons.size(), 4u);
}

TEST(RodurBalloonTest, ABalloonHangsFromOneSpoutAtATime) {
    std::unique_ptr<Spout> first = makeSpout();
    std::unique_ptr<Spout> second = makeSpout();
    BalloonReports reports;
    TestBalloon balloon;
    buildBalloon(balloon);
    balloon.setCallback(reports.callback());
    balloon.attachToSpout(first.get());
    // Attaching again to the same spout has to change nothing; letting go first would leave a
    // report here.
    balloon.attachToSpout(first.get());
    EXPECT_TRUE(reports.reasons.empty());
    // Moving to another spout counts as one detachment, from the first; the new link adds no
    // report.
    balloon.attachToSpout(second.get());
    EXPECT_EQ(balloon.getAttachedSpout(), second.get());
    EXPECT_EQ(reports.reasons, std::vector<Reason>{RodurBalloon::RBCR_DetachedFromSpout});
    balloon.attachToSpout(nullptr);
    EXPECT_EQ(balloon.getAttachedSpout(), nullptr);
    EXPECT_EQ(reports.reasons.size(), 2u);
    // The balloon is free already, so there is nothing to let go and no third report.
    balloon.attachToSpout(nullptr);
    EXPECT_EQ(reports.reasons.size(), 2u);
}

TEST(RodurBalloonTest, AnAttachVertexOutsideTheRingFallsBackToTheFirstCorner) {
    VorlaneTest::LogCapture log;
    // The mouth lies on corner 0, the point the balloon falls back to. Holding it there doesn't
    // stretch the ring, so the update below has no cause to pop it.
    std::unique_ptr<Spout> spout = spoutHolding(Vector2(-1.175f, -1.175f));
    TestBalloon balloon;
    // A square's ring has the indices 0 to 3, so 7 lies outside it, and no sprite was added that
    // index 3 could name. Both are logged and the build still goes through.
    buildBalloon(balloon, propertiesOf({{"AttachVertIndex", "7"}, {"MouthSpriteIndex", "3"}}));
    EXPECT_EQ(balloon.mAttachVertIndex, 0);
    EXPECT_TRUE(log.contains("AttachVertIndex 7"));
    EXPECT_TRUE(log.contains("MouthSpriteIndex 3"));
    // Without a mouth sprite the balloon still hangs, steps and lets go.
    balloon.attachToSpout(spout.get());
    balloon.update(1.0f / 60.0f);
    balloon.attachToSpout(nullptr);
    EXPECT_FALSE(balloon.getKill());
}

}  // namespace

namespace {

// A sprite with the mouth's two animations, sized by hand.
Vorlane::Sprite* mouthSprite() {
    // The animations get an empty texture pointer. That is enough here, as the test reads names,
    // sizes, angles and visibility and draws nothing.
    Vorlane::Sprite* sprite = new Vorlane::Sprite("IO_Sprite", Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), 0);
    for (const char* name : {"bind", "spout"}) {
        sprite->addAnimation(Vorlane::SharedPtr<Vorlane::SpriteAnimation>(
            new Vorlane::SpriteAnimation(name, Vorlane::SharedPtr<Vorlane::Texture>(), Vector2(0.0f, 0.0f),
                                         Vector2(1.0f, 1.0f), Vector2(1.0f, 1.0f))));
    }
    return sprite;
}

TEST(RodurBalloonTest, TheMouthFollowsItsPointAndTurnsToItsSpout) {
    std::unique_ptr<Spout> spout = makeSpout();
    // With a spout angle of 0, its share in the mouth's turn would drop out of the sum checked
    // below.
    spout->setLocalAngle(0.5f);
    TestBalloon balloon(Vector2(3.0f, 4.0f));
    Vorlane::Sprite* body = mouthSprite();
    Vorlane::Sprite* mouth = mouthSprite();
    // The order of the two addSprite() calls decides the roles: index 0 is the body and index 1
    // the mouth.
    balloon.addSprite(body, Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, "");
    balloon.addSprite(mouth, Vector2(0.0f, 0.5f), 0.2f, Vector2(0.5f, 0.25f), true, "");
    buildBalloon(balloon);

    // The corner stands 1.175 from the centre on each axis, and dividing by the scale of 2.35
    // gives 0.5. This replaces the (0, 0.5) passed to addSprite(), while the sprite's own scale
    // and angle stay until it hangs.
    balloon.update(1.0f / 60.0f);
    // Its point's offset back in the balloon's own units: corner 0 of the unit square.
    expectNear(mouth->getLocalPosition(), Vector2(-0.5f, -0.5f));
    expectNear(mouth->getLocalScale(), Vector2(0.5f, 0.25f));
    EXPECT_FLOAT_EQ(mouth->getLocalAngle(), 0.2f);

    balloon.attachToSpout(spout.get());
    // Attaching hides the mouth at once, before any update, and already switches its animation.
    EXPECT_FALSE(mouth->isVisible());
    EXPECT_EQ(mouth->getCurrentAnimation()->getName(), "spout");
    balloon.update(1.0f / 60.0f);
    // Hanging doubles the sprite's own scale, from (0.5, 0.25) to (1, 0.5).
    expectNear(mouth->getLocalScale(), Vector2(1.0f, 0.5f));
    // The spout's 0.5, the sprite's own 0.2 and a quarter turn add up to about 2.27. That is less
    // than a half turn, so normalizeAngle_PI leaves it as it is.
    EXPECT_NEAR(mouth->getLocalAngle(), Vorlane::normalizeAngle_PI(0.5f + 0.2f + Vorlane::HALF_PI), 1e-5f);

    balloon.attachToSpout(nullptr);
    // Letting go restores visibility, animation and angle inside the call, with no update in
    // between.
    EXPECT_TRUE(mouth->isVisible());
    EXPECT_EQ(mouth->getCurrentAnimation()->getName(), "bind");
    EXPECT_FLOAT_EQ(mouth->getLocalAngle(), 0.2f);
}

class RodurBalloonFileTest : public KDRTest::InteractiveFixture {};

TEST_F(RodurBalloonFileTest, InitialParticlesAreReportedAtLoadAndTheBuildTakesTheirSize) {
    const std::string path = writeObject(
        "balloon", "  <Shapes>\n" + shapeElement(clockwiseSquare(0.5f)) + "  </Shapes>\n" +
                       defaultsElement(propertiesOf({{"InitialParticles", "rodur 20"}, {"GravityScale", "1"}})));
    BalloonReports reports;
    TestBalloon balloon(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    // Has to be set before init(), because the initial fluid is reported while the object loads.
    balloon.setCallback(reports.callback());
    // The order inside the load shows in the numbers. The 20 particles are first weighed against
    // the default maximum of 50, a fill of 5 / 35, and the ring is built at 2.35 + 1.65 / 7, about
    // 2.59. The level's MaxParticles of 40 counts after that, raising the fill to 5 / 25 and the
    // scale to 2.68, while the points still stand where the build put them.
    balloon.init(path, propertiesOf({{"MaxParticles", "40"}}), recorder.callback());
    ASSERT_EQ(recorder.reported.size(), 1u);
    EXPECT_EQ(reports.reasons, std::vector<Reason>{RodurBalloon::RBCR_TookInParticles});
    // The level's capacity counts from the build on: 5 of 25.
    EXPECT_NEAR(balloon.getCapacityInterpVal(), 0.2f, 1e-6f);
    expectNear(balloon.getLocalScale(), Vector2(2.35f + 1.65f * 0.2f, 2.35f + 1.65f * 0.2f));
    // The ring was built at the size the initial fill gave it.
    EXPECT_NEAR(point(balloon, 2).position.x, 0.5f * (2.35f + 1.65f * 5.0f / 35.0f), 1e-4f);
    // There is no steam in the balloon, so the file's GravityScale stands as written.
    EXPECT_EQ(balloon.mGravityScale, 1.0f);
}

}  // namespace

namespace {

TEST(RodurBalloonTest, TheSpoutKnowsItsBalloonAndNoLinkOutlivesIt) {
    std::unique_ptr<Spout> first = makeSpout();
    std::unique_ptr<Spout> second = makeSpout();
    {
        TestBalloon balloon;
        buildBalloon(balloon);
        balloon.attachToSpout(first.get());
        // One call to attachToSpout() sets the link on both sides.
        EXPECT_EQ(first->getRodurBalloon(), &balloon);
        // A second spout takes the place of the first, which forgets the balloon.
        balloon.attachToSpout(second.get());
        EXPECT_EQ(first->getRodurBalloon(), nullptr);
        EXPECT_EQ(second->getRodurBalloon(), &balloon);
        // Another balloon on that spout lets this one go.
        TestBalloon other;
        buildBalloon(other);
        // A spout holds one balloon. Taking on the other has to clear this one's link too, or it
        // would go on hanging from a spout that no longer knows it.
        other.attachToSpout(second.get());
        EXPECT_EQ(balloon.getAttachedSpout(), nullptr);
        EXPECT_EQ(second->getRodurBalloon(), &other);
        // Puts both balloons on a spout before the block ends, so each destructor has a link to
        // clear. Otherwise the spouts would be left pointing at balloons that are gone.
        balloon.attachToSpout(first.get());
    }
    // Deleted while hanging, both let go.
    EXPECT_EQ(first->getRodurBalloon(), nullptr);
    EXPECT_EQ(second->getRodurBalloon(), nullptr);
}

// The balloon may outlive its spout: it then hangs free, and says nothing, as the world
// that would hear it may be going away too.
TEST(RodurBalloonTest, ABalloonWhoseSpoutIsDeletedHangsFreeWithoutAReport) {
    TestBalloon balloon;
    buildBalloon(balloon);
    BalloonReports reports;
    balloon.setCallback(reports.callback());
    std::unique_ptr<Spout> spout = makeSpout();
    balloon.attachToSpout(spout.get());
    // Deleting the spout has to clear the balloon's pointer to it, or the update below would ask a
    // deleted spout for its mouth.
    spout.reset();
    EXPECT_EQ(balloon.getAttachedSpout(), nullptr);
    balloon.update(1.0f / 60.0f);
    balloon.handleTouchDown(Vector2(0.0f, 0.0f));
    balloon.handleTouchUp(Vector2(0.0f, 0.0f));
    // The tap now pops it instead of freeing it.
    EXPECT_EQ(reports.reasons, std::vector<Reason>{RodurBalloon::RBCR_PoppedByTouch});
}

TEST(RodurBalloonTest, AHangingBalloonHoldsItsAttachPointAtTheMouth) {
    std::unique_ptr<Spout> spout = makeSpout();
    TestBalloon balloon;
    buildBalloon(balloon);
    // This spout was not laid on the corner as spoutHolding() would do, so the update has to carry
    // the point to the mouth.
    balloon.attachToSpout(spout.get());
    // A leftover speed for the update to cancel. The old position has to go to the mouth together
    // with the new one, or the jump from the corner could be taken for motion.
    point(balloon, 0).velocity = Vector2(5.0f, 5.0f);
    balloon.update(1.0f / 60.0f);
    expectNear(point(balloon, 0).position, spout->getWorldMouthPosition(0.4f));
    expectNear(point(balloon, 0).oldPosition, spout->getWorldMouthPosition(0.4f));
    expectNear(point(balloon, 0).velocity, Vector2(0.0f, 0.0f));
}

}  // namespace
