/*
 * Drives the collision module directly, without a full simulation step. CrossingSystem builds a
 * particle that has already moved through a ground plane, Collide is given the step's length, and
 * the tests compare the corrected position and velocity. Planes are read from the transforms by
 * PreparePlanes, so a test that changes the plane slots has to call it again before Collide.
 */
#include "Runtime/Graphics/ParticleSystem/Tests/ParticleSystemTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A ground plane through the origin facing +y, as a transform of its own.
Transform* MakePlane(const Vector3f& position) {
    GameObject* plane = MakeGameObject("plane");
    Transform& transform = TransformOf(*plane);
    transform.SetPosition(position);
    return &transform;
}

// One particle that crosses the ground during a step of 0.1 s.
ParticleSystem* CrossingSystem(float dampen, float bounce) {
    ParticleSystem* system = MakeParticleSystem();
    system->collision->enabled = true;
    system->collision->dampen = dampen;
    system->collision->bounce = bounce;
    system->collision->plane[0].SetInstanceID(MakePlane(Vector3f(0, 0, 0))->GetInstanceID());
    // Has to come after the slot is set, since it gathers the planes that Collide works on.
    system->collision->PreparePlanes(Matrix4x4f(), true);
    std::vector<ParticleRecord> records(1, MakeRecord(2.0f));
    // The particle stands where the step left it. Going back 0.1 s at (1, -2, 0) gives a start of
    // (-0.1, 0.1, 0), so it crossed y = 0 halfway, at (-0.05, 0, 0), with 0.05 s left.
    records[0].position = Vector3f(0, -0.1f, 0);
    records[0].velocity = Vector3f(1, -2, 0);
    system->SetParticles(records.data(), 1, 1);
    return system;
}

// The expected values follow from one rule: bounce scales the mirrored normal part, then 1 -
// dampen scales the whole velocity, and the particle travels on from the crossing for the
// remaining 0.05 s. For dampen 2 and bounce 1, (1, 2, 0) times -1 is (-1, -2, 0), which leads from
// (-0.05, 0, 0) to (-0.1, -0.1, 0).
TEST(CollisionModuleTest, Responses) {
    struct Case {
        float dampen, bounce;
        Vector3f position, velocity;
    } cases[] = {
        {0.0f, 1.0f, Vector3f(0, 0.1f, 0), Vector3f(1, 2, 0)},       // mirror
        {0.0f, 0.0f, Vector3f(0, 0, 0), Vector3f(1, 0, 0)},          // tangential only
        {1.0f, 1.0f, Vector3f(-0.05f, 0, 0), Vector3f(0, 0, 0)},     // stops at the crossing
        {2.0f, 1.0f, Vector3f(-0.1f, -0.1f, 0), Vector3f(-1, -2, 0)},  // reversed
    };
    for (const Case& c : cases) {
        ParticleSystem* system = CrossingSystem(c.dampen, c.bounce);
        system->collision->Collide(*system, 0, 1, 0.1f);
        const ParticleArrays& ps = system->GetParticles();
        EXPECT_TRUE(CompareApproximately(c.position, ps.position[0], 1e-5f)) << c.dampen << " " << c.bounce;
        EXPECT_TRUE(CompareApproximately(c.velocity, ps.velocity[0], 1e-5f)) << c.dampen << " " << c.bounce;
    }
}

TEST(CollisionModuleTest, EnergyLossOneKillsAnAgedParticle) {
    ParticleSystem* system = CrossingSystem(0.0f, 1.0f);
    system->collision->energyLossOnCollision = 1.0f;
    system->GetParticles().startLifetime[0] = 3.0f;
    // The particle dies inside the call, so both the returned value and the system's own count
    // drop from 1 to 0.
    EXPECT_EQ(0u, system->collision->Collide(*system, 0, 1, 0.1f));
    EXPECT_EQ(0, system->GetParticleCount());
}

// A particle lying on the plane and sliding along it has no motion towards the plane, so its
// velocity must stay exactly as it was.
TEST(CollisionModuleTest, RestingParticleNeverCollides) {
    ParticleSystem* system = CrossingSystem(0.0f, 1.0f);
    system->GetParticles().position[0] = Vector3f(0, 0, 0);
    system->GetParticles().velocity[0] = Vector3f(1, 0, 0);
    system->collision->Collide(*system, 0, 1, 0.1f);
    EXPECT_EQ(Vector3f(1, 0, 0), system->GetParticles().velocity[0]);
}

TEST(CollisionModuleTest, TwoPlanesInOneStepAndNullPlanesSkipped) {
    ParticleSystem* system = CrossingSystem(0.0f, 1.0f);
    system->collision->plane[0] = PPtr<Transform>();
    system->collision->plane[1].SetInstanceID(MakePlane(Vector3f(0, 0, 0))->GetInstanceID());
    system->collision->plane[3].SetInstanceID(MakePlane(Vector3f(0, 0.05f, 0))->GetInstanceID());
    system->collision->PreparePlanes(Matrix4x4f(), true);
    // Null slots take no place in the prepared list: slot 1 becomes plane 0 and slot 3 becomes
    // plane 1.
    ASSERT_EQ(2, system->collision->GetPlaneCount());
    // The distance is the negated offset along the normal, so that normal · point + distance is 0
    // on the plane: 0.05 - 0.05.
    EXPECT_FLOAT_EQ(-0.05f, system->collision->GetPlane(1).distance);
    system->collision->Collide(*system, 0, 1, 0.1f);
    // The ground mirrors to y = 0.1 moving up; that crosses the plane at 0.05 from below
    // and is mirrored again about it.
    const ParticleArrays& ps = system->GetParticles();
    // The second plane works on the first one's result: 0.1 lies 0.05 above it and is mirrored to
    // 0, and the speed of +2 turns back into -2.
    EXPECT_NEAR(0.0f, ps.position[0].y, 1e-5f);
    EXPECT_NEAR(-2.0f, ps.velocity[0].y, 1e-5f);
}

TEST(CollisionModuleTest, OtherTypesAreInert) {
    ParticleSystem* system = CrossingSystem(0.0f, 1.0f);
    system->collision->type = 1;
    system->collision->Collide(*system, 0, 1, 0.1f);
    EXPECT_EQ(Vector3f(1, -2, 0), system->GetParticles().velocity[0]);
    // The type stops the response only; the plane prepared earlier is still counted.
    EXPECT_EQ(1, system->collision->GetPlaneCount());
}

TEST(CollisionModuleTest, LoadClamps) {
    CollisionModule module;
    module.dampen = 3.0f;
    module.bounce = -1.0f;
    module.energyLossOnCollision = 4.0f;
    module.CheckConsistency();
    // Dampen may go up to 2, not 1, which leaves room for the reversed response.
    EXPECT_FLOAT_EQ(2.0f, module.dampen);
    EXPECT_FLOAT_EQ(0.0f, module.bounce);
    EXPECT_FLOAT_EQ(1.0f, module.energyLossOnCollision);
}

}  // namespace
