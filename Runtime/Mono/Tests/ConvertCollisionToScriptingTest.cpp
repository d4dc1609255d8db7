// A box lands on a scripted ground and on a scripted box: each script gets a Collision
// value seen from its own side.
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"

#include <memory>

namespace {

class ConvertCollisionToScriptingTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        PhysicsManager::CleanupClass();
        NxSelectPhysicsKit(nullptr);
        PhysicsManager::InitializeClass();
        physics = CreateObjectAtRuntime<PhysicsManager>(4);
        SetManagerInContext(kPhysicsManager, physics);
        TakeLog();
    }
    void TearDown() override {
        ScriptSceneTest::TearDown();
        DeleteObjectNow(physics);
        SetManagerInContext(kPhysicsManager, nullptr);
        PhysicsManager::CleanupClass();
    }
    std::string TakeLog(const char* script = "CollisionLog") {
        MonoClass* klass = GameClass(script);
        std::string log = StaticStringField(klass, "log");
        MonoClassField* field = mono_class_get_field_from_name(klass, "log");
        mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), field, NewManagedString(""));
        return log;
    }
    GameObject& Box(const char* name, const Vector3f& position, const Vector3f& size, bool body, bool scripted) {
        GameObject& object = *Make(name);
        static_cast<Transform*>(object.FindComponentOfExactClass(Transform::GetClassIDStatic()))->SetPosition(position);
        auto* box = static_cast<BoxCollider*>(AddComponent(object, BoxCollider::GetClassIDStatic(), nullptr, nullptr));
        box->SetSize(size);
        if (scripted) AddScript(object, "CollisionLog");
        if (body) AddComponent(object, Rigidbody::GetClassIDStatic(), nullptr, nullptr);
        return object;
    }
    PhysicsManager* physics = nullptr;
};

TEST_F(ConvertCollisionToScriptingTest, EachSideSeesTheOtherColliderAndNormalsTowardsItself) {
    Box("ground", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20), false, true);
    Box("falling", Vector3f(0, 0.6f, 0), Vector3f(1, 1, 1), true, false);
    std::string log;
    for (int i = 0; i < 30 && log.empty(); ++i) {
        physics->FixedUpdate();
        log = TakeLog();
    }
    // Whichever side of the pair the ground is, it sees the box's collider and body, the
    // normals turned to its own side and its own collider first in each point.
    EXPECT_EQ(log, "other down own body;");
}

TEST_F(ConvertCollisionToScriptingTest, AControllerHitReachesTheScriptWithControllerColliderAndMove) {
    Box("ground", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20), false, false);
    GameObject& walker = *Make("walker");
    static_cast<Transform*>(walker.FindComponentOfExactClass(Transform::GetClassIDStatic()))->SetPosition(Vector3f(0, 1.5f, 0));
    auto* controller = static_cast<CharacterController*>(
        AddComponent(walker, CharacterController::GetClassIDStatic(), nullptr, nullptr));
    AddScript(walker, "ControllerHitLog");
    TakeLog("ControllerHitLog");
    EXPECT_EQ(controller->Move(Vector3f(0, -1, 0)), NXCC_COLLISION_DOWN);
    EXPECT_EQ(TakeLog("ControllerHitLog"), "controller collider up down;");
}

}  // namespace
