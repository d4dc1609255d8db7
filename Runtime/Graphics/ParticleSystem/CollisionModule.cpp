/*
 * Bounces particles off planes taken from transforms. PreparePlanes resolves the transforms and
 * stores normalised plane equations in the simulation space; Collide then reads only those stored
 * planes, so it must run after PreparePlanes and sees transform changes only once that is called
 * again. A hit rewrites position and velocity, triggers the collision sub-emission, costs lifetime
 * and may remove the particle.
 */
#include "Runtime/Graphics/ParticleSystem/CollisionModule.h"

#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/Transform.h"

#include <algorithm>

namespace {

// Mirrors x at the plane through the origin with normal n; n must have unit length.
Vector3f Reflect(const Vector3f& x, const Vector3f& n) { return x - n * (2.0f * Dot(x, n)); }

}  // namespace

CollisionModule::CollisionModule()
    : ParticleSystemModule(false), type(0), dampen(0.0f), bounce(1.0f), energyLossOnCollision(0.0f), minKillSpeed(0.0f) {}

void CollisionModule::CheckConsistency() {
    dampen = ClampValue(dampen, 0.0f, 2.0f);
    bounce = ClampValue(bounce, 0.0f, 2.0f);
    energyLossOnCollision = ClampValue(energyLossOnCollision, 0.0f, 1.0f);
}

void CollisionModule::PreparePlanes(const Matrix4x4f& localToWorld, bool localSimulation) {
    Matrix4x4f inverse;
    localToWorld.InvertGeneral3D(inverse);
    m_PlaneCount = 0;
    for (const PPtr<Transform>& reference : plane) {
        Transform* transform = reference.Resolve();
        // Empty slots are skipped and the rest packed together, so an index into m_Planes need not
        // match the one in plane.
        if (!transform) continue;
        Vector3f p = transform->GetPosition();
        Vector3f n = transform->GetRotation() * Vector3f(0.0f, 1.0f, 0.0f);
        if (localSimulation) {
            p = inverse.MultiplyPoint3(p);
            n = inverse.MultiplyVector3(n);
        }
        const float length = Magnitude(n);
        // Written as a negated comparison so that a NaN length is rejected along with zero.
        if (!(length > 0.0f)) continue;
        CollisionPlane& out = m_Planes[m_PlaneCount++];
        out.normal = n / length;
        // With this sign, Dot(n, point) + distance is the signed distance. An upward plane through
        // y = 2 stores -2, so a point at y = 5 gets 3.
        out.distance = -Dot(n, p) / length;
    }
}

size_t CollisionModule::Collide(ParticleSystem& system, size_t from, size_t end, float dt) const {
    if (type != 0) return end;
    ParticleArrays& ps = system.GetParticles();
    const float k = 1.0f - dampen;
    const float b = 1.0f - bounce;
    // Planes are handled one after another, so a later plane tests the position and velocity an
    // earlier one left behind.
    for (int planeIndex = 0; planeIndex < m_PlaneCount; ++planeIndex) {
        const Vector3f n = m_Planes[planeIndex].normal;
        const float distance = m_Planes[planeIndex].distance;
        for (size_t i = from; i < end; ++i) {
            const Vector3f p = ps.position[i];
            const Vector3f w = ps.velocity[i] + ps.animatedVelocity[i];
            // The start of the step is worked back from the current position, which must therefore
            // already include this step's movement.
            const Vector3f p0 = p - w * dt;
            const float s1 = Dot(n, p) + distance;
            const float s0 = Dot(n, p0) + distance;
            // Equal sides mean no crossing. Crossings count in both directions, and past this line
            // s0 and s1 cannot both be zero, which keeps the division below defined.
            if ((s1 >= 0.0f) == (s0 >= 0.0f)) continue;
            // Share of the way back from p to the plane: s1 = -1 and s0 = 3 give 0.25, so h lies a
            // quarter of the way towards p0.
            const float f = std::fabs(s1) / (std::fabs(s1) + std::fabs(s0));
            const Vector3f h = p + (p0 - p) * f;
            Vector3f e = Reflect(p - h, n) * k;
            // Scales the normal part by bounce and leaves the tangential part alone.
            e = e - n * (Dot(e, n) * b);
            ps.position[i] = h + e;
            // Same treatment for the velocity. With an upward normal, dampen 0.2 and bounce 0.5,
            // (3, -4, 0) reflects to (3, 4, 0), shrinks to (2.4, 3.2, 0) and ends as (2.4, 1.6,
            // 0).
            Vector3f u = Reflect(w, n) * k;
            u = u - n * (Dot(u, n) * b);
            ps.velocity[i] = u - ps.animatedVelocity[i];
            // Called once the bounced state is written and before the particle can be removed,
            // while index i still refers to it.
            system.EmitCollisionSubEmission(i);
            // The loss is a share of the full starting lifetime, not of what remains.
            ps.lifetime[i] -= energyLossOnCollision * ps.startLifetime[i];
            const Vector3f after = ps.velocity[i] + ps.animatedVelocity[i];
            if (ps.lifetime[i] < 0.0f || SqrMagnitude(after) < minKillSpeed * minKillSpeed) {
                size_t count = ps.count();
                system.RemoveParticle(i, count);
                ps.Resize(count);
                end = std::min(end, count);
            }
        }
    }
    return end;
}
