#include "External/physicskit/NxPhysicsKit.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

float StaticFloatField(MonoClass* klass, const char* fieldName) {
    MonoClassField* field = mono_class_get_field_from_name(klass, fieldName);
    float value = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), field, &value);
    return value;
}

int StaticIntField(MonoClass* klass, const char* fieldName) {
    MonoClassField* field = mono_class_get_field_from_name(klass, fieldName);
    int value = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), field, &value);
    return value;
}

// The test scripts over a physics manager on the Bullet kit, stepped as the player steps it.
class JointBreakScriptTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        PhysicsManager::CleanupClass();
        NxSelectPhysicsKit(nullptr);
        PhysicsManager::InitializeClass();
        physics = std::make_unique<ScopedGlobalManager<PhysicsManager>>(kPhysicsManager);
    }
    void TearDown() override {
        ScriptSceneTest::TearDown();
        physics.reset();
        SetManagerInContext(kPhysicsManager, nullptr);
        PhysicsManager::CleanupClass();
    }

    std::unique_ptr<ScopedGlobalManager<PhysicsManager>> physics;
};

// A 1 kg box welded in place under gravity pulls with 9.81 N, past a break force of 3: the
// joint breaks in the first fixed step, and the script is handed the impulse of that step,
// 9.81 N x 0.02 s, not the force.
TEST_F(JointBreakScriptTest, TheScriptHearsTheBreakingImpulse) {
    ASSERT_FLOAT_EQ(0.02f, time->GetFixedDeltaTime());
    GameObject* weight = Make("weight");
    std::string error;
    ASSERT_NE(nullptr, AddComponent(*weight, BoxCollider::GetClassIDStatic(), nullptr, &error)) << error;
    auto* joint = static_cast<FixedJoint*>(AddComponent(*weight, FixedJoint::GetClassIDStatic(), nullptr, &error));
    ASSERT_NE(nullptr, joint) << error;
    joint->SetBreakForce(3);
    const InstanceID jointID = joint->GetInstanceID();
    AddScript(*weight, "JointBreakRecorder");
    MonoClass* recorder = GameClass("JointBreakRecorder");
    ASSERT_NE(nullptr, recorder);

    (*physics)->FixedUpdate();
    EXPECT_EQ(1, StaticIntField(recorder, "breaks"));
    EXPECT_NEAR(9.81f * 0.02f, StaticFloatField(recorder, "breakingImpulse"), 0.01f);
    EXPECT_EQ(nullptr, Object::LookupObjectById(jointID));
}

}  // namespace
