/*
 * Turns four stored numbers into a distance joint of the physics kit. Create fills the descriptor
 * through ConvertDistances and ConvertSpring, while each setter stores its value and then reloads
 * the joint with just the part it changed.
 */
#include "Runtime/Dynamics/SpringJoint.h"

#include <algorithm>

IMPLEMENT_OBJECT_SERIALIZE(SpringJoint)

SpringJoint::SpringJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode), m_MinDistance(0), m_MaxDistance(0), m_Spring(0), m_Damper(0) {}

void SpringJoint::RegisterClass() { RegisterClassOf<SpringJoint>(Joint::GetClassIDStatic(), "SpringJoint", false); }

// These defaults differ from the constructor's zeros: a range of 0 to 0.5, a spring of 2 and a
// damper of 0.2.
void SpringJoint::Reset() {
    Joint::Reset();
    m_MinDistance = 0;
    m_MaxDistance = 0.5f;
    m_Spring = 2;
    m_Damper = 0.2f;
}

// Sorts the two limits, so their setters may be called in either order: a minimum of 3 and a
// maximum of 1 reach the kit as 1 and 3, while the fields keep what was set.
void SpringJoint::ConvertDistances(NxDistanceJointDesc& desc) const {
    desc.minDistance = std::min(m_MinDistance, m_MaxDistance);
    desc.maxDistance = std::max(m_MinDistance, m_MaxDistance);
    // Added with an or, so flags already in the descriptor survive.
    desc.flags |= NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
}

void SpringJoint::ConvertSpring(NxDistanceJointDesc& desc) const {
    desc.spring.spring = m_Spring;
    desc.spring.damper = m_Damper;
}

void SpringJoint::Create() {
    CreateKitJoint<NxDistanceJointDesc>([&](NxDistanceJointDesc& desc) {
        ConvertDistances(desc);
        ConvertSpring(desc);
    });
}

void SpringJoint::SetAxis(const Vector3f& axis) {
    m_Axis = axis;
    ReloadKitJointAxes<NxDistanceJointDesc>(kAxes);
}

void SpringJoint::SetAnchor(const Vector3f& anchor) {
    m_Anchor = anchor;
    ReloadKitJointAxes<NxDistanceJointDesc>(kAnchors);
}

void SpringJoint::SetMinDistance(float distance) {
    m_MinDistance = distance;
    ReloadKitJoint<NxDistanceJointDesc>([&](NxDistanceJointDesc& desc) { ConvertDistances(desc); });
}

void SpringJoint::SetMaxDistance(float distance) {
    m_MaxDistance = distance;
    ReloadKitJoint<NxDistanceJointDesc>([&](NxDistanceJointDesc& desc) { ConvertDistances(desc); });
}

void SpringJoint::SetSpring(float spring) {
    m_Spring = spring;
    ReloadKitJoint<NxDistanceJointDesc>([&](NxDistanceJointDesc& desc) { ConvertSpring(desc); });
}

void SpringJoint::SetDamper(float damper) {
    m_Damper = damper;
    ReloadKitJoint<NxDistanceJointDesc>([&](NxDistanceJointDesc& desc) { ConvertSpring(desc); });
}
