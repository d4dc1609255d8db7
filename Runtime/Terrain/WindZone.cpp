/*
 * Computes the wind at a box as the sum over the registered wind zones. Zones link themselves into
 * the WindManager's list through their own node, and the manager asks each linked zone for a
 * force. In the result x, y and z are the directed wind and w is the turbulence, which
 * ComputeTreeBendMatrix turns into lean and sway.
 */
#include "Runtime/Terrain/WindZone.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"

#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(WindZone)

namespace {
constexpr float kPi = 3.14159265358979f;
}

WindZone::WindZone(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_Mode(kDirectional),
      m_Radius(20.0f),
      m_WindMain(1.0f),
      m_WindTurbulence(1.0f),
      m_WindPulseMagnitude(0.5f),
      m_WindPulseFrequency(0.01f),
      m_Node(this) {}

// The list holds the node inside the zone, so it must be unlinked before the zone's memory goes.
WindZone::~WindZone() { m_Node.Unlink(); }

void WindZone::RegisterClass() { RegisterClassOf<WindZone>(Behaviour::GetClassIDStatic(), "WindZone", false); }

// Repeats the constructor's defaults; a change to one belongs in the other.
void WindZone::Reset() {
    Behaviour::Reset();
    m_Mode = kDirectional;
    m_Radius = 20.0f;
    m_WindMain = 1.0f;
    m_WindTurbulence = 1.0f;
    m_WindPulseMagnitude = 0.5f;
    m_WindPulseFrequency = 0.01f;
}

void WindZone::AddToManager() { WindManager::Get().Add(m_Node); }

void WindZone::RemoveFromManager() { m_Node.Unlink(); }

Vector4f WindZone::ComputeWindForce(const AABB& box, float time) {
    const Vector3f& c = box.GetCenter();
    float phase = c.x * 0.1f + time * kPi * m_WindPulseFrequency + c.z * 0.1f;
    // Three cosines of different speeds make an uneven gust around 1. At magnitude 0.5 it stays
    // between about 0.5 and 1.5.
    float pulse = 1.0f + (std::cos(phase) + std::cos(phase * 0.375f) + std::cos(phase * 0.05f)) * 0.333f *
                             m_WindPulseMagnitude;
    Transform* transform = nullptr;
    if (GameObject* gameObject = GetGameObjectPtr())
        transform = static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));

    Vector3f direction(0.0f, 0.0f, 1.0f);
    if (m_Mode != kDirectional) {
        Vector3f zone = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
        // Falls off with the squared distance to the box: radius 20 and distance 10 give 0.75, and
        // a zone inside the box gives 1.
        float factor = 1.0f - CalculateSqrDistancePointAABB(zone, box) / (m_Radius * m_Radius);
        // Written as a negation so that the NaN from a zero radius at zero distance also ends
        // here.
        if (!(factor > 0.0f)) return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        // Aims halfway between the box's centre and its top.
        direction = Vector3f(c.x - zone.x, c.y + box.GetExtent().y * 0.5f - zone.y, c.z - zone.z);
        pulse *= factor;
    } else if (transform != nullptr) {
        direction = transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    }
    // A zone sitting at its aim point has no direction; it still adds its turbulence.
    direction = NormalizeOrZero(direction);
    Vector3f force = direction * (m_WindMain * pulse);
    return Vector4f(force.x, force.y, force.z, pulse * m_WindTurbulence);
}

WindManager& WindManager::Get() {
    static WindManager manager;
    return manager;
}

Vector4f WindManager::ComputeWindForce(const AABB& box) {
    TimeManager* time = GetTimeManagerPtr();
    return ComputeWindForce(box, time != nullptr ? static_cast<float>(time->GetTimeSinceLevelLoad()) : 0.0f);
}

// Opposing winds cancel in the sum while their turbulence adds up. With no zones the result is
// zero, and trees stand still.
Vector4f WindManager::ComputeWindForce(const AABB& box, float time) {
    Vector4f sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (ListNode* node = m_Zones.First(); node != m_Zones.End(); node = node->GetNext()) {
        Vector4f wind = static_cast<WindZoneNode*>(node)->GetOwner()->ComputeWindForce(box, time);
        sum.x += wind.x;
        sum.y += wind.y;
        sum.z += wind.z;
        sum.w += wind.w;
    }
    return sum;
}
