/*
 * Replaces the physics query of WorldParticleCollider with an infinite plane at y = 0 and checks
 * what happens to particles that cross it. SetUp installs two static hooks, one answering the ray
 * query and one naming the object that was hit, and TearDown removes them. Tests place particles
 * directly in an emitter, run one 0.1 second step, then read back particle counts, velocities,
 * recorded messages or the number of ray queries.
 */
#include "Runtime/Filters/Tests/LegacyParticleTestSupport.h"

#include "Runtime/Graphics/Tests/ReportLog.h"

#include <functional>

// The collider against the ground plane y = 0 of a stand-in scene query; the hit collider's
// game object is "ground".
class WorldParticleColliderTest : public LegacyParticleTest {
protected:
    // A function-local static, because GroundPlane is a plain static function with no fixture to
    // reach. Its value survives from test to test, so SetUp has to reset it.
    static int& Casts() {
        static int casts = 0;
        return casts;
    }
    static GameObject*& Ground() {
        static GameObject* ground = nullptr;
        return ground;
    }
    // Solves origin.y + t * direction.y = 0 for t. From y = 0.5 with direction.y = -1 this gives t
    // = 0.5. Comparing t with distance assumes a direction of unit length.
    static bool GroundPlane(const Vector3f& origin, const Vector3f& direction, float distance, RaycastHit& hit, int) {
        // Counted before the early returns, so a count of zero proves the query was never called,
        // not merely that it missed.
        ++Casts();
        // Rejecting direction.y >= 0 also keeps the division below away from zero.
        if (origin.y < 0.0f || direction.y >= 0.0f) return false;
        const float t = -origin.y / direction.y;
        if (t > distance) return false;
        hit.point = origin + direction * t;
        hit.normal = Vector3f(0, 1, 0);
        // Only a non-null marker: no Collider lives at this address, so it must not be
        // dereferenced. GroundObject ignores its argument for the same reason.
        hit.collider = reinterpret_cast<Collider*>(&Casts());
        return true;
    }
    static GameObject* GroundObject(Collider*) { return Ground(); }
    void SetUp() override {
        LegacyParticleTest::SetUp();
        Casts() = 0;
        GameObject& ground = MakeObject("ground");
        ProduceAndAttachComponent(ground, kListeningClassID, nullptr, nullptr);
        Ground() = &ground;
        WorldParticleCollider::SetRaycastFunction(GroundPlane);
        WorldParticleCollider::SetHitGameObjectFunction(GroundObject);
    }
    // The hooks are set on the class and not on one collider, so they would stay active for later
    // tests if they were not cleared here.
    void TearDown() override {
        WorldParticleCollider::SetRaycastFunction(nullptr);
        WorldParticleCollider::SetHitGameObjectFunction(nullptr);
        LegacyParticleTest::TearDown();
    }
    // Hands back two objects: the emitter through the reference parameter and the collider as the
    // result. Both sit on the same game object, next to a listening component like the one on the
    // ground.
    WorldParticleCollider& MakeCollider(EllipsoidParticleEmitter*& emitter, const char* name = "emitter") {
        emitter = &MakeEmitter(name);
        ProduceAndAttachComponent(emitter->GetGameObject(), kListeningClassID, nullptr, nullptr);
        return Add<WorldParticleCollider>(emitter->GetGameObject());
    }
    // A particle that has just moved from y = 0.5 to y = -0.5.
    static ScriptParticle Falling(float energy = 5.0f) {
        // The position is the end of the step: with velocity -10 and a step of 0.1, the particle
        // started at -0.5 + 1 = 0.5. Tests using another step length would change that starting
        // point.
        ScriptParticle p = ScriptRecord(Vector3f(0, -0.5f, 0), Vector3f(0, -10, 0), energy);
        p.size = 0.2f;
        return p;
    }
};

TEST_F(WorldParticleColliderTest, RestingParticlesNeverCollide) {
    EllipsoidParticleEmitter* emitter = nullptr;
    WorldParticleCollider& collider = MakeCollider(emitter);
    // The particle lies below the plane but has zero velocity, so it has no path to cast along.
    Set(*emitter, {ScriptRecord(Vector3f(0, -0.5f, 0), Vector3f(0, 0, 0), 1.0f)});
    collider.Update(*emitter, 0.1f);
    EXPECT_EQ(0, Casts());
}

TEST_F(WorldParticleColliderTest, BounceReflectsDampsAndLiftsOffTheSurface) {
    EllipsoidParticleEmitter* emitter = nullptr;
    WorldParticleCollider& collider = MakeCollider(emitter);
    Set(*emitter, {Falling()});
    collider.Update(*emitter, 0.1f);
    ASSERT_EQ(1, emitter->GetParticleCount());
    const Particle& p = emitter->GetParticleArray()[0];
    // The incoming -10 becomes +5, so this test relies on the collider's default bounce factor
    // halving the speed.
    EXPECT_NEAR(5.0f, p.velocity.y, 1e-5f);
    // The particle ends slightly more than half its size above the plane: 0.51 * 0.2 = 0.102.
    EXPECT_NEAR(0.51f * 0.2f, p.position.y, 1e-5f);
}

TEST_F(WorldParticleColliderTest, KillsByVelocityAndEnergy) {
    // Each row sets three collider fields and the starting energy; left is the expected particle
    // count, 0 for killed and 1 for kept.
    struct Case {
        const char* what;
        float bounce;
        float killVelocity;
        float energyLoss;
        float energy;
        int left;
    };
    const Case cases[] = {
        {"bounce 0 stops on the surface", 0.0f, 0.0f, 0.0f, 5.0f, 1},
        {"and a kill velocity kills it", 0.0f, 0.1f, 0.0f, 5.0f, 0},
        {"energy loss beyond the energy", 0.5f, 0.0f, 6.0f, 5.0f, 0},
        {"energy loss within the energy", 0.5f, 0.0f, 1.0f, 5.0f, 1},
    };
    for (const Case& test : cases) {
        // A new emitter and collider for each row keep one row's settings out of the next.
        EllipsoidParticleEmitter* emitter = nullptr;
        WorldParticleCollider& collider = MakeCollider(emitter);
        collider.m_BounceFactor = test.bounce;
        collider.m_MinKillVelocity = test.killVelocity;
        collider.m_CollisionEnergyLoss = test.energyLoss;
        Set(*emitter, {Falling(test.energy)});
        collider.Update(*emitter, 0.1f);
        EXPECT_EQ(test.left, emitter->GetParticleCount()) << test.what;
        // Only the first row keeps a particle without bounce, and its velocity has to be exactly
        // zero.
        if (test.left == 1 && test.bounce == 0.0f) {
            EXPECT_EQ(Vector3f(0, 0, 0), emitter->GetParticleArray()[0].velocity);
        }
    }
}

TEST_F(WorldParticleColliderTest, BothObjectsHearOneMessagePerHitParticle) {
    EllipsoidParticleEmitter* emitter = nullptr;
    WorldParticleCollider& collider = MakeCollider(emitter, "sparks");
    collider.m_SendCollisionMessage = true;
    // The third particle is above the plane and moving up, so GroundPlane reports no hit and it
    // adds no messages.
    Set(*emitter, {Falling(), Falling(), ScriptRecord(Vector3f(0, 5, 0), Vector3f(0, 1, 0), 1.0f)});
    collider.Update(*emitter, 0.1f);
    // Two hits give four entries. For each hit the emitter's object is told first and the ground
    // second, and one particle's pair is complete before the next begins.
    EXPECT_EQ((std::vector<std::string>{"sparks OnParticleCollision ground", "ground OnParticleCollision sparks",
                                        "sparks OnParticleCollision ground", "ground OnParticleCollision sparks"}),
              Collisions());
}

TEST_F(WorldParticleColliderTest, HandlersThatChangeTheSceneMidLoopAreSafe) {
    struct Case {
        const char* what;
        int action;
    };
    const Case cases[] = {{"clears the particles", 0},
                          {"deactivates another emitter", 1},
                          {"deactivates its own object", 2},
                          {"destroys its own object at once", 3},
                          {"emits more particles", 4}};
    for (const Case& test : cases) {
        EllipsoidParticleEmitter* emitter = nullptr;
        WorldParticleCollider& collider = MakeCollider(emitter);
        EllipsoidParticleEmitter& other = MakeEmitter("other");
        collider.m_SendCollisionMessage = true;
        Set(*emitter, {Falling(), Falling(), Falling()});
        GameObject& own = emitter->GetGameObject();
        // The lambda holds references to locals of this iteration, so it must be removed before
        // the iteration ends. Only the table row is copied.
        AfterCollision() = [&, test]() {
            if (test.action == 0) emitter->ClearParticles();
            if (test.action == 1) other.GetGameObject().Deactivate(0);
            if (test.action == 2) own.Deactivate(0);
            if (test.action == 3) DestroyObjectWithChecks(&own, true);
            if (test.action == 4) emitter->Emit(500);
        };
        ReportLog log;
        emitter->StepEmitter(0.1f);
        AfterCollision() = nullptr;
        // Actions 2 and 4 have no check of their own; for them the test is that StepEmitter
        // returns normally.
        if (test.action == 0) {
            EXPECT_EQ(0, emitter->GetParticleCount()) << test.what;
        }
        if (test.action == 1) {
            EXPECT_FALSE(other.IsInEmitterList()) << test.what;
        }
        if (test.action == 3) {
            // Refused while the handlers run, as during the physics reports.
            EXPECT_FALSE(ReportLog::Messages().empty()) << test.what;
            // The block on immediate destruction has to be lifted again once the step is over.
            EXPECT_FALSE(GetDisableImmediateDestruction());
        }
    }
}
