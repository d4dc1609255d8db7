/*
 * Update casts a ray over each particle's last step, reflects and damps the particle on a hit,
 * then takes energy and may remove it. It expects particles that have already been advanced, since
 * the ray starts one step behind the stored position. Locally simulated particles are turned to
 * world space for the query and back before they are stored. With messages on, handlers run in the
 * middle of the loop, so objects and array are looked up again after them. The two function hooks
 * are shared by all colliders.
 */
#include "Runtime/Filters/Particles/WorldParticleCollider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"

#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(WorldParticleCollider)

namespace {

// Without a physics manager this reports no hit, so particles fly on unchanged.
bool PhysicsRaycast(const Vector3f& origin, const Vector3f& direction, float distance, RaycastHit& hit,
                    int layerMask) {
    PhysicsManager* physics = GetPhysicsManagerPtr();
    return physics != nullptr && physics->Raycast(origin, direction, distance, hit, layerMask);
}

GameObject* ColliderGameObject(Collider* collider) { return collider->GetGameObjectPtr(); }

WorldParticleCollider::RaycastFunction gRaycast = PhysicsRaycast;
WorldParticleCollider::HitGameObjectFunction gHitGameObject = ColliderGameObject;

// Immediate destruction waits while the handlers run, as during the physics reports.
class RefuseImmediateDestruction {
public:
    // Saving the old value lets scopes nest: an inner one that ends restores true, and the outer
    // one keeps destruction waiting.
    RefuseImmediateDestruction() : m_Saved(GetDisableImmediateDestruction()) { SetDisableImmediateDestruction(true); }
    ~RefuseImmediateDestruction() { SetDisableImmediateDestruction(m_Saved); }
    RefuseImmediateDestruction(const RefuseImmediateDestruction&) = delete;
    RefuseImmediateDestruction& operator=(const RefuseImmediateDestruction&) = delete;

private:
    bool m_Saved;
};

void SendWithGameObject(GameObject& receiver, GameObject& argument) {
    MessageData data;
    data.type = GameObject::GetClassIDStatic();
    // The pointer travels as an integer, and the type set above tells the receiver what it points
    // to.
    data.data = reinterpret_cast<intptr_t>(&argument);
    receiver.SendMessage(kParticleCollisionEvent, data);
}

Vector3f Reflect(const Vector3f& v, const Vector3f& n) { return v - n * (2.0f * Dot(v, n)); }

}  // namespace

void WorldParticleCollider::SetRaycastFunction(RaycastFunction function) {
    gRaycast = function != nullptr ? function : PhysicsRaycast;
}

void WorldParticleCollider::SetHitGameObjectFunction(HitGameObjectFunction function) {
    gHitGameObject = function != nullptr ? function : ColliderGameObject;
}

void WorldParticleCollider::RegisterClass() {
    RegisterClassOf<WorldParticleCollider>(Component::GetClassIDStatic(), "WorldParticleCollider", false);
}

WorldParticleCollider::WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

void WorldParticleCollider::Reset() {
    Component::Reset();
    m_BounceFactor = 0.5f;
    m_CollisionEnergyLoss = 0.0f;
    m_CollidesWith = BitField(0xFFFFFFFFu);
    m_SendCollisionMessage = false;
    m_MinKillVelocity = 0.0f;
}

// Also returns true when no message can be sent, as with a null collider, so the caller still
// applies energy loss and kills.
bool WorldParticleCollider::SendCollisionMessages(InstanceID emitter, Collider* collider) {
    GameObject* own = GetGameObjectPtr();
    GameObject* other = gHitGameObject != nullptr && collider != nullptr ? gHitGameObject(collider) : nullptr;
    if (own == nullptr || other == nullptr) return true;
    // The ID is taken before the first handler runs; afterwards the other object is reached only
    // through this lookup, never through the old pointer.
    const InstanceID otherID = other->GetInstanceID();
    {
        RefuseImmediateDestruction refuse;
        SendWithGameObject(*own, *other);
        GameObject* stillOther = static_cast<GameObject*>(Object::LookupObjectById(otherID));
        GameObject* stillOwn = GetGameObjectPtr();
        if (stillOther != nullptr && stillOwn != nullptr) SendWithGameObject(*stillOther, *stillOwn);
    }
    return Object::LookupObjectById(emitter) != nullptr && Object::LookupObjectById(GetInstanceID()) != nullptr;
}

void WorldParticleCollider::Update(ParticleEmitter& emitter, float dt) {
    const InstanceID emitterID = emitter.GetInstanceID();
    const bool local = !emitter.GetSharedInfo().useWorldSpace;
    Transform* transform =
        static_cast<Transform*>(GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    Vector3f translation(0, 0, 0);
    Matrix3x3f rotation;
    if (local && transform) {
        translation = transform->GetPosition();
        QuaternionToMatrix(transform->GetRotation(), rotation);
    }
    for (size_t i = 0; i < emitter.GetParticleArray().size();) {
        ParticleArray& particles = emitter.GetParticleArray();
        Particle& p = particles[i];
        Vector3f position = p.position;
        Vector3f step = p.velocity * dt;
        Vector3f velocity = p.velocity;
        if (local) {
            position = rotation.MultiplyVector3(position) + translation;
            step = rotation.MultiplyVector3(step);
            velocity = rotation.MultiplyVector3(velocity);
        }
        // Steps shorter than 1e-5 are skipped before the division by length, which covers a dt of
        // 0 and resting particles. The ray reaches half a size beyond the particle: a step of 0.2
        // with size 0.1 gives 0.25.
        const float length = Magnitude(step);
        RaycastHit hit;
        if (length < 1e-5f ||
            !gRaycast(position - step, step / length, length + 0.5f * p.size, hit, static_cast<int>(m_CollidesWith.m_Bits))) {
            ++i;
            continue;
        }
        // With factor 0.5 and normal (0, 1, 0), velocity (1, -2, 0) is damped to (0.5, -1, 0) and
        // reflected to (0.5, 1, 0).
        velocity = Reflect(velocity * m_BounceFactor, hit.normal);
        // 0.51 instead of 0.5 leaves a small gap between the particle's edge and the surface.
        position = hit.point + hit.normal * (0.51f * p.size);
        if (local) {
            // The transpose of a rotation is its inverse, so this undoes the conversion above; the
            // translation has to come off before the position is turned back.
            velocity = rotation.MultiplyVector3Transpose(velocity);
            position = rotation.MultiplyVector3Transpose(position - translation);
        }
        p.velocity = velocity;
        p.position = position;
        if (m_SendCollisionMessage) {
            if (!SendCollisionMessages(emitterID, hit.collider)) return;
            // A handler may have emitted, cleared or set particles.
            if (i >= emitter.GetParticleArray().size()) continue;
        }
        ParticleArray& now = emitter.GetParticleArray();
        Particle& hitParticle = now[i];
        hitParticle.energy -= m_CollisionEnergyLoss;
        // Comparing squares saves a root. A minimum of 0 kills nothing by speed, as no square is
        // below 0.
        if (hitParticle.energy <= 0.0f || SqrMagnitude(hitParticle.velocity) < m_MinKillVelocity * m_MinKillVelocity) {
            // The last particle fills the gap, so order is not kept. The index stays put because
            // the moved particle has not been tested yet.
            hitParticle = now[now.size() - 1];
            now.resize_uninitialized(now.size() - 1);
            continue;
        }
        emitter.GetSharedInfo().bounds.Encapsulate(hitParticle.position);
        ++i;
    }
}
