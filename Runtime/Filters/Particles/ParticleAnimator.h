/*
 * Keeps the animation settings and the autodestruct state for the particles of a neighbouring
 * emitter. The emitter calls Update with itself and its time step, so no particle data or emitter
 * pointer is stored here. Settings are public and read afresh at each step, while autodestruct
 * goes through accessors because its third state must survive setting and loading.
 */
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

// Ages, colours, pushes, turns and grows the particles of the emitter on its game object,
// inside the emitter's step; destroys the game object once a finished emitter is empty.
class ParticleAnimator : public Component {
public:
    static constexpr int kColorKeys = 5;

    ParticleAnimator(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 12; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;

    void Update(ParticleEmitter& emitter, float dt);
    bool ShouldAutodestruct(const ParticleSharedInfo& info) const;

    void GetColorAnimation(ColorRGBAFloat out[kColorKeys]) const;
    void SetColorAnimation(const ColorRGBAFloat colors[kColorKeys]);
    bool GetAutodestruct() const { return m_Autodestruct != 0; }
    // Switching on again keeps state 2, so the record that particles have been seen is not lost.
    void SetAutodestruct(bool on) { m_Autodestruct = on ? (m_Autodestruct != 0 ? m_Autodestruct : 1) : 0; }
    int GetAutodestructState() const { return m_Autodestruct; }

    bool m_DoesAnimateColor = true;
    // Key 0 colours a newborn particle and key 4 a dying one, with the others evenly spaced over
    // its life.
    ColorRGBAByte m_ColorAnimation[kColorKeys];
    Vector3f m_WorldRotationAxis = Vector3f(0, 0, 0);
    Vector3f m_LocalRotationAxis = Vector3f(0, 0, 0);
    // Relative growth per second: 0.5 makes a particle 1.5 times as large after one second.
    float m_SizeGrow = 0.0f;
    Vector3f m_RndForce = Vector3f(0, 0, 0);
    Vector3f m_Force = Vector3f(0, 0, 0);
    // Share of the velocity left after one second; 1 means no damping.
    float m_Damping = 1.0f;
    bool m_StopSimulation = false;

private:
    void Animate(ParticleEmitter& emitter, float dt);

    // 0 off, 1 on, 2 on and particles have been seen.
    int m_Autodestruct = 0;
};

template <class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.Transfer(m_DoesAnimateColor, "Does Animate Color?");
    transfer.Align();
    // The strings differ from the member names and identify the values to the transfer, so they
    // must not follow a rename.
    const char* names[kColorKeys] = {"colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]", "colorAnimation[3]",
                                     "colorAnimation[4]"};
    for (int k = 0; k < kColorKeys; ++k) transfer.Transfer(m_ColorAnimation[k], names[k]);
    transfer.Transfer(m_WorldRotationAxis, "worldRotationAxis");
    transfer.Transfer(m_LocalRotationAxis, "localRotationAxis");
    transfer.Transfer(m_SizeGrow, "sizeGrow");
    transfer.Transfer(m_RndForce, "rndForce");
    transfer.Transfer(m_Force, "force");
    transfer.Transfer(m_Damping, "damping");
    transfer.Transfer(m_StopSimulation, "stopSimulation");
    bool autodestruct = m_Autodestruct != 0;
    transfer.Transfer(autodestruct, "autodestruct");
    // Runs for writing too, where it changes nothing: a non-zero state stays as it is, and zero
    // stays zero.
    SetAutodestruct(autodestruct);
    transfer.Align();
}
