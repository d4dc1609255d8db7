/*
 * Checks that native raycast hits reach a managed array field for field, with the native collider
 * pointer replaced by the collider's script object.
 */
#include "Runtime/Dynamics/RaycastHitsToScriptArray.h"

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"

#include <cstring>

namespace {

class RaycastHitsToScriptArrayTest : public ScriptSceneTest {};

TEST_F(RaycastHitsToScriptArrayTest, EveryHitIsCopiedWithItsColliderObject) {
    GameObject& object = *Make("target");
    auto* box = static_cast<BoxCollider*>(AddComponent(object, BoxCollider::GetClassIDStatic(), nullptr, nullptr));
    RaycastHit hits[2];
    hits[0].point = Vector3f(1, 2, 3);
    hits[0].distance = 4;
    hits[0].faceID = 7;
    hits[0].collider = box;
    // No collider is set on this hit, so the second element checks that a missing one arrives as
    // null.
    hits[1].barycentricCoordinate = Vector2f(0.25f, 0.5f);
    MonoArray* array = RaycastHitsToScriptArray(hits, 2);
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(mono_array_length(array), 2u);
    // In the array the collider field holds a managed reference although RaycastHit declares a
    // native pointer, so the test copies the bytes out and compares only addresses.
    RaycastHit first, second;
    std::memcpy(&first, mono_array_addr_with_size(array, sizeof(RaycastHit), 0), sizeof(RaycastHit));
    std::memcpy(&second, mono_array_addr_with_size(array, sizeof(RaycastHit), 1), sizeof(RaycastHit));
    EXPECT_EQ(first.point, Vector3f(1, 2, 3));
    EXPECT_EQ(first.distance, 4);
    EXPECT_EQ(first.faceID, 7u);
    EXPECT_EQ(reinterpret_cast<void*>(first.collider), reinterpret_cast<void*>(GetScriptingObject(box)));
    EXPECT_EQ(second.barycentricCoordinate.y, 0.5f);
    EXPECT_EQ(second.collider, nullptr);
}

}  // namespace
