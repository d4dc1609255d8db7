/*
 * Checks the vacuum fan of an InteractiveObject: the volume it is built from, the force it puts on
 * particles, how timers and switches turn it, and how obstacles shorten its rays. A fan comes to
 * life in two stages, first setProperties and then _buildVaccuum, which appends a volume shape
 * made of one or two source corners followed by the ray ends. The force cases call
 * applyVacuumForce or particleHasCollided directly. The occlusion cases need a world with a
 * material grid, place a fan in it and measure the ray ends after one update.
 */
#include "../Support/WorldTestAccess.h"
#include "InteractiveFixture.h"

#include "Fluids.h"
#include "Graphics/Particles/BaseParticle.h"
#include "Graphics/Particles/FluidParticleSet.h"
#include "World.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::Grid;
using Cascadoria::GridCell;
using Cascadoria::World;
using Cascadoria::WorldTestAccess;
using KDRTest::TestObject;
using KDRTest::expectNear;
using Vorlane::BaseParticle;
using Vorlane::PropertyList;
using Vorlane::Vector2;

namespace {

// Assignment by name means that a repeated name keeps its last value.
PropertyList properties(std::initializer_list<std::pair<const char*, const char*>> entries) {
    PropertyList list;
    for (const auto& entry : entries) {
        list[entry.first] = entry.second;
    }
    return list;
}

// A vacuum built as loading would build it.
void buildVacuumUnderTest(TestObject& object, const PropertyList& list) {
    object.setProperties(list);
    // Building has to come second, because the fan's angles, reach and ray count come from the
    // list.
    object._buildVaccuum();
}

// A fan of 90 degrees gives 90 / 5 = 18 rays plus 2, or 20. One of 20 degrees would give 4, so the
// least number of 10 applies and 12 result. Source ends 0.005 apart are merged into one corner,
// while 0.02 keeps both.
TEST(ObjectVacuumTest, TheFanGetsARayPerFiveDegreesOrTheLeastNumberAndTwoMore) {
    const struct {
        const char* minAngle;
        const char* maxAngle;
        const char* offsetB;
        int rays;
        int centres;
    } cases[] = {
        {"-45", "45", "0 0", 20, 1},
        {"-10", "10", "0 0", 12, 1},
        // Ends 0.02 apart make a source line of two corners.
        {"-10", "10", "0.02 0", 12, 2},
        {"-10", "10", "0.005 0", 12, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.minAngle) + " " + c.offsetB);
        TestObject object;
        buildVacuumUnderTest(object, properties({{"VacuumMinAngle", c.minAngle},
                                                 {"VacuumMaxAngle", c.maxAngle},
                                                 {"VacuumCenterOffsetA", "0 0"},
                                                 {"VacuumCenterOffsetB", c.offsetB}}));
        ASSERT_TRUE(object.hasVacuum());
        EXPECT_EQ(object.getVolumeShapeIndex(), 0);
        EXPECT_EQ(object.mVacuumRayCount, c.rays);
        EXPECT_EQ(object.mVacuumCenterCount, c.centres);
        EXPECT_EQ(object.getShapePointCount(0), c.rays + c.centres);
        // Two wind positions are kept per ray, so this list has to be resized whenever the ray
        // count changes.
        EXPECT_EQ(object.mWindPositions.size(), static_cast<size_t>(2 * c.rays));
        // The first ray leaves end B at the largest angle, with the full reach.
        const float maxRadians = std::stof(c.maxAngle) * 0.017453292f;
        // stof stops at the space, so this reads just the x of the offset "0.02 0".
        const float fromX = c.centres == 2 ? std::stof(c.offsetB) : 0.0f;
        // Source corners come first in the volume shape, so the index of the first ray end equals
        // their number.
        expectNear(object.getShapeGlobalPoint(0, static_cast<unsigned int>(c.centres)),
                   Vector2(fromX + 8.0f * std::cos(maxRadians), 8.0f * std::sin(maxRadians)), 1e-3f);
    }
}

// Different starting phases spread the occlusion passes of several fans over five steps, instead
// of letting them all fall in the same one. Six objects are built so that the sequence wraps from
// 4 to 0 at least once.
TEST(ObjectVacuumTest, SuccessiveVacuumsTakeTheFiveOcclusionPhasesInTurn) {
    std::vector<int> phases;
    for (int i = 0; i < 6; ++i) {
        TestObject object;
        buildVacuumUnderTest(object, properties({{"VacuumForce", "20"}}));
        phases.push_back(object.mVacuumCountdown);
    }
    // The count is shared by every object built so far; only the order is fixed.
    for (size_t i = 1; i < phases.size(); ++i) {
        EXPECT_EQ(phases[i], (phases[i - 1] + 1) % 5) << i;
    }
}

// A reach of zero or less is refused, and so is a fan with too few rays: in the last case the
// angles run backwards and the least number is -3, which even with the two extra rays stays below
// zero. A refusal is logged and leaves no shape behind.
TEST(ObjectVacuumTest, AVacuumThatCannotReachOrHasTooFewRaysIsRefused) {
    const PropertyList cases[] = {
        properties({{"VacuumMaxD", "0"}}),
        properties({{"VacuumMaxD", "-3"}}),
        properties({{"VacuumMinAngle", "10"}, {"VacuumMaxAngle", "-10"}, {"VacuumNumRaycasts", "-3"}}),
    };
    for (const PropertyList& list : cases) {
        VorlaneTest::LogCapture log;
        TestObject object;
        buildVacuumUnderTest(object, list);
        EXPECT_FALSE(object.hasVacuum());
        EXPECT_EQ(object.getVolumeShapeIndex(), -1);
        EXPECT_EQ(object.getShapeCount(), 0);
        EXPECT_TRUE(log.contains("refused"));
        // Switching it on and stepping it does nothing more.
        object.setMotorOn(true);
        // Updating with the motor on must cope with a vacuum that was never built.
        object.update(0.1f);
        EXPECT_FALSE(object.hasVacuum());
    }

    // No fan and no least number still leaves the first and the last ray.
    TestObject narrow;
    // The lower bound that is still accepted: zero rays from the angle, zero as the least number,
    // and the two extra ones.
    buildVacuumUnderTest(narrow,
                         properties({{"VacuumMinAngle", "0"}, {"VacuumMaxAngle", "0"}, {"VacuumNumRaycasts", "0"}}));
    EXPECT_EQ(narrow.mVacuumRayCount, 2);
}

// The pull is (1 / r² - 1) x 20, where r is the distance as a share of the reach of 8, capped at
// 50. At 4 units r is 0.5 and the formula gives 60, so the cap applies; at 6 units it gives about
// 15.6. At the reach it falls to 0 and stays there beyond, instead of turning negative.
TEST(ObjectVacuumTest, ThePullGrowsTowardTheSourceUpToItsLimit) {
    TestObject object;
    buildVacuumUnderTest(object, properties({{"VacuumFriction", "0"}}));
    const struct {
        float x;
        float force;
    } cases[] = {
        // On the source the distance is clamped to 0.01: far beyond the limit 50.
        {0.0f, 50.0f},
        // Half the reach: (1 / 0.25 - 1) x 20.
        {4.0f, 50.0f},
        // Three quarters: (1 / 0.5625 - 1) x 20.
        {6.0f, (1.0f / 0.5625f - 1.0f) * 20.0f},
        {8.0f, 0.0f},
        {12.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        BaseParticle particle;
        particle.position = Vector2(c.x, 0.0f);
        // Equal positions mean a particle at rest, so no motion of its own enters the result.
        particle.oldPosition = particle.position;
        object.applyVacuumForce(&particle);
        // Toward the source, or (0, 0) exactly on it, where there is no direction.
        const float direction = c.x > 0.0f ? -1.0f : 0.0f;
        expectNear(particle.force, Vector2(c.force * direction, 0.0f), 1e-3f);
    }

    // A blowing fan turns the direction round, so at the same place on the right the force points
    // away from the source.
    TestObject blowing;
    buildVacuumUnderTest(blowing, properties({{"VacuumBlows", "1"}, {"VacuumFriction", "0"}}));
    BaseParticle pushed;
    pushed.position = Vector2(6.0f, 0.0f);
    pushed.oldPosition = pushed.position;
    blowing.applyVacuumForce(&pushed);
    EXPECT_GT(pushed.force.x, 0.0f);
}

// Friction works on the motion, the gap between position and old position, and not on the force.
// The pull at (6, 0) runs along x, which makes the y part of the motion the sideways one.
TEST(ObjectVacuumTest, FrictionTakesAShareOfTheSidewaysMotion) {
    TestObject object;
    buildVacuumUnderTest(object, properties({{"VacuumFriction", "0.5"}}));
    BaseParticle particle;
    particle.position = Vector2(6.0f, 0.0f);
    particle.oldPosition = Vector2(5.0f, -2.0f);
    object.applyVacuumForce(&particle);
    // The motion (1, 2) keeps its share along the pull and loses half of the sideways 2.
    expectNear(particle.position - particle.oldPosition, Vector2(1.0f, 1.0f));
}

// While the vacuum is off, a particle inside its volume is left alone, neither pulled nor pushed
// out to an edge as it would be by a solid shape.
TEST(ObjectVacuumTest, ParticlesInTheVolumeArePulledOnlyWhileItIsOn) {
    Cascadoria::Fluids fluids(10, Vorlane::AABB(Vector2(-20.0f, -20.0f), Vector2(20.0f, 20.0f)));
    const auto& water = FluidDescriptions[FT_Rodur];
    TestObject object;
    buildVacuumUnderTest(object, properties({{"VacuumFriction", "0"}}));
    const int index = fluids.addParticle(FT_Rodur, water.particleMass, Vector2(4.0f, 0.0f), Vector2(4.0f, 0.0f),
                                         water.initialTemperature, 0.0f);
    ASSERT_GE(index, 0);
    const Cascadoria::ParticleDescription description(FT_Rodur, index, 1);
    Vorlane::FluidParticle& particle = fluids.getParticlesForFluid(FT_Rodur)->getParticle(index);
    // Cleared first so that any force found later comes from the collision calls.
    particle.force = Vector2(0.0f, 0.0f);
    int shape = -1;
    ASSERT_TRUE(object.contains(particle.position, shape));
    ASSERT_TRUE(object.shapeIndexIsVacuumVolume(shape));

    bool remove = true;
    // The shape index from contains is passed on, since the collision has to tell the vacuum
    // volume from a solid shape.
    object.particleHasCollided(&fluids, description, shape, remove);
    EXPECT_FALSE(remove);
    expectNear(particle.force, Vector2(0.0f, 0.0f));
    expectNear(particle.position, Vector2(4.0f, 0.0f));

    object.setVacuumOnOff(true);
    object.particleHasCollided(&fluids, description, shape, remove);
    // Pulled, not pushed out: the volume is no wall.
    EXPECT_LT(particle.force.x, 0.0f);
    expectNear(particle.position, Vector2(4.0f, 0.0f));
}

// The first update takes up Timer0, which turns the fan on and starts its time at 0 whatever the
// length of that step. The next 0.5 seconds use up its duration, and Timer1 turns the fan off.
TEST(ObjectVacuumTest, TimersAndSwitchesTurnTheVacuum) {
    TestObject timed;
    buildVacuumUnderTest(timed, properties({{"Timer0", "1 0.5"}, {"Timer1", "0 0.5"}}));
    EXPECT_FALSE(timed.getVacuumOn());
    timed.update(0.25f);
    EXPECT_TRUE(timed.getVacuumOn());
    EXPECT_EQ(timed.mVacuumTimer, 0.0f);
    timed.update(0.5f);
    EXPECT_FALSE(timed.getVacuumOn());

    TestObject switched;
    buildVacuumUnderTest(switched, properties({{"VacuumOn", "1"}}));
    EXPECT_TRUE(switched.getVacuumOn());
    // The motor switch also drives the vacuum, so a fan follows the same switches as a moving
    // object.
    switched.setMotorOn(false);
    EXPECT_FALSE(switched.getVacuumOn());
    switched.setMotorOn(true);
    EXPECT_TRUE(switched.getVacuumOn());
    // The next step runs an occlusion pass.
    EXPECT_EQ(switched.mVacuumCountdown, 0);
}

// A 12 x 12 level of unit cells whose top-left corner is the origin; the cell (x, y) has its
// centre at (x + 0.5, -y - 0.5).
class VacuumOcclusionTest : public ::testing::Test {
protected:
    // Can be called again within a test to start from a new world. The cells pointer has to be
    // fetched anew each time, as it refers to the grid of the world just created. The grid's
    // negative height makes its rows run downward.
    void SetUp() override {
        world.reset(new World(1.0f, 10));
        WorldTestAccess::setGrid(*world, new Grid(Vector2(0.0f, 0.0f), 12.0f, -12.0f, 12, 12));
        cells = &WorldTestAccess::giveMaterialGrid(*world);
    }

    // Fills column x over all 12 rows, so no ray can pass above or below the wall. The column must
    // lie between 0 and 11.
    void wallAt(int x, int material) {
        for (int y = 0; y < 12; ++y) {
            cells->getValueForGridCell(GridCell(x, y)).material = static_cast<unsigned char>(material);
        }
    }

    // A fan blowing to the right from (1.5, -5.5), its body the unit square around it.
    TestObject* addFan() {
        TestObject* fan = new TestObject(Vector2(1.5f, -5.5f));
        fan->setWorld(world.get());
        // The body is added before the vacuum is built, so it is shape 0 and the volume follows
        // it. The source lies inside this body, so the rays would be cut short at once if the
        // fan's own shapes counted as obstacles.
        fan->addShape({Vector2(-0.5f, -0.5f), Vector2(0.5f, -0.5f), Vector2(0.5f, 0.5f), Vector2(-0.5f, 0.5f)});
        buildVacuumUnderTest(*fan,
                             properties({{"VacuumMinAngle", "-10"}, {"VacuumMaxAngle", "10"}, {"VacuumOn", "1"}}));
        fan->setVacuumOnOff(true);
        WorldTestAccess::addObject(*world, fan);
        return fan;
    }

    // Takes corner 0 as the source and the remaining corners as ray ends. That holds for a fan
    // with one source corner, as addFan builds it; with two, the second would be counted as a ray.
    std::vector<float> rayLengths(const TestObject& fan) const {
        std::vector<float> lengths;
        const int volume = fan.getVolumeShapeIndex();
        const Vector2 source = fan.getShapeGlobalPoint(static_cast<unsigned int>(volume), 0);
        for (int i = 1; i < fan.getShapePointCount(static_cast<unsigned int>(volume)); ++i) {
            lengths.push_back((fan.getShapeGlobalPoint(static_cast<unsigned int>(volume), static_cast<unsigned int>(i)) -
                               source)
                                  .length());
        }
        return lengths;
    }

    std::unique_ptr<World> world;
    // Points into the grid of the current world and doesn't own it.
    Cascadoria::IndexGrid<World::MaterialInfo>* cells = nullptr;
};

// The wall's cells have their centres at x = 6.5, 5 units from the source at 1.5. Dirt therefore
// cuts the rays to about 7, while an empty column and algae leave the full 8.
TEST_F(VacuumOcclusionTest, GroundShortensTheRaysButTheFanItselfAndAlgaeDoNot) {
    const struct {
        const char* name;
        int material;
        bool shortened;
    } cases[] = {
        {"open", MT_Empty, false},
        {"dirt", MT_Dirt, true},
        {"algae", MT_Algae, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the world, so the wall and the fan of the previous case are gone.
        SetUp();
        wallAt(6, c.material);
        TestObject* fan = addFan();
        // The lengths are read after a single step, so the occlusion pass must run in this step
        // and not wait for the phase the fan was given when built.
        fan->update(1.0f / 60.0f);
        for (float length : rayLengths(*fan)) {
            if (c.shortened) {
                // The wall's cell centres lie about 5 units away; the ray reaches 2 further.
                EXPECT_GT(length, 6.5f);
                EXPECT_LT(length, 7.5f);
            } else {
                EXPECT_NEAR(length, 8.0f, 1e-3f);
            }
        }
        // The next passes come every fifth step.
        EXPECT_EQ(fan->mVacuumCountdown, 4);
    }
}

// The block is scaled to 1 x 4 around (5.5, -5.5), which puts its near face at x = 5 and makes it
// tall enough for the whole fan of 10 degrees either way to hit it.
TEST_F(VacuumOcclusionTest, AnotherObjectInTheWayShortensTheRays) {
    TestObject* fan = addFan();
    Cascadoria::InteractiveObject* block =
        new Cascadoria::InteractiveObject(Vector2(5.5f, -5.5f), 0.0f, Vector2(1.0f, 4.0f), true, false);
    block->addShape({Vector2(-0.5f, -0.5f), Vector2(0.5f, -0.5f), Vector2(0.5f, 0.5f), Vector2(-0.5f, 0.5f)});
    // Brings the world-space corners up to date with the scale before the fan's rays are tested
    // against them.
    block->updateShapes();
    WorldTestAccess::addObject(*world, block);
    fan->update(1.0f / 60.0f);
    const std::vector<float> lengths = rayLengths(*fan);
    // The block's near face is 3.5 units off; 2 more.
    EXPECT_NEAR(lengths[lengths.size() / 2], 5.5f, 0.1f);
}

}  // namespace
