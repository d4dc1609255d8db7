/*
 * Constant forces are put on boxes and applied by the fixed behaviour manager, whose update has to
 * come before the physics step that turns the push into velocity. The cases cover forces that must
 * add nothing, an object without a body, and the place in the manager's order.
 */
#include "Runtime/Dynamics/ConstantForce.h"

#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"
#include "Runtime/GameCode/BehaviourManager.h"

namespace {

class ConstantForceTest : public PhysicsSceneTest {
protected:
    // Force and torque use different axes, so a linear x velocity and an angular y velocity can
    // each be traced to its own source.
    ConstantForce& Pusher(GameObject& object) {
        ConstantForce& force = Add<ConstantForce>(object);
        force.m_Force = Vector3f(10, 0, 0);
        force.m_Torque = Vector3f(0, 5, 0);
        return force;
    }
};

// The boxes start ten units apart so they do not disturb one another. Gravity is off for the
// dynamic ones, which lets the idle bodies be compared with an exact zero.
TEST_F(ConstantForceTest, AnEnabledForcePushesEveryFixedStepAndTheOthersAddNothing) {
    Rigidbody& pushed = FallingBox("pushed", Vector3f(0, 0, 0));
    pushed.SetUseGravity(false);
    Pusher(pushed.GetGameObject());

    Rigidbody& disabledBody = FallingBox("disabled", Vector3f(10, 0, 0));
    disabledBody.SetUseGravity(false);
    Pusher(disabledBody.GetGameObject()).SetEnabled(false);

    Rigidbody& kinematic = FallingBox("kinematic", Vector3f(20, 0, 0));
    kinematic.SetIsKinematic(true);
    Pusher(kinematic.GetGameObject());

    Rigidbody& hidden = FallingBox("hidden", Vector3f(30, 0, 0));
    hidden.SetUseGravity(false);
    Pusher(hidden.GetGameObject());
    hidden.GetGameObject().Deactivate(GameObject::kNormalDeactivate);

    GetFixedBehaviourManager().Update();
    Steps(1);
    EXPECT_GT(pushed.GetVelocity().x, 0);
    EXPECT_GT(pushed.GetAngularVelocity().y, 0);
    EXPECT_EQ(disabledBody.GetVelocity(), Vector3f(0, 0, 0));
    EXPECT_EQ(kinematic.GetVelocity(), Vector3f(0, 0, 0));
    // No step runs between this activation and the check, so a push that was wrongly applied while
    // hidden would still show.
    hidden.GetGameObject().Activate();
    EXPECT_EQ(hidden.GetVelocity(), Vector3f(0, 0, 0));
}

TEST_F(ConstantForceTest, WithoutABodyTheFixedStepDoesNothing) {
    GameObject& object = MakeObject("alone");
    // Attached through AddComponentInternal instead of the Add helper; the last check confirms
    // that no Rigidbody came along. FixedUpdate must then return without touching a body.
    ConstantForce* force = CreateObjectAtRuntime<ConstantForce>(0);
    object.AddComponentInternal(force);
    force->m_Force = Vector3f(1, 0, 0);
    force->FixedUpdate();
    EXPECT_EQ(object.FindComponentDerivedFrom(Rigidbody::GetClassIDStatic()), nullptr);
}

TEST_F(ConstantForceTest, ItRunsBeforeTheBehavioursOfOrderZero) {
    Rigidbody& body = FallingBox("body", Vector3f());
    ConstantForce& force = Add<ConstantForce>(body.GetGameObject());
    ASSERT_TRUE(force.IsAddedToManager());
    // Order -1 is updated ahead of order 0. A newly added behaviour may sit in the pending or in
    // the active list, and either list may be null, so one filled list is enough.
    List* list = GetFixedBehaviourManager().GetPendingList(-1);
    List* active = GetFixedBehaviourManager().GetActiveList(-1);
    EXPECT_TRUE((list && !list->empty()) || (active && !active->empty()));
}

}  // namespace
