#pragma once

// Reading back what a joint component handed the kit, on the recording kit or Bullet.
#include "External/physicskit/Recording/RecordingJoints.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"

#include <cmath>

template <class Desc>
Desc KitDesc(Joint& joint) {
    Desc desc;
    NxJoint* kit = joint.GetKitJoint();
    EXPECT_NE(kit, nullptr);
    if (!kit) return desc;
    if constexpr (std::is_same_v<Desc, NxRevoluteJointDesc>) kit->isRevoluteJoint()->saveToDesc(desc);
    else if constexpr (std::is_same_v<Desc, NxD6JointDesc>) kit->isD6Joint()->saveToDesc(desc);
    else kit->isDistanceJoint()->saveToDesc(desc);
    return desc;
}

inline float Radians(float degrees) { return degrees / 360.0f * 2.0f * 3.1415927f; }

inline void ExpectNear(const NxVec3& actual, const Vector3f& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The numbers of the last recorded call of that name.
inline std::vector<double> LastCall(const std::string& name) {
    std::vector<RecordedCall> calls = RecordedPhysics().Named(name);
    return calls.empty() ? std::vector<double>() : calls.back().numbers;
}

class JointSceneTest : public RecordingPhysicsSceneTest {
protected:
    // A body on its own object; inactive objects keep their body in the inactive-bodies scene.
    GameObject& BodyObject(const char* name, const Vector3f& position = Vector3f(), bool active = true) {
        GameObject& object = MakeObject(name, position, nullptr, active);
        Add<Rigidbody>(object);
        return object;
    }
    template <class T>
    T& Jointed(const char* name, const Vector3f& position = Vector3f(), bool active = true) {
        return Add<T>(BodyObject(name, position, active));
    }
    static Rigidbody& BodyOf(GameObject& object) {
        return *static_cast<Rigidbody*>(object.FindComponentDerivedFrom(Rigidbody::GetClassIDStatic()));
    }
};
