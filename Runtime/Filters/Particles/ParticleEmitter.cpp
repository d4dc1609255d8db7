/*
 * Drives particle emitters from birth of a particle to the hand-over for drawing. Emitters of
 * active game objects sit in one global list, which the frame update walks. Each step emits new
 * particles, then calls the animator, collider and renderer found on the same game object, in that
 * order. Timed and direct emission meet in EmitCount, which grows the array, computes the velocity
 * and lets the subclass fill the new entries through InitParticles. The shared info carries
 * limits, bounds and emission state between these components.
 */
#include "Runtime/Filters/Particles/ParticleEmitter.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_OBJECT_SERIALIZE(ParticleEmitter)

namespace {

// Steps shorter than this, such as those of a paused clock, are skipped altogether.
const float kMinimumDeltaTime = 0.0001f;
// Keeps lifetimes finite, since energies are later divided and used as exponents.
const float kMaxEnergy = 1e20f;
const float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Built on first use, so it does not depend on the initialization order of other globals.
List& Emitters() {
    static List list;
    return list;
}

// Serves just the choice of emission amounts; the particles' own values come from the generator
// the subclass passes in.
Random& EmissionRandom() {
    static Random random(5);
    return random;
}

template <class T>
T* FindOnGameObject(ParticleEmitter& emitter) {
    GameObject* gameObject = emitter.GetGameObjectPtr();
    return gameObject ? static_cast<T*>(gameObject->FindComponentDerivedFrom(T::GetClassIDStatic())) : nullptr;
}

float FrameDeltaTime() { return GetTimeManagerPtr() ? GetDeltaTime() : 0.0f; }

}  // namespace

void ParticleEmitter::RegisterClass() {
    Object::RegisterBaseClassFirst(Component::GetClassIDStatic());
    Object::RegisterClass(GetClassIDStatic(), Component::GetClassIDStatic(), "ParticleEmitter",
                          static_cast<int>(sizeof(ParticleEmitter)), ProduceNothing, true);
}

ParticleEmitter::ParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {
    // Lets the list walk get from a node back to its emitter.
    m_ListNode.owner = this;
}

// Without this the global list would keep a node inside freed memory.
ParticleEmitter::~ParticleEmitter() { m_ListNode.Unlink(); }

Transform* ParticleEmitter::GetTransformIfAny() { return FindOnGameObject<Transform>(*this); }

// ---- The global list ----

void ParticleEmitter::UpdateListMembership() {
    GameObject* gameObject = GetGameObjectPtr();
    const bool listed = gameObject != nullptr && gameObject->IsActive();
    // Returning when nothing changes keeps the emitter's place in the list and avoids linking its
    // node twice.
    if (listed == m_ListNode.IsInList()) return;
    if (listed) Emitters().PushBack(m_ListNode);
    else m_ListNode.Unlink();
}

size_t ParticleEmitter::GetEmitterCount() {
    size_t count = 0;
    List& list = Emitters();
    for (::ListNode* node = list.First(); node != list.End(); node = node->GetNext()) ++count;
    return count;
}

void ParticleEmitter::UpdateAllParticleSystems() {
    const float dt = FrameDeltaTime();
    if (dt < kMinimumDeltaTime) return;
    // A handler reached from a step may deactivate or destroy any emitter: walk a snapshot by
    // instance id and skip those that left the list.
    std::vector<InstanceID> snapshot;
    List& list = Emitters();
    for (::ListNode* node = list.First(); node != list.End(); node = node->GetNext())
        snapshot.push_back(static_cast<ListNode*>(node)->owner->GetInstanceID());
    // The id lookup guards against emitters destroyed during the walk, the list check against
    // deactivated ones. Emitters that join meanwhile wait for the next update.
    for (InstanceID id : snapshot) {
        ParticleEmitter* emitter = dynamic_cast<ParticleEmitter*>(Object::LookupObjectById(id));
        if (emitter != nullptr && emitter->IsInEmitterList()) emitter->StepEmitter(dt);
    }
}

void ParticleEmitter::WakeAfterLoad(int mode) {
    Component::WakeAfterLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    // Starts from the current place, so that the distance from an old position is not taken for
    // movement.
    if (gameObject != nullptr && gameObject->IsActive()) SnapEmitterPosition();
    if (m_OneShot) ClearParticles();
    UpdateListMembership();
}

void ParticleEmitter::Deactivate(int mode) {
    Component::Deactivate(mode);
    // Forgets earlier emission so that, after reactivation, an animator that has not yet seen
    // particles does not take the emitter for a finished one.
    m_Info.hadEverEmitted = false;
    m_ListNode.Unlink();
}

// ---- The step ----

void ParticleEmitter::SnapEmitterPosition() {
    Transform* transform = GetTransformIfAny();
    m_EmitterPosition = m_UseWorldSpace && transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    m_PreviousEmitterPosition = m_EmitterPosition;
}

void ParticleEmitter::StepEmitter(float dt) {
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || !m_Enabled) return;
    // Set anew each step as the baseline; the animator may then raise maxParticleSize for growing
    // particles.
    m_Info.maxEmitterParticleSize = m_Info.maxParticleSize = m_MaxSize;
    m_Info.maxEnergy = std::min(std::max(m_MaxEnergy, 0.0f), kMaxEnergy);
    m_Info.useWorldSpace = m_UseWorldSpace;
    m_Info.isEmitting = m_Emit;
    if (m_Emit) m_Info.hadEverEmitted = true;

    // The object is looked up again after each piece: a handler may have destroyed it.
    const InstanceID self = GetInstanceID();
    ParticleAnimator* animator = FindOnGameObject<ParticleAnimator>(*this);
    if (m_Emit) {
        // A one-shot emitter refills as soon as it is empty. Holding back here lets the animator
        // find the array empty and destroy the object.
        const bool finished = animator && m_OneShot && m_Particles.empty() && animator->ShouldAutodestruct(m_Info);
        if (!finished) EmitOverTime(dt);
    }
    if (animator) animator->Update(*this, dt);
    // `this` may be gone after the animator's update, so the check uses the saved id and touches
    // no member first.
    if (Object::LookupObjectById(self) == nullptr) return;
    if (WorldParticleCollider* collider = FindOnGameObject<WorldParticleCollider>(*this)) collider->Update(*this, dt);
    if (Object::LookupObjectById(self) == nullptr || GetGameObjectPtr() == nullptr) return;
    if (ParticleRenderer* renderer = FindOnGameObject<ParticleRenderer>(*this)) renderer->SetInChangedList(true);
}

// For continuous emission the drawn amount is a rate per second; for a one-shot emitter it is the
// size of the whole burst.
void ParticleEmitter::EmitOverTime(float dt) {
    const float capped = std::min(m_MaxEmission, static_cast<float>(kMaxParticles));
    // Room for the whole burst, or for as many particles as can be alive together: 10 a second
    // living at most 0.25 seconds give 2.5, rounded up to 3.
    const int reserved = m_OneShot ? static_cast<int>(capped + 0.5f)
                                   : static_cast<int>(std::min(m_MaxEmission * m_MaxEnergy,
                                                               static_cast<float>(kMaxParticles)) +
                                                      0.99999994f);
    if (reserved > 0) m_Particles.reserve(static_cast<size_t>(reserved));
    const float n = std::min(EmissionRandom().Range(m_MinEmission, m_MaxEmission), static_cast<float>(reserved));
    int count = 0;
    if (!m_OneShot) {
        // Carries fractions over to later steps. At 50 a second and 0.016 seconds, the first step
        // reaches 0.8 and emits none; the second reaches 1.6, emits one and keeps 0.6.
        m_EmissionAccumulator += n * dt;
        count = static_cast<int>(m_EmissionAccumulator);
        m_EmissionAccumulator -= static_cast<float>(count);
    } else if (m_Particles.empty()) {
        count = static_cast<int>(n + 0.5f);
    }
    // Limits the batch to the free capacity, so the array does not reallocate in timed emission.
    count = std::min(count, static_cast<int>(m_Particles.capacity() - m_Particles.size()));
    Transform* transform = GetTransformIfAny();
    if (m_UseWorldSpace && transform) {
        // The old position is last step's, which gives the path the new particles are spread along
        // and the velocity they inherit.
        m_PreviousEmitterPosition = m_EmitterPosition;
        m_EmitterPosition = transform->GetPosition();
    } else {
        m_PreviousEmitterPosition = m_EmitterPosition = Vector3f(0, 0, 0);
    }
    if (count > 0) EmitCount(count, dt > 0.00001f ? 1.0f / dt : 1.0f);
}

// Snapping first removes any movement since the last step, so these particles inherit no emitter
// velocity.
void ParticleEmitter::Emit(int count) {
    SnapEmitterPosition();
    EmitCount(count, 0.0f);
}

// Adds up to `count` particles, fewer near kMaxParticles. The new entries are uninitialized until
// InitParticles fills or removes them.
void ParticleEmitter::EmitCount(int count, float inverseTimeStep) {
    if (count <= 0) return;
    // A pending snap is used up by the first emission, which therefore starts without inherited
    // movement.
    if (m_SnapPending) {
        SnapEmitterPosition();
        m_SnapPending = false;
    }
    const size_t first = m_Particles.size();
    const size_t newSize = std::min(first + static_cast<size_t>(count), static_cast<size_t>(kMaxParticles));
    if (newSize <= first) return;
    m_Particles.resize_uninitialized(newSize);
    Vector3f velocity;
    Matrix3x3f rotation;
    ComputeEmitVelocity(velocity, rotation, inverseTimeStep);
    InitParticles(m_Particles, velocity, rotation, first);
}

// In local space the rotation is the identity and the world velocity is turned into the emitter's
// frame. In world space the local velocity is turned outwards and a share of the emitter's
// movement is added: 0.2 units in 0.1 seconds with a scale of 0.05 add 0.1.
void ParticleEmitter::ComputeEmitVelocity(Vector3f& velocity, Matrix3x3f& rotation, float inverseTimeStep) {
    Transform* transform = GetTransformIfAny();
    const Quaternionf worldRotation = transform ? transform->GetRotation() : Quaternionf(0, 0, 0, 1);
    if (!m_UseWorldSpace) {
        rotation.SetIdentity();
        velocity = m_LocalVelocity + Conjugate(worldRotation) * m_WorldVelocity;
        return;
    }
    if (transform) m_EmitterPosition = transform->GetPosition();
    QuaternionToMatrix(worldRotation, rotation);
    velocity = rotation.MultiplyVector3(m_LocalVelocity) + m_WorldVelocity +
               (m_EmitterPosition - m_PreviousEmitterPosition) * (inverseTimeStep * m_EmitterVelocityScale);
}

// Needs the emitter positions already updated for this emission. Subclasses add their shape offset
// to the position set here.
void ParticleEmitter::SetUpParticle(Particle& particle, Random& random, const Vector3f& velocity, float dt) {
    particle.startEnergy = std::min(std::max(random.Range(m_MinEnergy, m_MaxEnergy), 0.0f), kMaxEnergy);
    // The animator subtracts dt in this same step; the extra keeps even a particle with zero start
    // energy alive through it.
    particle.energy = particle.startEnergy + dt + 0.001f;
    const Vector3f moved = m_EmitterPosition - m_PreviousEmitterPosition;
    // Scatters the batch over the step's time and over the emitter's path, so a fast emitter
    // leaves a trail instead of clumps.
    particle.position = m_PreviousEmitterPosition + velocity * random.Range(0.0f, dt) + moved * random.GetValue();
    particle.velocity = velocity;
}

// Call it after the position is final, since that position is added to the shared bounds. The
// rotation is in radians; the angular settings are in degrees.
void ParticleEmitter::FinishParticle(Particle& particle, Random& random) {
    particle.rotation = m_RndRotation ? random.Range(0.0f, 2.0f * 3.14159265358979f) : 0.0f;
    particle.angularVelocity =
        (m_AngularVelocity + random.Range(-m_RndAngularVelocity, m_RndAngularVelocity)) * kDegreesToRadians;
    particle.color = ColorRGBAByte(255, 255, 255, 255);
    particle.size = random.Range(m_MinSize, m_MaxSize);
    m_Info.bounds.Encapsulate(particle.position);
}

// The spread is scaled along the emitter's own axes before it is turned by the emit rotation.
Vector3f ParticleEmitter::RandomVelocity(Random& random, const Matrix3x3f& rotation) const {
    return rotation.MultiplyVector3(Scale(RandomPointInsideUnitSphere(random), m_RndVelocity));
}

// ---- Script operations ----

void ParticleEmitter::EmitParticle(const Vector3f& position, const Vector3f& velocity, float size, float energy,
                                   const ColorRGBAByte& color, float rotationDegrees, float angularVelocityDegrees) {
    // A full array ignores the request silently.
    if (m_Particles.size() >= static_cast<size_t>(kMaxParticles)) return;
    Particle particle;
    particle.position = position;
    particle.velocity = velocity;
    particle.size = size;
    particle.rotation = rotationDegrees * kDegreesToRadians;
    particle.angularVelocity = angularVelocityDegrees * kDegreesToRadians;
    // Equal values start the particle at the first colour key.
    particle.energy = particle.startEnergy = energy;
    particle.color = color;
    m_Particles.push_back(particle);
    m_Info.bounds.Encapsulate(position);
    UpdateListMembership();
}

void ParticleEmitter::ClearParticles() {
    m_Particles.clear();
    UpdateListMembership();
}

void ParticleEmitter::SetEmit(bool emit) {
    if (emit == m_Emit) return;
    m_Emit = emit;
    UpdateListMembership();
    // Movement made while emission was off would otherwise count as a single step's jump.
    if (emit) SnapEmitterPosition();
}

// Copies all requested particles or none; `destination` needs room for `count` records. Angles
// leave in degrees.
bool ParticleEmitter::GetParticles(ScriptParticle* destination, int first, int count) const {
    // A negative count is as far out of bounds as a range past the end.
    if (first < 0 || count < 0 || static_cast<size_t>(first) + static_cast<size_t>(count) > m_Particles.size()) {
        ErrorString("Reading out of bounds particles");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const Particle& p = m_Particles[static_cast<size_t>(first + i)];
        ScriptParticle& out = destination[i];
        out.position = p.position;
        out.velocity = p.velocity;
        out.size = p.size;
        out.rotation = p.rotation / kDegreesToRadians;
        out.angularVelocity = p.angularVelocity / kDegreesToRadians;
        out.energy = p.energy;
        out.startEnergy = p.startEnergy;
        out.color = ColorRGBAFloat(p.color);
    }
    return true;
}

// Replaces all particles. Too many are cut with an error, a negative count empties the array, and
// records without energy are dropped.
void ParticleEmitter::SetParticles(const ScriptParticle* records, int count) {
    if (count > kMaxParticles) {
        ErrorString(FormatString("You are assigning more than %d particles", kMaxParticles));
        count = kMaxParticles;
    }
    count = std::max(count, 0);
    m_Particles.resize_uninitialized(static_cast<size_t>(count));
    m_Info.bounds.Init();
    size_t kept = 0;
    for (int i = 0; i < count; ++i) {
        const ScriptParticle& in = records[i];
        // A slot is claimed just when its particle has energy, so the next record overwrites a
        // dead one and the array stays dense.
        Particle& p = m_Particles[kept];
        p.position = in.position;
        p.velocity = in.velocity;
        p.size = in.size;
        p.rotation = in.rotation * kDegreesToRadians;
        p.angularVelocity = in.angularVelocity * kDegreesToRadians;
        p.energy = in.energy;
        // Never below the current energy, so the remaining share of life is at most 1 when the
        // animator picks colours.
        p.startEnergy = std::max(in.startEnergy, in.energy);
        p.color = ColorRGBAByte::FromColorRGBAFloat(in.color);
        m_Info.bounds.Encapsulate(p.position);
        if (p.energy > 0.0f) ++kept;
    }
    m_Particles.resize_uninitialized(kept);
}
