/*
 * Checks which seeds the first two systems of the program draw when they wake. A global test
 * environment wakes them before the tests run, copies the results into a shared record and
 * destroys both systems; the test only reads that record. Any system woken earlier would move the
 * numbers on.
 */
#include "Runtime/Graphics/ParticleSystem/Tests/ParticleSystemTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The seeds the program's first two woken systems drew.
struct FirstSeeds {
    unsigned aInitial = 0, aShape = 0, bInitial = 0, bShape = 0;
    // Starts as true so that the expected false can only come from SetUp.
    bool aInUpdateList = true;
};

// A local static is built on first use, so the environment and the test share one record whatever
// the order of static initialization.
FirstSeeds& Drawn() {
    static FirstSeeds seeds;
    return seeds;
}

// Wakes the systems before any test runs, whatever order the tests are linked in, so that
// they are the program's first.
class FirstWakes : public ::testing::Environment {
public:
    void SetUp() override {
        StartSceneModel();
        const int classID = ParticleSystem::GetClassIDStatic();
        Object* first = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
        Object* second = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
        ParticleSystem* a = static_cast<ParticleSystem*>(first);
        ParticleSystem* b = static_cast<ParticleSystem*>(second);
        // The order matters: each wake takes two seeds, the initial module's and then the shape's,
        // so a gets the first pair and b the second.
        a->WakeAfterLoad(0);
        b->WakeAfterLoad(0);
        FirstSeeds& seeds = Drawn();
        seeds.aInitial = a->initial.random.GetX();
        seeds.aShape = a->shape.random.GetX();
        seeds.bInitial = b->initial.random.GetX();
        seeds.bShape = b->shape.random.GetX();
        seeds.aInUpdateList = a->IsInUpdateList();
        DestroyObjectFromInstanceID(first->GetInstanceID());
        DestroyObjectFromInstanceID(second->GetInstanceID());
    }
};

::testing::Environment* const kFirstWakes = ::testing::AddGlobalTestEnvironment(new FirstWakes);

TEST(ParticleSystemTest, FirstWakesDrawTheFirstSeeds) {
    const FirstSeeds& seeds = Drawn();
    EXPECT_EQ(4920u, seeds.aInitial);
    EXPECT_EQ(4921u, seeds.aShape);
    EXPECT_EQ(4922u, seeds.bInitial);
    EXPECT_EQ(4923u, seeds.bShape);
    EXPECT_FALSE(seeds.aInUpdateList);
}

}  // namespace
