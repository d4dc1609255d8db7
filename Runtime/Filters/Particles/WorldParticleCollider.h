#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Utilities/BitField.h"

class GameObject;

// Bounces the particles of the emitter on its game object off the physics scene: a ray
// along each particle's last step, reflected and damped velocity on a hit, an optional
// "OnParticleCollision" to both game objects, energy loss and kills.
class WorldParticleCollider : public Component {
public:
    // The scene query and the game object of a hit collider (by default the physics scene
    // and the collider's own game object); tests may replace both, null restores them.
    typedef bool (*RaycastFunction)(const Vector3f& origin, const Vector3f& direction, float distance,
                                    RaycastHit& hit, int layerMask);
    typedef GameObject* (*HitGameObjectFunction)(Collider* collider);
    static void SetRaycastFunction(RaycastFunction function);
    static void SetHitGameObjectFunction(HitGameObjectFunction function);

    WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 76; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;

    void Update(ParticleEmitter& emitter, float dt);

    float m_BounceFactor = 0.5f;
    float m_CollisionEnergyLoss = 0.0f;
    BitField m_CollidesWith = BitField(0xFFFFFFFFu);
    bool m_SendCollisionMessage = false;
    float m_MinKillVelocity = 0.0f;

private:
    // False when a handler took the emitter or its game object away.
    bool SendCollisionMessages(InstanceID emitter, Collider* collider);
};

template <class TransferFunction>
void WorldParticleCollider::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.Transfer(m_BounceFactor, "m_BounceFactor");
    transfer.Transfer(m_CollisionEnergyLoss, "m_CollisionEnergyLoss");
    transfer.Transfer(m_CollidesWith, "m_CollidesWith");
    transfer.Transfer(m_SendCollisionMessage, "m_SendCollisionMessage");
    transfer.Align();
    transfer.Transfer(m_MinKillVelocity, "m_MinKillVelocity");
}
