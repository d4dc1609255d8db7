/*
 * Declares the state and interface of the particle system component and serializes its settings.
 * ParticleSystemConfig and the modules hold what Transfer stores, ParticleSystemRuntime holds what
 * changes while the system runs, and ParticleArrays holds the particles themselves. The script
 * accessors read and write these directly, without starting any simulation. Modules and the
 * renderer reach the same state through the public simulation members, so a change to its layout
 * or order touches them as well.
 */
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Graphics/ParticleSystem/ClampVelocityModule.h"
#include "Runtime/Graphics/ParticleSystem/CollisionModule.h"
#include "Runtime/Graphics/ParticleSystem/ColorBySpeedModule.h"
#include "Runtime/Graphics/ParticleSystem/ColorModule.h"
#include "Runtime/Graphics/ParticleSystem/EmissionModule.h"
#include "Runtime/Graphics/ParticleSystem/ForceModule.h"
#include "Runtime/Graphics/ParticleSystem/InitialModule.h"
#include "Runtime/Graphics/ParticleSystem/ParticleArrays.h"
#include "Runtime/Graphics/ParticleSystem/RotationBySpeedModule.h"
#include "Runtime/Graphics/ParticleSystem/RotationModule.h"
#include "Runtime/Graphics/ParticleSystem/ShapeModule.h"
#include "Runtime/Graphics/ParticleSystem/SizeBySpeedModule.h"
#include "Runtime/Graphics/ParticleSystem/SizeModule.h"
#include "Runtime/Graphics/ParticleSystem/SubModule.h"
#include "Runtime/Graphics/ParticleSystem/UVModule.h"
#include "Runtime/Graphics/ParticleSystem/VelocityModule.h"
#include "Runtime/Utilities/LinkedList.h"

#include <memory>
#include <set>
#include <vector>

// The serialized settings: Transfer stores each field under its own name. The defaults give a
// system that loops over five seconds, starts on awake and has no delay.
struct ParticleSystemConfig {
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    // True simulates in local space: positions are then relative to the system, and the renderer
    // applies localToWorld when it draws. False keeps the positions in world space.
    bool moveWithTransform = true;
};

// One sub-emitter request of a parent particle, carried out on the main thread.
struct PendingSubEmission {
    EmissionClock clock;
    Vector3f position;
    Vector3f velocity;
    int subIndex;
    int count;
    int numContinuous;
    float dt;
    float t;
    float age;
};

// State of a running system. Transfer leaves it out, so nothing here is saved with the settings.
struct ParticleSystemRuntime {
    float accumulatedTime = 0.0f;
    float delayLeft = 0.0f;
    bool playing = false;
    // Kept apart from playing: a new system is stopped and not playing, but a system can also be
    // neither, which one flag could not express.
    bool stopped = true;
    bool stopEmitting = false;
    bool isSubEmitter = false;
    bool emitPerFrame = false;
    int pendingEmitCount = 0;
    // For a local simulation the renderer draws with this copy, so particles appear where the
    // matrix last stored here puts them.
    Matrix4x4f localToWorld;
    Vector3f emitterVelocity = Vector3f(0, 0, 0);
    Vector3f boundsMin = Vector3f(0, 0, 0);
    Vector3f boundsMax = Vector3f(0, 0, 0);
    float time = 0.0f;
    Vector3f lastPosition = Vector3f(0, 0, 0);
    int stepsLeft = 0;
    float maxSize = 1.0f;
    // The sheet layout as the renderer reads it; 1 by 1 makes a single frame cover the whole
    // texture.
    int tilesX = 1;
    int tilesY = 1;
    int sortMode = 0;
    // The request queue as a bare array, with pendingCount entries in use out of pendingCapacity.
    // The struct has no destructor, so the code that sets the pointer has to manage the memory.
    PendingSubEmission* pendingSubEmissions = nullptr;
    int pendingCount = 0;
    int pendingCapacity = 0;
    // One entry per sub-emitter slot, like hasSub below.
    EmissionSettings subEmission[kSubEmitterCount];
    float birthDelay = 0.0f;
    float birthDuration = 0.0f;
    float birthLifetime = 0.0f;
    bool hasSub[kSubEmitterCount] = {false, false, false};
    EmissionClock emissionClock;
};

// The module-based particle system: its particles, fifteen modules and running state.
// Systems that are awake sit in one global list that the player loop advances each frame,
// one job per system.
class ParticleSystemRenderer;

class ParticleSystem : public Component {
public:
    // Leads from a list node back to its system, so that code walking the list can reach the
    // owner. The pointer starts null and has to be set before the node is used that way.
    struct ListLink : ListNode {
        ParticleSystem* owner = nullptr;
    };

    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    // The renderer finds the system on its game object through this id, so registration and lookup
    // must agree on it.
    static int GetClassIDStatic() { return 198; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    void CheckConsistency() override;
    void WakeAfterLoad(int mode) override;
    void Deactivate(int mode) override;
    void ResetToContext() override { EnsureRenderer(); }
    // The game object's renderer, added with the default particle material when missing.
    ParticleSystemRenderer* EnsureRenderer();
    ParticleSystemRenderer* GetRenderer() const;

    // The player loop's call, once per frame and once after a level load.
    static void UpdateAll();
    // Takes the systems and the time step as arguments, so a caller can advance a chosen set with
    // a step of its own.
    static void UpdateList(const std::vector<ParticleSystem*>& list, float dt, bool fixedStep);
    static std::vector<ParticleSystem*> GetAwakeSystems();
    static float StepLength(float dt, bool fixedStep);
    // Both arguments are passed by reference: the remaining delay and the time step may both come
    // back changed.
    static void ConsumeDelay(float& delay, float& dt);

    // Lifecycle and script operations.
    void Play(bool withPrewarm = true);
    void Stop();
    void Pause();
    void Clear();
    void Emit(int count);
    void Simulate(float t);
    bool IsAlive() const;
    void PlayAsSubEmitter();
    // The arrays count in size_t; scripts get the value narrowed to int.
    int GetParticleCount() const { return static_cast<int>(m_Particles.count()); }
    int GetParticles(ParticleRecord* records, int arrayLength);
    void SetParticles(const ParticleRecord* records, int arrayLength, int size);
    // The script start colour: the maximum colour of startColor as floats.
    ColorRGBAFloat GetStartColor() const { return ColorRGBAFloat(initial.startColor.maxColor); }
    // Writes maxColor alone and converts it to bytes, so GetStartColor gives back the colour in
    // byte steps and not the exact floats passed in.
    void SetStartColor(const ColorRGBAFloat& value) { initial.startColor.maxColor = ColorRGBAByte::FromColorRGBAFloat(value); }
    // The script properties; the curve-valued ones read and write their constant.
    float GetStartDelay() const { return m_Config->startDelay; }
    // Changes the setting alone. The countdown of a system that is already waiting is delayLeft in
    // the runtime state, which is not touched here.
    void SetStartDelay(float value) { m_Config->startDelay = value; }
    bool IsPlaying() const { return m_Runtime->playing; }
    bool GetLooping() const { return m_Config->looping; }
    void SetLooping(bool value) { m_Config->looping = value; }
    bool GetPlayOnAwake() const { return m_Config->playOnAwake; }
    void SetPlayOnAwake(bool value) { m_Config->playOnAwake = value; }
    float GetTime() const { return m_Runtime->time; }
    // Sets the clock and nothing else: no particles are emitted or simulated for the time skipped.
    void SetTime(float value) { m_Runtime->time = value; }
    float GetDuration() const { return m_Config->lengthInSec; }
    float GetPlaybackSpeed() const { return m_Config->speed; }
    void SetPlaybackSpeed(float value) { m_Config->speed = value; }
    bool GetEnableEmission() const { return emission.enabled; }
    void SetEnableEmission(bool value) { emission.enabled = value; }
    float GetEmissionRate() const { return emission.settings.rate.scalar; }
    void SetEmissionRate(float value) { emission.settings.rate.SetScalar(value); }
    float GetStartSpeed() const { return initial.startSpeed.scalar; }
    void SetStartSpeed(float value) { initial.startSpeed.SetScalar(value); }
    float GetStartSize() const { return initial.startSize.scalar; }
    void SetStartSize(float value) { initial.startSize.SetScalar(value); }
    float GetStartRotation() const { return initial.startRotation.scalar; }
    void SetStartRotation(float value) { initial.startRotation.SetScalar(value); }
    float GetStartLifetime() const { return initial.startLifetime.scalar; }
    void SetStartLifetime(float value) { initial.startLifetime.SetScalar(value); }
    float GetGravityModifier() const { return initial.gravityModifier; }
    void SetGravityModifier(float value) { initial.gravityModifier = value; }

    // The simulation pieces, public for the modules and the renderer.
    void Advance(float dt, bool fixedStep);
    void SpawnParticles(size_t from, const Matrix4x4f& matrix, const Vector3f& velocity, float dt, float t,
                        int numContinuous, const EmissionClock& clock);
    void SimulateStep(size_t from, float dt);
    // The count is passed by reference and can change, so a loop over the particles has to compare
    // against the updated value after a removal.
    void RemoveParticle(size_t i, size_t& count);
    void EmitCollisionSubEmission(size_t i);
    bool PlanSimulation(float& window, float t);
    float GetMaxSubLifetime(float base) const;
    // Mesh particles need the rotation axis, also on sub-emitters drawn by this renderer.
    void RequireRotationAxis();
    // The caller provides the arrays: one colour and one size per particle, and one frame value
    // when the texture sheet is on. The renderer passes null for frames when the UV module is
    // disabled.
    void ComputeRenderValues(ColorRGBAByte* colors, float* sizes, float* frames) const;
    // The same values from this system's modules for any storage (the renderer's merge).
    void ComputeRenderValues(const ParticleArrays& ps, ColorRGBAByte* colors, float* sizes, float* frames) const;
    void OnMeshModified();
    void OnMeshDeleted();

    // The renderer sorts in place through this reference, so a particle's index can differ after a
    // draw and must not be kept as its identity.
    ParticleArrays& GetParticles() { return m_Particles; }
    const ParticleArrays& GetParticles() const { return m_Particles; }
    ParticleSystemConfig& GetConfig() { return *m_Config; }
    ParticleSystemRuntime& GetRuntime() { return *m_Runtime; }
    const ParticleSystemRuntime& GetRuntime() const { return *m_Runtime; }
    bool IsLocalSimulation() const { return m_Config->moveWithTransform; }
    bool IsInUpdateList() const { return m_ListLink.IsInList(); }

    // These three modules are held by value; the other twelve sit behind pointers.
    InitialModule initial;
    ShapeModule shape;
    EmissionModule emission;
    // Transfer dereferences these pointers without a null test, and so does the renderer for uv
    // and sub, so all twelve must exist before either runs. A module that is off is marked by its
    // enabled flag, not by a null pointer.
    std::unique_ptr<SizeModule> size;
    std::unique_ptr<RotationModule> rotation;
    std::unique_ptr<ColorModule> color;
    std::unique_ptr<UVModule> uv;
    std::unique_ptr<VelocityModule> velocity;
    std::unique_ptr<ForceModule> force;
    std::unique_ptr<ClampVelocityModule> clampVelocity;
    std::unique_ptr<SizeBySpeedModule> sizeBySpeed;
    std::unique_ptr<RotationBySpeedModule> rotationBySpeed;
    std::unique_ptr<ColorBySpeedModule> colorBySpeed;
    std::unique_ptr<CollisionModule> collision;
    std::unique_ptr<SubModule> sub;

    // UpdateJob receives a single pointer, so the step of a scheduled update travels in these two
    // members. They have to be set before the job is submitted and left alone until it has
    // finished.
    float jobDeltaTime = 1.0f;
    bool jobFixedStep = false;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    static int UpdateJob(void* system);

    void JoinUpdateList();
    void LeaveUpdateList();
    bool PrepareUpdate(float dt);
    void FinishUpdate();
    int ReserveSubEmissions(float dt, bool fixedStep);
    void SpawnPendingSubEmissions(bool fixedStep);
    void EmitSubEmission(EmissionClock& clock, int subIndex, size_t i, float t0, float dt, float duration);
    bool HasRequestRoom() const;
    void StepSimulation(float step);
    void EmitInStep(float t0, float t1, float dt, bool emit);
    void ApplyForceModules(size_t from, size_t to, float dt);
    void ApplyEventModules(size_t from, size_t to, float dt);
    void EmitFromBirth(size_t from, size_t to, float dt);
    size_t Integrate(size_t from, float dt);
    void EstimateMaxSize();
    void ComputeBounds();
    void HandBoundsToRenderer();
    void GrowTo(size_t newCount);
    ParticleModuleContext MakeContext();
    // The set carries the systems already visited through the recursion. Sub-emitters may lead
    // back to a parent, and without it such a cycle would recurse without end.
    float GetMaxSubLifetime(float base, std::set<const ParticleSystem*>& visited) const;
    // Walks the sub-emitters with the same guard against cycles.
    void RequireRotationAxis(std::set<ParticleSystem*>& visited);
    uint32_t DrawSeed() const;

    std::unique_ptr<ParticleSystemConfig> m_Config;
    std::unique_ptr<ParticleSystemRuntime> m_Runtime;
    ParticleArrays m_Particles;
    // Part of the system itself, so it has to be out of the list before the system is destroyed.
    ListLink m_ListLink;
};

// One function serves the different transfer types, so reading and writing cannot drift apart. The
// names and their order make up the stored layout; changing either affects data that is already
// saved.
template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    ParticleSystemConfig& config = *m_Config;
    transfer.Transfer(config.lengthInSec, "lengthInSec");
    transfer.Transfer(config.startDelay, "startDelay");
    transfer.Transfer(config.speed, "speed");
    transfer.Transfer(config.randomSeed, "randomSeed");
    transfer.Transfer(config.looping, "looping");
    transfer.Transfer(config.prewarm, "prewarm");
    transfer.Transfer(config.playOnAwake, "playOnAwake");
    transfer.Transfer(config.moveWithTransform, "moveWithTransform");
    // Pads the stream after the run of bools, so that the first module starts aligned whatever the
    // number of flags before it.
    transfer.Align();
    transfer.Transfer(initial, "InitialModule");
    transfer.Transfer(shape, "ShapeModule");
    transfer.Transfer(emission, "EmissionModule");
    transfer.Transfer(*size, "SizeModule");
    transfer.Transfer(*rotation, "RotationModule");
    transfer.Transfer(*color, "ColorModule");
    transfer.Transfer(*uv, "UVModule");
    transfer.Transfer(*velocity, "VelocityModule");
    transfer.Transfer(*force, "ForceModule");
    transfer.Transfer(*clampVelocity, "ClampVelocityModule");
    transfer.Transfer(*sizeBySpeed, "SizeBySpeedModule");
    transfer.Transfer(*rotationBySpeed, "RotationBySpeedModule");
    transfer.Transfer(*colorBySpeed, "ColorBySpeedModule");
    transfer.Transfer(*collision, "CollisionModule");
    transfer.Transfer(*sub, "SubModule");
}
