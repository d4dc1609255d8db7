/*
 * Checks the pass that offers fluid particles to the objects they lie in, and the meetings of
 * teleporting ducks with icicles and bombs that the same pass settles. Particles are put in the
 * fluid and listed in their grid cells by hand, objects are added to the world,
 * resolveObjectCollisions() is run, and then offers, live particles and object states are read
 * back. Listing has to come before the pass, as no fluid step runs to do it. The last test goes
 * through World::update() instead and leaves the listing to the step.
 */
#include "../Fluids/FluidsFixture.h"
#include "WorldStepFixture.h"

#include "Interactive/Bomb.h"
#include "Interactive/IcyHot.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/Spout.h"
#include "Interactive/StarSeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::Fluids;
using Cascadoria::InteractiveObject;
using Cascadoria::ParticleDescription;
using Cascadoria::WorldStepTestAccess;
using Vorlane::Vector2;

namespace {

// A square object that notes what it is offered and takes it when told.
class Sponge : public InteractiveObject {
public:
    // Corners are relative to the centre and half is half the side: a centre of (5, 0) with half 1
    // covers x from 4 to 6 and y from -1 to 1.
    Sponge(const Vector2& centre, float half, bool takes, bool fluidsCollide = true)
        : Sponge(centre, {Vector2(-half, -half), Vector2(half, -half), Vector2(half, half), Vector2(-half, half)},
                 takes, fluidsCollide) {}
    Sponge(const Vector2& centre, const std::vector<Vector2>& shape, bool takes, bool fluidsCollide = true)
        : InteractiveObject(centre, 0.0f, Vector2(1.0f, 1.0f), true, false), mTakes(takes) {
        Vorlane::PropertyList properties;
        properties["FluidsCollide"] = fluidsCollide ? "1" : "0";
        setProperties(properties);
        addShape(shape);
    }
    void particleHasCollided(Fluids*, const ParticleDescription& particle, int shapeIndex, bool& remove) override {
        // The flag has to arrive cleared for each offer, even when another object has just claimed
        // the same particle. Index 0 is the one shape added in the constructor.
        EXPECT_FALSE(remove);
        EXPECT_EQ(shapeIndex, 0);
        offered.push_back(particle);
        remove = mTakes;
    }
    std::vector<ParticleDescription> offered;

private:
    bool mTakes;
};

class ObjectCollisionsTest : public WorldStepTest::WorldFixture {
protected:
    // A particle listed in its cell, as the fluid step lists it.
    ParticleDescription listed(int type, const Vector2& position) {
        const ParticleDescription d = add(type, position);
        FluidsTest::fileParticle(*fluids, d);
        return d;
    }
    // The pointer is handed to the world and the tests do not delete it. They read offered through
    // it after the pass, so the object must still exist then.
    Sponge* sponge(const Vector2& centre, float half, bool takes, bool fluidsCollide = true) {
        auto* object = new Sponge(centre, half, takes, fluidsCollide);
        WorldStepTestAccess::addObject(*world, object);
        return object;
    }
};

TEST_F(ObjectCollisionsTest, AParticleInsideAnObjectIsOfferedAndRemovedWhenTaken) {
    // The squares cover x from 4 to 6 and from -6 to -4, so the particle at the origin lies in
    // neither. The one that is kept is mud, which shows that the offers are not limited to one
    // fluid.
    Sponge* taker = sponge(Vector2(5.0f, 0.0f), 1.0f, true);
    Sponge* keeper = sponge(Vector2(-5.0f, 0.0f), 1.0f, false);
    const ParticleDescription taken = listed(FT_Rodur, Vector2(5.5f, 0.5f));
    const ParticleDescription kept = listed(FT_Mud, Vector2(-5.0f, -0.5f));
    const ParticleDescription outside = listed(FT_Rodur, Vector2(0.0f, 0.0f));

    WorldStepTestAccess::resolveObjectCollisions(*world);

    EXPECT_EQ(taker->offered, std::vector<ParticleDescription>{taken});
    EXPECT_EQ(keeper->offered, std::vector<ParticleDescription>{kept});
    EXPECT_FALSE(alive(taken));
    EXPECT_TRUE(alive(kept));
    EXPECT_TRUE(alive(outside));
}

TEST_F(ObjectCollisionsTest, AParticleInsideTwoObjectsIsOfferedToBoth) {
    // The squares span x from -1 to 1 and from 0 to 2, so 0.5 lies in both and -0.5 just in the
    // first. Both ask for removal, and a particle claimed by one must still be offered to the
    // other, whichever is visited first.
    Sponge* first = sponge(Vector2(0.0f, 0.0f), 1.0f, true);
    Sponge* second = sponge(Vector2(1.0f, 0.0f), 1.0f, true);
    const ParticleDescription shared = listed(FT_Rodur, Vector2(0.5f, 0.0f));
    const ParticleDescription other = listed(FT_Rodur, Vector2(-0.5f, 0.0f));

    WorldStepTestAccess::resolveObjectCollisions(*world);

    ASSERT_EQ(first->offered.size(), 2u);
    EXPECT_NE(std::find(first->offered.begin(), first->offered.end(), shared), first->offered.end());
    EXPECT_NE(std::find(first->offered.begin(), first->offered.end(), other), first->offered.end());
    EXPECT_EQ(second->offered, std::vector<ParticleDescription>{shared});
    EXPECT_EQ(live(FT_Rodur), 0);
    // Removed twice, the second time a dead slot; the other types are untouched.
    EXPECT_EQ(fluids->getNumLiveParticlesTotal(), 0);
}

TEST_F(ObjectCollisionsTest, ObjectsThatLetFluidPassAreNotAsked) {
    // This one would take the particle if asked, so a live particle confirms that the property
    // stopped the offer.
    Sponge* ghost = sponge(Vector2(0.0f, 0.0f), 1.0f, true, false);
    const ParticleDescription inside = listed(FT_Rodur, Vector2(0.0f, 0.0f));

    WorldStepTestAccess::resolveObjectCollisions(*world);

    EXPECT_TRUE(ghost->offered.empty());
    EXPECT_TRUE(alive(inside));
}

TEST_F(ObjectCollisionsTest, TheBoxAloneIsNotEnough) {
    // A triangle whose box also covers the corner it leaves out.
    auto* wedge = new Sponge(Vector2(0.0f, 0.0f), {Vector2(-1.0f, -1.0f), Vector2(1.0f, -1.0f), Vector2(-1.0f, 1.0f)},
                             true);
    WorldStepTestAccess::addObject(*world, wedge);
    // The slanted edge runs along x + y = 0. The point (0.7, 0.7) sums to 1.4 and lies outside,
    // though within the box; (-0.5, -0.5) sums to -1 and lies inside.
    const ParticleDescription inCorner = listed(FT_Rodur, Vector2(0.7f, 0.7f));
    const ParticleDescription inWedge = listed(FT_Rodur, Vector2(-0.5f, -0.5f));

    WorldStepTestAccess::resolveObjectCollisions(*world);

    EXPECT_TRUE(alive(inCorner));
    EXPECT_FALSE(alive(inWedge));
    EXPECT_EQ(wedge->offered, std::vector<ParticleDescription>{inWedge});
}

// A pipe mouth that passes what enters it to a spout collecting at most two particles: the
// collector picks two at random in the pass, and they leave the fluid in the same pass.
TEST_F(ObjectCollisionsTest, ACollectingSpoutsPickIsRemovedInTheSamePass) {
    auto* intake = new Cascadoria::Spout(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), fluids,
                                         Cascadoria::Spout::ST_PassThrough);
    intake->addShape({Vector2(-1.0f, -1.0f), Vector2(-1.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(1.0f, -1.0f)});
    auto* collector = new Cascadoria::Spout(Vector2(10.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), fluids,
                                            Cascadoria::Spout::ST_OpenSpout);
    Vorlane::PropertyList properties;
    properties["ParticleQueueThreshold"] = "2";
    collector->setProperties(properties);
    intake->addConnectedSpout(collector, 1.0f, Cascadoria::YSP_Top);
    WorldStepTestAccess::addObject(*world, intake);
    WorldStepTestAccess::addObject(*world, collector);
    const std::vector<ParticleDescription> entering = {listed(FT_Rodur, Vector2(-0.5f, 0.0f)),
                                                       listed(FT_Rodur, Vector2(0.0f, 0.5f)),
                                                       listed(FT_Rodur, Vector2(0.5f, -0.5f))};
    const ParticleDescription outside = listed(FT_Rodur, Vector2(5.0f, 0.0f));

    WorldStepTestAccess::resolveObjectCollisions(*world);

    // The pick is random, so the test counts how many of the three went, not which.
    const long picked = std::count_if(entering.begin(), entering.end(),
                                      [&](const ParticleDescription& d) { return !alive(d); });
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(collector->getQueueSize(), 2);
    EXPECT_TRUE(alive(outside));

    // Full: the one left over is refused and stays in the fluid.
    WorldStepTestAccess::resolveObjectCollisions(*world);
    // Four particles less the two picked leaves one in the intake and one outside. No particle was
    // listed again between the two passes.
    EXPECT_EQ(live(FT_Rodur), 2);
    EXPECT_EQ(collector->getQueueSize(), 2);
}

// A teleporting duck with one glide of the given kind, and an icicle over it.
class TeleportDuckTest : public ObjectCollisionsTest {
protected:
    // The duck covers -1 to 1 on both axes. cutsRock goes in as the last argument of the glide and
    // is the setting that the two icicle tests turn on.
    Cascadoria::StarSeed* duck(bool cutsRock) {
        auto* seed = new Cascadoria::StarSeed(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
        Vorlane::PropertyList properties;
        properties["StarType"] = "teleport";
        seed->setProperties(properties);
        seed->addShape({Vector2(-1.0f, -1.0f), Vector2(1.0f, -1.0f), Vector2(1.0f, 1.0f), Vector2(-1.0f, 1.0f)});
        seed->addTeleport(Vector2(5.0f, 0.0f), 0.0f, 1.0f, InteractiveObject::ME_Linear, false, cutsRock);
        WorldStepTestAccess::addObject(*world, seed);
        return seed;
    }
    Cascadoria::IcyHot* icicle(const Vector2& at) {
        auto* ice = new Cascadoria::IcyHot(at, 0.0f, Vector2(1.0f, 1.0f), fluids);
        ice->addShape({Vector2(-0.5f, -0.5f), Vector2(0.5f, -0.5f), Vector2(0.5f, 0.5f), Vector2(-0.5f, 0.5f)});
        WorldStepTestAccess::addObject(*world, ice);
        // An icicle stands in two lists, the world's objects and its icicles, and a broken one
        // must leave the second. Without this line the check on that list would have nothing to
        // see.
        WorldStepTestAccess::icyHots(*world).push_back(ice);
        return ice;
    }
};

TEST_F(TeleportDuckTest, AGlideThroughRockBreaksTheIcicleItMeets) {
    duck(true);
    Cascadoria::IcyHot* met = icicle(Vector2(0.5f, 0.0f));
    Cascadoria::IcyHot* apart = icicle(Vector2(8.0f, 0.0f));

    WorldStepTestAccess::resolveObjectCollisions(*world);

    // The pass flags the icicle and does not delete it, which is why met can still be read after
    // it has left the list. It spanned x from 0 to 1, under the duck, while the other began at
    // 7.5.
    EXPECT_TRUE(met->getKill());
    EXPECT_FALSE(apart->getKill());
    EXPECT_EQ(WorldStepTestAccess::icyHots(*world), std::vector<Cascadoria::IcyHot*>{apart});
}

TEST_F(TeleportDuckTest, AGlideThatCutsNoRockLeavesIcicles) {
    duck(false);
    Cascadoria::IcyHot* met = icicle(Vector2(0.5f, 0.0f));

    WorldStepTestAccess::resolveObjectCollisions(*world);

    EXPECT_FALSE(met->getKill());
    EXPECT_EQ(WorldStepTestAccess::icyHots(*world).size(), 1u);
}

TEST_F(TeleportDuckTest, ATeleportingDuckSetsOffTheBombsItMeets) {
    for (const bool cutsRock : {true, false}) {
        SCOPED_TRACE(cutsRock);
        // A new world for each value keeps the duck and the armed bomb of the first round out of
        // the second.
        makeWorld();
        duck(cutsRock);
        auto* met = new Cascadoria::Bomb(Vector2(0.5f, 0.5f), 0.0f, Vector2(1.0f, 1.0f));
        met->addShape({Vector2(-0.5f, -0.5f), Vector2(0.5f, -0.5f), Vector2(0.5f, 0.5f), Vector2(-0.5f, 0.5f)});
        WorldStepTestAccess::addObject(*world, met);
        auto* apart = new Cascadoria::Bomb(Vector2(8.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
        apart->addShape({Vector2(-0.5f, -0.5f), Vector2(0.5f, -0.5f), Vector2(0.5f, 0.5f), Vector2(-0.5f, 0.5f)});
        WorldStepTestAccess::addObject(*world, apart);

        WorldStepTestAccess::resolveObjectCollisions(*world);

        EXPECT_EQ(met->getState(), Cascadoria::Bomb::BS_Armed);
        EXPECT_EQ(apart->getState(), Cascadoria::Bomb::BS_Idle);
    }
}

TEST_F(TeleportDuckTest, OtherDucksLeaveBombsAlone) {
    // No StarType is set and no glide added. The bomb stands where the teleporting duck set one
    // off, so the outcome rests on the duck and not on the distance.
    auto* plain = new Cascadoria::StarSeed(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    plain->addShape({Vector2(-1.0f, -1.0f), Vector2(1.0f, -1.0f), Vector2(1.0f, 1.0f), Vector2(-1.0f, 1.0f)});
    WorldStepTestAccess::addObject(*world, plain);
    auto* bomb = new Cascadoria::Bomb(Vector2(0.5f, 0.5f), 0.0f, Vector2(1.0f, 1.0f));
    bomb->addShape({Vector2(-0.5f, -0.5f), Vector2(0.5f, -0.5f), Vector2(0.5f, 0.5f), Vector2(-0.5f, 0.5f)});
    WorldStepTestAccess::addObject(*world, bomb);

    WorldStepTestAccess::resolveObjectCollisions(*world);

    EXPECT_EQ(bomb->getState(), Cascadoria::Bomb::BS_Idle);
}

// The step runs the pass: a particle poured into an absorbing object is gone after one update.
TEST_F(ObjectCollisionsTest, TheStepOffersFluidToObjects) {
    // A half side of 2 leaves the particle room to move within the step and still be inside. The
    // count of 1 below also shows that one update makes one offer.
    Sponge* taker = sponge(Vector2(0.0f, 0.0f), 2.0f, true);
    add(FT_Rodur, Vector2(0.0f, 0.0f));

    world->update(PhysicsUpdateRate);

    EXPECT_EQ(taker->offered.size(), 1u);
    EXPECT_EQ(live(FT_Rodur), 0);
}

}  // namespace
