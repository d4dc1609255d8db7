/*
 * Adds the shell's shape and its serialization to the base emitter, which drives emission and
 * calls InitParticles for the new entries.
 */
#pragma once

#include "Runtime/Filters/Particles/ParticleEmitter.h"

// Emits inside an ellipsoid shell around the emitter, with a push along and around it.
class EllipsoidParticleEmitter : public ParticleEmitter {
public:
    EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 15; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Radii along the emitter's own axes; the emit rotation is applied afterwards.
    Vector3f m_Ellipsoid = Vector3f(1, 1, 1);
    // Lower limit of the random value before its cube root is taken: 0 fills the ellipsoid, 1
    // leaves just its surface.
    float m_MinEmitterRange = 0.0f;

protected:
    void InitParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                       size_t first) override;
};

template <class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer) {
    ParticleEmitter::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Ellipsoid, "m_Ellipsoid");
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
}
