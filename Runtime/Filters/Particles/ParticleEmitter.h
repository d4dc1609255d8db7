#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <type_traits>

// One legacy particle: 48 bytes, angles in radians.
struct Particle {
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    ColorRGBAByte color;
};

typedef dynamic_array<Particle> ParticleArray;

// Unit length, or zero for a vector not longer than 1e-5.
inline Vector3f UnitOrZero(const Vector3f& v) {
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f(0, 0, 0);
}

// What the emitter tells the animator, collider and renderer on its game object.
struct ParticleSharedInfo {
    MinMaxAABB bounds;
    float maxEmitterParticleSize = 0.0f;
    float maxParticleSize = 0.0f;
    float maxEnergy = 0.0f;
    bool useWorldSpace = true;
    bool hadEverEmitted = false;
    bool isEmitting = false;
};

// The script side's particle: 15 floats, angles in degrees and a float colour.
struct ScriptParticle {
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    ColorRGBAFloat color;
};
static_assert(sizeof(ScriptParticle) == 60, "the script bindings share this layout");

// The abstract emitter of the legacy particle chain: owns the particles, emits over time and
// runs the animator, collider and renderer of its game object in its step. Awake emitters of
// active game objects sit in one global list that the player loop steps each frame.
class Transform;

class ParticleEmitter : public Component {
public:
    static constexpr int kMaxParticles = 16250;

    ParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 88; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void Deactivate(int mode) override;

    // The player loop's call, each frame and after a level load.
    static void UpdateAllParticleSystems();
    static size_t GetEmitterCount();
    void StepEmitter(float dt);

    // Script operations.
    void Emit(int count);
    void EmitCount(int count, float inverseTimeStep);
    void EmitParticle(const Vector3f& position, const Vector3f& velocity, float size, float energy,
                      const ColorRGBAByte& color, float rotationDegrees, float angularVelocityDegrees);
    void ClearParticles();
    void SetEmit(bool emit);
    bool GetEmit() const { return m_Emit; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool GetEnabled() const { return m_Enabled; }
    // False, with the error reported, when the range lies outside the particles.
    bool GetParticles(ScriptParticle* destination, int first, int count) const;
    void SetParticles(const ScriptParticle* records, int count);
    int GetParticleCount() const { return static_cast<int>(m_Particles.size()); }

    void SnapEmitterPosition();
    const Vector3f& GetEmitterPosition() const { return m_EmitterPosition; }
    const Vector3f& GetPreviousEmitterPosition() const { return m_PreviousEmitterPosition; }
    void UpdateListMembership();
    bool IsInEmitterList() const { return m_ListNode.IsInList(); }

    ParticleArray& GetParticleArray() { return m_Particles; }
    const ParticleArray& GetParticleArray() const { return m_Particles; }
    ParticleSharedInfo& GetSharedInfo() { return m_Info; }
    float GetEmissionAccumulator() const { return m_EmissionAccumulator; }

    bool m_Enabled = true;
    bool m_Emit = true;
    float m_MinSize = 0.1f;
    float m_MaxSize = 0.1f;
    float m_MinEnergy = 3.0f;
    float m_MaxEnergy = 3.0f;
    float m_MinEmission = 50.0f;
    float m_MaxEmission = 50.0f;
    Vector3f m_WorldVelocity = Vector3f(0, 0, 0);
    Vector3f m_LocalVelocity = Vector3f(0, 0, 0);
    Vector3f m_RndVelocity = Vector3f(0, 0, 0);
    float m_EmitterVelocityScale = 0.05f;
    Vector3f m_TangentVelocity = Vector3f(0, 0, 0);
    float m_AngularVelocity = 0.0f;
    float m_RndAngularVelocity = 0.0f;
    bool m_RndRotation = false;
    bool m_UseWorldSpace = true;
    bool m_OneShot = false;

protected:
    // Places the particles from first on and perturbs their velocity.
    virtual void InitParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                               size_t first) = 0;
    // The shape-independent set-up of a new particle: energy and the emitter's share of the
    // position first; then the shape adds its terms; then rotation, colour, size and bounds.
    void SetUpParticle(Particle& particle, Random& random, const Vector3f& velocity, float dt);
    void FinishParticle(Particle& particle, Random& random);
    Vector3f RandomVelocity(Random& random, const Matrix3x3f& rotation) const;

    Vector3f m_EmitterPosition = Vector3f(0, 0, 0);
    Vector3f m_PreviousEmitterPosition = Vector3f(0, 0, 0);

private:
    struct ListNode : ::ListNode {
        ParticleEmitter* owner = nullptr;
    };

    void EmitOverTime(float dt);
    void ComputeEmitVelocity(Vector3f& velocity, Matrix3x3f& rotation, float inverseTimeStep);
    Transform* GetTransformIfAny();

    ParticleArray m_Particles;
    ParticleSharedInfo m_Info;
    float m_EmissionAccumulator = 0.0f;
    bool m_SnapPending = true;
    ListNode m_ListNode;
};

template <class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Transfer(m_Emit, "m_Emit");
    transfer.Align();
    transfer.Transfer(m_MinSize, "minSize");
    transfer.Transfer(m_MaxSize, "maxSize");
    transfer.Transfer(m_MinEnergy, "minEnergy");
    transfer.Transfer(m_MaxEnergy, "maxEnergy");
    transfer.Transfer(m_MinEmission, "minEmission");
    transfer.Transfer(m_MaxEmission, "maxEmission");
    transfer.Transfer(m_WorldVelocity, "worldVelocity");
    transfer.Transfer(m_LocalVelocity, "localVelocity");
    transfer.Transfer(m_RndVelocity, "rndVelocity");
    transfer.Transfer(m_EmitterVelocityScale, "emitterVelocityScale");
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>) {
        // The first layout stored 40 times the scale.
        if (transfer.IsVersion(1)) m_EmitterVelocityScale /= 40.0f;
    }
    transfer.Transfer(m_TangentVelocity, "tangentVelocity");
    transfer.Transfer(m_AngularVelocity, "angularVelocity");
    transfer.Transfer(m_RndAngularVelocity, "rndAngularVelocity");
    transfer.Transfer(m_RndRotation, "rndRotation");
    transfer.Transfer(m_UseWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(m_OneShot, "m_OneShot");
    transfer.Align();
}
