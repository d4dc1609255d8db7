#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

class ParticleSystem;
class Transform;

// Particles bounce off up to six planes, each a transform's position and up axis.
class CollisionModule : public ParticleSystemModule {
public:
    enum { kMaxPlanes = 6 };

    struct CollisionPlane {
        Vector3f normal;
        float distance;
    };

    CollisionModule();
    const char* GetName() const override { return "CollisionModule"; }
    static const char* GetTypeString() { return "CollisionModule"; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Main thread: the planes in the simulation space of a system with this matrix.
    void PreparePlanes(const Matrix4x4f& localToWorld, bool localSimulation);
    // Inside the system's job; returns the lowered end after particles died on a plane.
    size_t Collide(ParticleSystem& system, size_t from, size_t end, float dt) const;

    int GetPlaneCount() const { return m_PlaneCount; }
    const CollisionPlane& GetPlane(int index) const { return m_Planes[index]; }

    int type;
    PPtr<Transform> plane[kMaxPlanes];
    float dampen;
    float bounce;
    float energyLossOnCollision;
    float minKillSpeed;

private:
    CollisionPlane m_Planes[kMaxPlanes];
    int m_PlaneCount = 0;
};

template <class TransferFunction>
void CollisionModule::Transfer(TransferFunction& transfer) {
    static const char* const planeNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
    transfer.Transfer(enabled, "enabled");
    transfer.Transfer(type, "type");
    for (int i = 0; i < kMaxPlanes; ++i) transfer.Transfer(plane[i], planeNames[i]);
    transfer.Transfer(dampen, "dampen");
    transfer.Transfer(bounce, "bounce");
    transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Align();
}
