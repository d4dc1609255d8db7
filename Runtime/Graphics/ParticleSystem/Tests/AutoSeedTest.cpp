#include "Runtime/Graphics/ParticleSystem/Tests/ParticleSystemTestSupport.h"

#include <gtest/gtest.h>

namespace {

// This file links first, so that its test wakes the program's first systems.
TEST(ParticleSystemTest, FirstWakesDrawTheFirstSeeds) {
    StartSceneModel();
    Object* first = Object::CreateByClassID(ParticleSystem::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
    Object* second = Object::CreateByClassID(ParticleSystem::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
    ParticleSystem* a = static_cast<ParticleSystem*>(first);
    ParticleSystem* b = static_cast<ParticleSystem*>(second);
    a->WakeAfterLoad(0);
    b->WakeAfterLoad(0);
    EXPECT_EQ(4920u, a->initial.random.GetX());
    EXPECT_EQ(4921u, a->shape.random.GetX());
    EXPECT_EQ(4922u, b->initial.random.GetX());
    EXPECT_EQ(4923u, b->shape.random.GetX());
    EXPECT_FALSE(a->IsInUpdateList());
    DestroyObjectFromInstanceID(first->GetInstanceID());
    DestroyObjectFromInstanceID(second->GetInstanceID());
}

}  // namespace
