#include "../Fluids/FluidsFixture.h"
#include "WorldStepFixture.h"

#include "Interactive/InteractiveObject.h"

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
    Sponge* sponge(const Vector2& centre, float half, bool takes, bool fluidsCollide = true) {
        auto* object = new Sponge(centre, half, takes, fluidsCollide);
        WorldStepTestAccess::addObject(*world, object);
        return object;
    }
};

TEST_F(ObjectCollisionsTest, AParticleInsideAnObjectIsOfferedAndRemovedWhenTaken) {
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
    const ParticleDescription inCorner = listed(FT_Rodur, Vector2(0.7f, 0.7f));
    const ParticleDescription inWedge = listed(FT_Rodur, Vector2(-0.5f, -0.5f));

    WorldStepTestAccess::resolveObjectCollisions(*world);

    EXPECT_TRUE(alive(inCorner));
    EXPECT_FALSE(alive(inWedge));
    EXPECT_EQ(wedge->offered, std::vector<ParticleDescription>{inWedge});
}

// The step runs the pass: a particle poured into an absorbing object is gone after one update.
TEST_F(ObjectCollisionsTest, TheStepOffersFluidToObjects) {
    Sponge* taker = sponge(Vector2(0.0f, 0.0f), 2.0f, true);
    add(FT_Rodur, Vector2(0.0f, 0.0f));

    world->update(PhysicsUpdateRate);

    EXPECT_EQ(taker->offered.size(), 1u);
    EXPECT_EQ(live(FT_Rodur), 0);
}

}  // namespace
