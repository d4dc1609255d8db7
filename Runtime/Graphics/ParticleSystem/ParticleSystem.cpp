/*
 * Steps particle systems through a frame and handles playing, scrubbing and script access to their
 * particles. UpdateAll passes a snapshot of the awake list to UpdateList, which reserves request
 * space, prepares each system, runs Advance as a job and waits for the group. Jobs do not spawn
 * into sub-emitters; they write requests into a slice of a shared buffer, and the calling thread
 * turns these into particles afterwards. Simulate sends a single system down the same path with
 * fixed steps. The playing, stopped and stopEmitting flags in the runtime state tie the lifecycle
 * calls to this loop.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Threads/JobScheduler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Frame times under this are not simulated, which also keeps the division by dt in PrepareUpdate
// away from zero.
const float kMinimumDeltaTime = 0.0001f;
// Advance gives up below this step, so a speed of zero cannot lead to an endless stepping loop.
const float kMinimumStep = 0.00001f;
const float kMaxStepLength = 0.03f;
// Upper limit on the sub-emission requests one system may queue per update; requests beyond its
// capacity are dropped.
const int kMaxRequestsPerSystem = 1024;
const int kRendererClassID = ParticleSystemRenderer::GetClassIDStatic();

List& AwakeSystems() {
    static List list;
    return list;
}

// Taken from the physics manager on the main thread before each update, read by the jobs.
Vector3f& Gravity() {
    static Vector3f gravity;
    return gravity;
}

// Falls back to 9.81 downwards when there is no physics manager.
void TakeGravityFromPhysics() {
    PhysicsManager* physics = GetPhysicsManagerPtr();
    Gravity() = physics != nullptr ? physics->GetGravity() : Vector3f(0.0f, -9.81f, 0.0f);
}

// Shared by all systems, so those without a fixed seed draw different numbers.
uint32_t& SeedCounter() {
    static uint32_t counter = 4919;
    return counter;
}

float FixedDeltaTime() {
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetFixedDeltaTime() : 0.02f;
}

bool HasRenderer(ParticleSystem& system) {
    GameObject* gameObject = system.GetGameObjectPtr();
    return gameObject && gameObject->FindComponentOfExactClass(kRendererClassID) != nullptr;
}

// The cast holds because InitializeClass registers these callbacks for this class.
void MeshModifiedMessage(Object* receiver, int, MessageData&) { static_cast<ParticleSystem*>(receiver)->OnMeshModified(); }
void MeshDeletedMessage(Object* receiver, int, MessageData&) { static_cast<ParticleSystem*>(receiver)->OnMeshDeleted(); }

}  // namespace

void ParticleSystem::RegisterClass() { RegisterClassOf<ParticleSystem>(Component::GetClassIDStatic(), "ParticleSystem", false); }

void ParticleSystem::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kDidModifyMesh, MeshModifiedMessage, 0);
    RegisterMessageCallback(GetClassIDStatic(), kDidDeleteMesh, MeshDeletedMessage, 0);
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)

ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      size(new SizeModule),
      rotation(new RotationModule),
      color(new ColorModule),
      uv(new UVModule),
      velocity(new VelocityModule),
      force(new ForceModule),
      clampVelocity(new ClampVelocityModule),
      sizeBySpeed(new SizeBySpeedModule),
      rotationBySpeed(new RotationBySpeedModule),
      colorBySpeed(new ColorBySpeedModule),
      collision(new CollisionModule),
      sub(new SubModule),
      m_Config(new ParticleSystemConfig),
      m_Runtime(new ParticleSystemRuntime) {
    m_ListLink.owner = this;
}

// The update list stores raw links to its systems, so a destroyed one must be unlinked or the next
// walk would reach freed memory.
ParticleSystem::~ParticleSystem() { LeaveUpdateList(); }

void ParticleSystem::CheckConsistency() {
    Component::CheckConsistency();
    ParticleSystemConfig& config = *m_Config;
    // The length is a divisor for normalized time and the modulus when looping, so it must stay
    // above zero.
    config.lengthInSec = std::max(config.lengthInSec, 0.1f);
    config.startDelay = std::max(config.startDelay, 0.0f);
    config.speed = std::max(config.speed, 0.0f);
    ParticleSystemModule* modules[] = {&initial,        &shape,           &emission,    size.get(),
                                       rotation.get(),  color.get(),      uv.get(),     velocity.get(),
                                       force.get(),     clampVelocity.get(), sizeBySpeed.get(), rotationBySpeed.get(),
                                       colorBySpeed.get(), collision.get(), sub.get()};
    for (ParticleSystemModule* module : modules) module->CheckConsistency();
}

// A nonzero configured seed gives repeatable results. Zero means that each call advances the
// shared counter, so the two draws in WakeAfterLoad differ.
uint32_t ParticleSystem::DrawSeed() const {
    if (m_Config->randomSeed != 0) return m_Config->randomSeed;
    return ++SeedCounter();
}

void ParticleSystem::WakeAfterLoad(int mode) {
    Component::WakeAfterLoad(mode);
    initial.random.SetSeed(DrawSeed());
    shape.WakeAfterLoad(*this, DrawSeed());
    if (!IsActive()) return;
    // Without this starting point the first update would measure the emitter velocity from a stale
    // position and give particles a false push.
    if (Transform* transform = static_cast<Transform*>(GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic())))
        m_Runtime->lastPosition = transform->GetPosition();
    if (m_Config->playOnAwake) Play(true);
    JoinUpdateList();
}

void ParticleSystem::Deactivate(int mode) {
    Component::Deactivate(mode);
    LeaveUpdateList();
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const {
    GameObject* gameObject = const_cast<ParticleSystem*>(this)->GetGameObjectPtr();
    return gameObject ? static_cast<ParticleSystemRenderer*>(gameObject->FindComponentOfExactClass(kRendererClassID))
                      : nullptr;
}

// Returns the present renderer untouched, or adds one with the default particle material. The
// result is null without a game object or when the component cannot be added.
ParticleSystemRenderer* ParticleSystem::EnsureRenderer() {
    GameObject* gameObject = GetGameObjectPtr();
    if (!gameObject) return nullptr;
    if (ParticleSystemRenderer* renderer = GetRenderer()) return renderer;
    std::string error;
    Component* added = AddComponent(*gameObject, kRendererClassID, nullptr, &error);
    if (!error.empty()) {
        ORVEX_REPORT(FormatString("%s", error.c_str()), kLog);
        return nullptr;
    }
    if (!added) return nullptr;
    ParticleSystemRenderer* renderer = static_cast<ParticleSystemRenderer*>(added);
    // Slot 0 must exist before the material is put into it.
    renderer->SetMaterialCount(std::max(renderer->GetMaterialCount(), 1));
    renderer->SetMaterial(PPtr<Material>(GetBuiltinResource<Material>("Default-Particle.mat")), 0);
    return renderer;
}

void ParticleSystem::OnMeshModified() { shape.RebuildMeshCache(); }
void ParticleSystem::OnMeshDeleted() { shape.ForgetMesh(); }

// Safe to repeat: a system already linked is left where it is, so it can't be updated twice in a
// frame.
void ParticleSystem::JoinUpdateList() {
    if (!m_ListLink.IsInList()) AwakeSystems().PushBack(m_ListLink);
}

void ParticleSystem::LeaveUpdateList() {
    if (m_ListLink.IsInList()) m_ListLink.RemoveFromList();
}

// Returns a copy because FinishUpdate may unlink systems while the caller is still going through
// them.
std::vector<ParticleSystem*> ParticleSystem::GetAwakeSystems() {
    std::vector<ParticleSystem*> systems;
    List& list = AwakeSystems();
    for (ListNode* node = list.First(); node != list.End(); node = node->GetNext())
        systems.push_back(static_cast<ListLink*>(node)->owner);
    return systems;
}

// ---- Lifecycle ----

void ParticleSystem::Play(bool withPrewarm) {
    // A system marked as a sub-emitter ignores Play, since its parent drives it. A paused one has
    // stopped cleared and resumes where it was; the restart below is for stopped systems.
    ParticleSystemRuntime& rt = *m_Runtime;
    if (rt.isSubEmitter) return;
    rt.stopEmitting = false;
    rt.playing = true;
    if (!rt.stopped) return;
    if (!m_Config->prewarm) {
        rt.delayLeft = m_Config->startDelay;
    } else if (withPrewarm && m_Config->looping) {
        // A time of zero still simulates here: with prewarm on, PlanSimulation starts before zero,
        // so the particles look as if the loop had been running.
        Simulate(0.0f);
    }
    // Simulate ends with playing cleared, so it has to be set again. The clock and time go back to
    // zero while the prewarmed particles stay.
    rt.playing = true;
    rt.time = 0.0f;
    rt.accumulatedTime = 0.0f;
    rt.emissionClock = EmissionClock();
    JoinUpdateList();
}

// Leaves playing set, so living particles go on moving and ageing until FinishUpdate finds none
// left.
void ParticleSystem::Stop() {
    m_Runtime->stopped = true;
    m_Runtime->stopEmitting = true;
}

// Clearing stopped is what tells Play to resume instead of restarting.
void ParticleSystem::Pause() {
    m_Runtime->playing = false;
    m_Runtime->stopped = false;
}

void ParticleSystem::Clear() {
    m_Particles.Resize(0);
    if (m_Runtime->stopEmitting) m_Runtime->playing = false;
    LeaveUpdateList();
    // Out of the update list, the system gets no frame update to refresh its bounds, so the empty
    // box goes to the renderer now.
    ComputeBounds();
    HandBoundsToRenderer();
}

// Starts a stopped system without emission of its own: with stopEmitting set it shows what it is
// handed, and FinishUpdate retires it when it runs empty. A playing or paused system is left
// alone.
void ParticleSystem::PlayAsSubEmitter() {
    ParticleSystemRuntime& rt = *m_Runtime;
    if (rt.playing || !rt.stopped) return;
    rt.playing = true;
    rt.stopEmitting = true;
    JoinUpdateList();
}

// The count is only stored here. EmitInStep spawns it in the next simulated step, and repeated
// calls add up.
void ParticleSystem::Emit(int count) {
    PlayAsSubEmitter();
    m_Runtime->pendingEmitCount += count;
}

void ParticleSystem::Simulate(float t) {
    if (!m_Runtime->playing) Play(false);
    ConsumeDelay(m_Runtime->delayLeft, t);
    float window = 0.0f;
    if (PlanSimulation(window, t)) UpdateList(std::vector<ParticleSystem*>(1, this), window, true);
    // These are the flags Pause sets, so the state stays put until Play carries on from it.
    m_Runtime->playing = false;
    m_Runtime->stopped = false;
}

// A paused system counts as alive even without particles, because Pause clears stopped.
bool ParticleSystem::IsAlive() const {
    const bool idle = !m_Runtime->playing && m_Runtime->stopped;
    return !(idle && m_Particles.count() == 0);
}

// Returns the number of records written, at most arrayLength; a negative length counts as zero.
// The optional arrays are created so that axis and accumulator have storage of their own from here
// on.
int ParticleSystem::GetParticles(ParticleRecord* records, int arrayLength) {
    const int n = std::min(GetParticleCount(), std::max(arrayLength, 0));
    if (!m_Particles.hasRotationAxis) m_Particles.AddRotationAxis();
    if (!m_Particles.hasEmitAccumulator) m_Particles.AddEmitAccumulator();
    m_Particles.ToRecords(records, static_cast<size_t>(n));
    return n;
}

void ParticleSystem::SetParticles(const ParticleRecord* records, int arrayLength, int size) {
    // A negative or too large size means the whole array: size 50 with arrayLength 20 takes 20
    // records.
    const int n = (size < 0 || size > arrayLength) ? std::max(arrayLength, 0) : size;
    if (!m_Particles.hasRotationAxis) m_Particles.AddRotationAxis();
    if (!m_Particles.hasEmitAccumulator) m_Particles.AddEmitAccumulator();
    m_Particles.Resize(static_cast<size_t>(n));
    m_Particles.FromRecords(records, static_cast<size_t>(n));
    size_t count = m_Particles.count();
    for (size_t i = 0; i < count;) {
        // The index stays put after a removal because the last particle has moved into slot i and
        // needs the same test.
        if (m_Particles.lifetime[i] < 0.0f) RemoveParticle(i, count);
        else ++i;
    }
    m_Particles.Resize(count);
}

// ---- The frame ----

float ParticleSystem::StepLength(float dt, bool fixedStep) {
    if (fixedStep) return FixedDeltaTime();
    if (dt > kMaxStepLength) return dt / std::ceil(dt / kMaxStepLength);
    return dt;
}

// Spends dt on the delay first and leaves the rest in dt. A delay of 0.1 with dt 0.25 becomes 0
// and 0.15; a delay of 0.5 with dt 0.1 becomes 0.4 and 0.
void ParticleSystem::ConsumeDelay(float& delay, float& dt) {
    if (!(delay > 0.0f)) return;
    delay -= dt;
    dt = std::max(-delay, 0.0f);
    delay = std::max(delay, 0.0f);
}

void ParticleSystem::UpdateAll() {
    const float dt = GetDeltaTime();
    if (dt < kMinimumDeltaTime) return;
    UpdateList(GetAwakeSystems(), dt, false);
}

int ParticleSystem::UpdateJob(void* data) {
    ParticleSystem* system = static_cast<ParticleSystem*>(data);
    system->Advance(system->jobDeltaTime, system->jobFixedStep);
    return 0;
}

void ParticleSystem::UpdateList(const std::vector<ParticleSystem*>& list, float dt, bool fixedStep) {
    TakeGravityFromPhysics();
    // Too little time to step, but the transform and renderer bounds are still brought up to date.
    if (dt < kMinimumDeltaTime) {
        for (ParticleSystem* system : list) {
            if (system->PrepareUpdate(dt)) system->FinishUpdate();
        }
        return;
    }
    // Capacities are settled for the whole list before a job starts, because reserving writes
    // flags into other systems and the buffer must not move once slices of it are given out.
    std::vector<int> capacity(list.size());
    size_t total = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        capacity[i] = std::min(list[i]->ReserveSubEmissions(dt, fixedStep), kMaxRequestsPerSystem);
        total += static_cast<size_t>(capacity[i]);
    }
    std::vector<PendingSubEmission> buffer(total);

    JobScheduler* scheduler = GetJobScheduler();
    const JobScheduler::JobGroupID group = scheduler ? scheduler->CreateJobGroup(1) : -1;
    size_t offset = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        ParticleSystem* system = list[i];
        ParticleSystemRuntime& rt = *system->m_Runtime;
        // An inactive system gets no slice and no job; its pending count remains zero from the
        // previous cleanup.
        if (!system->PrepareUpdate(dt)) continue;
        rt.pendingSubEmissions = capacity[i] > 0 ? buffer.data() + offset : nullptr;
        rt.pendingCount = 0;
        rt.pendingCapacity = capacity[i];
        offset += static_cast<size_t>(capacity[i]);
        system->jobDeltaTime = dt;
        system->jobFixedStep = fixedStep;
        // Without a scheduler, or when the job is refused, the system is advanced right here, so
        // no update is lost.
        if (group < 0 || !scheduler->SubmitJob(group, UpdateJob, system, nullptr)) UpdateJob(system);
    }
    // The loop below spawns into other systems' arrays, which is only possible once their jobs
    // have ended.
    if (group >= 0) scheduler->WaitForGroup(group);

    for (ParticleSystem* system : list) {
        ParticleSystemRuntime& rt = *system->m_Runtime;
        if (rt.pendingCount > 0) system->SpawnPendingSubEmissions(fixedStep);
        // The buffer dies with this call, so the pointer is cleared along with the capacity. With
        // hasSub also reset, a later RemoveParticle from SetParticles raises no requests.
        rt.pendingSubEmissions = nullptr;
        rt.pendingCount = rt.pendingCapacity = 0;
        for (bool& has : rt.hasSub) has = false;
        rt.birthDelay = rt.birthDuration = rt.birthLifetime = 0.0f;
    }
    for (ParticleSystem* system : std::vector<ParticleSystem*>(list)) system->FinishUpdate();
}

// Gathers what the job needs from the transform, the renderer and the sub-emitter links. Returns
// false for an inactive system, which then must not be advanced.
bool ParticleSystem::PrepareUpdate(float dt) {
    if (!IsActive()) return false;
    ParticleSystemRuntime& rt = *m_Runtime;
    rt.emitPerFrame = emission.settings.type == kEmissionOverDistance;
    Transform* transform = static_cast<Transform*>(GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    Vector3f position(0.0f, 0.0f, 0.0f);
    if (transform) {
        position = transform->GetPosition();
        rt.localToWorld.SetTR(position, transform->GetRotation());
    }
    if (rt.playing && dt > kMinimumDeltaTime) {
        // In local simulation the particles already move with the emitter, so its velocity counts
        // as zero. Otherwise it is distance over time: 0.5 units in 0.02 s gives 25.
        rt.emitterVelocity = IsLocalSimulation() ? Vector3f(0.0f, 0.0f, 0.0f) : (position - rt.lastPosition) / dt;
        rt.lastPosition = position;
    }
    if (collision->enabled) collision->PreparePlanes(rt.localToWorld, IsLocalSimulation());
    if (ParticleSystemRenderer* renderer = GetRenderer()) {
        rt.sortMode = renderer->m_SortMode;
        if (renderer->m_RenderMode == ParticleSystemRenderer::kMesh) RequireRotationAxis();
    }
    // Birth emission keeps a fraction for each particle between steps, which needs the accumulator
    // array.
    if (sub->enabled && sub->subEmitter[kSubEmitterBirth].Resolve() && !m_Particles.hasEmitAccumulator)
        m_Particles.AddEmitAccumulator();
    return true;
}

// A system that no longer emits leaves the list when its last particle is gone. One that still
// emits stays, even while empty.
void ParticleSystem::FinishUpdate() {
    ParticleSystemRuntime& rt = *m_Runtime;
    if (m_Particles.count() == 0 && rt.playing && rt.stopEmitting) {
        rt.playing = false;
        LeaveUpdateList();
    }
    HandBoundsToRenderer();
}

void ParticleSystem::HandBoundsToRenderer() {
    ParticleSystemRenderer* renderer = GetRenderer();
    if (!renderer) return;
    const ParticleSystemRuntime& rt = *m_Runtime;
    // The box is built from centre and half extents: a range of 2 to 6 gives centre 4 and extent
    // 2.
    AABB box((rt.boundsMin + rt.boundsMax) * 0.5f, (rt.boundsMax - rt.boundsMin) * 0.5f);
    if (IsLocalSimulation()) {
        // localToWorld holds the transform's position and rotation only, so scale stays out.
        AABB world;
        TransformAABB(box, rt.localToWorld, world);
        box = world;
    }
    renderer->SetBounds(box);
}

void ParticleSystem::RequireRotationAxis() {
    std::set<ParticleSystem*> visited;
    RequireRotationAxis(visited);
}

void ParticleSystem::RequireRotationAxis(std::set<ParticleSystem*>& visited) {
    // Sub-emitters may refer back to each other, so a system seen before ends the recursion.
    if (!visited.insert(this).second) return;
    if (!m_Particles.hasRotationAxis) m_Particles.AddRotationAxis();
    ParticleSystem* subs[kSubEmitterCount];
    sub->GetSubEmitters(subs);
    SubModule::RemoveRepeats(subs);
    for (ParticleSystem* system : subs) {
        // A sub-emitter with its own renderer is passed over, since its own PrepareUpdate decides
        // by that renderer's mode.
        if (system && !HasRenderer(*system)) system->RequireRotationAxis(visited);
    }
}

// The job body. It scales time by the playback speed, picks a step length, and refreshes bounds
// even when the system is not playing.
void ParticleSystem::Advance(float dt, bool fixedStep) {
    ParticleSystemRuntime& rt = *m_Runtime;
    dt *= std::max(m_Config->speed, 0.0f);
    const float step = StepLength(dt, fixedStep);
    if (step < kMinimumStep) return;
    if (rt.playing) {
        rt.accumulatedTime += dt;
        // Emission over distance is counted once for the whole frame, as the emitter's movement is
        // known per frame; StepSimulation then leaves it out of the single steps.
        if (rt.emitPerFrame) {
            float t1 = rt.time + rt.accumulatedTime;
            t1 = m_Config->looping ? std::fmod(t1, m_Config->lengthInSec) : std::min(t1, m_Config->lengthInSec);
            EmitInStep(rt.time, t1, dt, true);
        }
        StepSimulation(step);
        EstimateMaxSize();
    }
    ComputeBounds();
    if (rt.sortMode > ParticleSystemRenderer::kSortByDepth)
        ParticleSystemRenderer::SortParticles(m_Particles, Matrix4x4f(), rt.sortMode);
}

void ParticleSystem::StepSimulation(float step) {
    ParticleSystemRuntime& rt = *m_Runtime;
    const ParticleSystemConfig& config = *m_Config;
    ConsumeDelay(rt.delayLeft, rt.accumulatedTime);
    // The quotient is capped in double before the cast, as a huge value would not fit an int.
    const int stepsLeft = static_cast<int>(std::min(static_cast<double>(rt.accumulatedTime) / step, 1.0e9)) - 1;
    // Time short of a full step stays in accumulatedTime for the next frame.
    while (rt.accumulatedTime >= step) {
        const float t0 = rt.time;
        rt.time += step;
        // Requests age with each step after the one that raised them. One raised in the first of
        // three 0.02 s steps ends at 0.04, the time its particles must catch up on later.
        for (int i = 0; i < rt.pendingCount; ++i) rt.pendingSubEmissions[i].age += step;
        if (config.looping && rt.time > config.lengthInSec) rt.time -= config.lengthInSec;
        if (!config.looping) rt.time = std::min(rt.time, config.lengthInSec);
        rt.stepsLeft = stepsLeft;
        if (!config.looping && rt.time >= config.lengthInSec) {
            rt.stopped = true;
            rt.stopEmitting = true;
        }
        // Existing particles move before new ones are emitted. New ones advance by just their own
        // part of the step in SpawnParticles, so the other order would move them twice.
        SimulateStep(0, step);
        EmitInStep(t0, rt.time, step, !rt.emitPerFrame && !rt.stopEmitting);
        rt.accumulatedTime -= step;
    }
    // SpawnParticles reads this value, and a parent may call it on this system after the job, when
    // no steps remain.
    rt.stepsLeft = 0;
}

ParticleModuleContext ParticleSystem::MakeContext() {
    ParticleModuleContext context;
    context.particles = &m_Particles;
    context.localToWorld = m_Runtime->localToWorld;
    context.localSimulation = IsLocalSimulation();
    context.gravity = Gravity();
    return context;
}

// Velocities are settled first, then positions, then births and collisions at the new positions.
// The count is read again for the last call because Integrate removes dead particles.
void ParticleSystem::SimulateStep(size_t from, float dt) {
    ApplyForceModules(from, m_Particles.count(), dt);
    Integrate(from, dt);
    ApplyEventModules(from, m_Particles.count(), dt);
}

void ParticleSystem::ApplyForceModules(size_t from, size_t to, float dt) {
    const ParticleModuleContext context = MakeContext();
    initial.Update(context, from, to, dt);
    if (rotation->enabled) rotation->Update(m_Particles, from, to);
    if (velocity->enabled) velocity->Update(context, from, to);
    if (force->enabled) force->Update(context, from, to, dt);
    if (clampVelocity->enabled) clampVelocity->Update(m_Particles, from, to);
    if (rotationBySpeed->enabled) rotationBySpeed->Update(m_Particles, from, to);
}

void ParticleSystem::ApplyEventModules(size_t from, size_t to, float dt) {
    if (sub->enabled) EmitFromBirth(from, to, dt);
    if (collision->enabled) collision->Collide(*this, from, to, dt);
}

size_t ParticleSystem::Integrate(size_t from, float dt) {
    ParticleArrays& ps = m_Particles;
    size_t count = ps.count();
    for (size_t i = from; i < count;) {
        ps.lifetime[i] -= dt;
        if (ps.lifetime[i] < 0.0f) {
            // The last particle now sits in slot i and has not been aged yet, so i must not
            // advance.
            RemoveParticle(i, count);
            continue;
        }
        ps.position[i] = ps.position[i] + (ps.velocity[i] + ps.animatedVelocity[i]) * dt;
        ps.rotation[i] += ps.rotationalSpeed[i] * dt;
        ++i;
    }
    ps.Resize(count);
    return count;
}

// Lowers the caller's count but not the array length, so the caller has to Resize afterwards.
// Order is not kept: removing index 2 of 10 puts particle 9 in its place.
void ParticleSystem::RemoveParticle(size_t i, size_t& count) {
    // The request reads slot i, so it must come before the copy that overwrites it. It counts
    // emission on a fresh clock over a window of 0.0001 s.
    if (m_Runtime->hasSub[kSubEmitterDeath] && HasRequestRoom()) {
        EmissionClock clock;
        EmitSubEmission(clock, kSubEmitterDeath, i, 0.0f, 0.0001f, 1.0f);
    }
    m_Particles.Copy(i, count - 1);
    --count;
}

void ParticleSystem::EmitCollisionSubEmission(size_t i) {
    if (!m_Runtime->hasSub[kSubEmitterCollision] || !HasRequestRoom()) return;
    EmissionClock clock;
    EmitSubEmission(clock, kSubEmitterCollision, i, 0.0f, 0.0001f, 1.0f);
}

void ParticleSystem::GrowTo(size_t newCount) {
    // Never shrinks: SetParticles may have put more particles in than the maximum allows.
    m_Particles.Resize(std::max(m_Particles.count(), newCount));
}

void ParticleSystem::EmitInStep(float t0, float t1, float dt, bool emit) {
    ParticleSystemRuntime& rt = *m_Runtime;
    // Particles requested through Emit spawn even when emit is false or the emission module is
    // off.
    int n = rt.pendingEmitCount;
    int numContinuous = 0;
    if (emit && emission.enabled) {
        const EmissionCount counted =
            emission.CountEmission(rt.emissionClock, rt.emitterVelocity, t0, t1, dt, m_Config->lengthInSec);
        n += counted.count;
        numContinuous = counted.numContinuous;
    }
    if (n > 0) {
        const size_t from = m_Particles.count();
        GrowTo(std::min(from + static_cast<size_t>(n), initial.GetMaxNumParticles()));
        const Matrix4x4f matrix = IsLocalSimulation() ? Matrix4x4f() : rt.localToWorld;
        // With the maximum already reached the count has not grown and nothing is spawned.
        if (m_Particles.count() > from)
            SpawnParticles(from, matrix, rt.emitterVelocity, dt, t1, numContinuous, rt.emissionClock);
    }
    // Cleared even if the maximum cut the number short, so requests that found no room do not
    // carry over.
    rt.pendingEmitCount = 0;
}

// Starts the particles from index from to the end, which must already be allocated. Each is
// initialised, then moved on by the part of the step it has already lived.
void ParticleSystem::SpawnParticles(size_t from, const Matrix4x4f& matrix, const Vector3f& v, float dt, float t,
                                    int numContinuous, const EmissionClock& clock) {
    ParticleArrays& ps = m_Particles;
    const float normalizedTime = t / m_Config->lengthInSec;
    initial.Start(ps, from, matrix, normalizedTime);
    if (shape.enabled) shape.Start(ps, from, matrix);
    const float stepsLeft = static_cast<float>(m_Runtime->stepsLeft);
    size_t count = ps.count();
    for (size_t i = from; i < count;) {
        const size_t k = i - from;
        // Spreads continuous emission across the step. With remainder 0.5 and interval 0.25 the
        // first three particles get 0.125, 0.375 and 0.625 of dt; burst particles get 0.
        const float f = k < static_cast<size_t>(std::max(numContinuous, 0)) ? (k + clock.remainder) * clock.interval : 0.0f;
        ps.velocity[i] = ps.velocity[i] * initial.startSpeed.Evaluate(normalizedTime, ps.randomValue[i]);
        ApplyForceModules(i, i + 1, f * dt);
        // Inherited velocity is added after the force modules, so the velocity clamp does not act
        // on it here.
        ps.velocity[i] = ps.velocity[i] + v * initial.inheritVelocity;
        ps.position[i] = ps.position[i] - v * ((stepsLeft + f) * dt);
        ps.lifetime[i] -= f * dt;
        if (ps.lifetime[i] < 0.0f) {
            RemoveParticle(i, count);
            // The arrays shrink at once because count is read back from them further down;
            // otherwise the removed particle would return.
            ps.Resize(count);
            continue;
        }
        ps.position[i] = ps.position[i] + (ps.velocity[i] + ps.animatedVelocity[i]) * (f * dt);
        ps.rotation[i] += ps.rotationalSpeed[i] * f * dt;
        const size_t before = ps.count();
        ApplyEventModules(i, i + 1, f * dt);
        count = ps.count();
        // The events removed a particle, so slot i is processed again for the one moved into it.
        if (count < before) continue;
        ++i;
    }
    ps.Resize(count);
}

// Multiplies the start size by the scalars of the enabled size curves. ComputeBounds takes the
// result as its margin, so this runs first in Advance.
void ParticleSystem::EstimateMaxSize() {
    ParticleSystemRuntime& rt = *m_Runtime;
    rt.tilesX = rt.tilesY = 1;
    rt.maxSize = initial.startSize.scalar;
    if (size->enabled) rt.maxSize *= size->curve.scalar;
    if (uv->enabled) {
        rt.tilesX = uv->tilesX;
        rt.tilesY = uv->tilesY;
    }
    if (sizeBySpeed->enabled) rt.maxSize *= sizeBySpeed->curve.scalar;
}

void ParticleSystem::ComputeBounds() {
    ParticleSystemRuntime& rt = *m_Runtime;
    // Without particles the box collapses to a point at the origin of the simulation space.
    if (m_Particles.count() == 0) {
        rt.boundsMin = rt.boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    Vector3f low = m_Particles.position[0];
    Vector3f high = low;
    for (const Vector3f& p : m_Particles.position) {
        low = Min(low, p);
        high = Max(high, p);
    }
    // Half the diagonal of a square, with 1.42 for the root of two: a size of 1 gives 0.71, enough
    // for a quad turned to any angle.
    const float margin = rt.maxSize * 1.42f * 0.5f;
    const Vector3f grow(margin, margin, margin);
    rt.boundsMin = low - grow;
    rt.boundsMax = high + grow;
}

void ParticleSystem::ComputeRenderValues(ColorRGBAByte* colors, float* sizes, float* frames) const {
    ComputeRenderValues(m_Particles, colors, sizes, frames);
}

// Works on copies in the output arrays, so the stored colour and size stay at their base values.
// Outputs need room for ps.count() entries; frames may be null.
void ParticleSystem::ComputeRenderValues(const ParticleArrays& ps, ColorRGBAByte* colors, float* sizes,
                                         float* frames) const {
    for (size_t i = 0; i < ps.count(); ++i) {
        colors[i] = ps.color[i];
        sizes[i] = ps.size[i];
    }
    if (color->enabled) color->Update(ps, colors);
    if (colorBySpeed->enabled) colorBySpeed->Update(ps, colors);
    if (size->enabled) size->Update(ps, sizes);
    if (sizeBySpeed->enabled) sizeBySpeed->Update(ps, sizes);
    if (uv->enabled && frames) uv->Update(ps, frames);
}

// ---- Simulate planning ----

float ParticleSystem::GetMaxSubLifetime(float base) const {
    std::set<const ParticleSystem*> visited;
    return GetMaxSubLifetime(base, visited);
}

float ParticleSystem::GetMaxSubLifetime(float base, std::set<const ParticleSystem*>& visited) const {
    // A chain of sub-emitters may lead back to a system already on it.
    if (!visited.insert(this).second) return 0.0f;
    ParticleSystem* subs[kSubEmitterCount];
    sub->GetSubEmitters(subs);
    float longest = 0.0f;
    for (ParticleSystem* system : subs) {
        if (!system) continue;
        const float sum = base + system->initial.startLifetime.scalar;
        longest = std::max(longest, std::max(sum, system->GetMaxSubLifetime(sum, visited)));
    }
    return longest;
}

bool ParticleSystem::PlanSimulation(float& window, float t) {
    ParticleSystemRuntime& rt = *m_Runtime;
    const float fixed = FixedDeltaTime();
    const float length = m_Config->lengthInSec;
    const float life = initial.startLifetime.scalar;
    // Past its length plus one lifetime, a system without looping has outlived its own particles,
    // and Simulate skips the update.
    if (!m_Config->looping && life + length < t) return false;
    const float longest = std::max(life, sub->enabled ? GetMaxSubLifetime(life) : 0.0f);
    // A particle alive at t was born within the longest lifetime before it, so just that tail is
    // simulated. For t = 10 and lifetime 2 the run covers about the last 2 seconds, starting near
    // 8.
    window = longest + std::fmod(t, fixed);
    float start = t - window;
    if (!m_Config->prewarm) {
        window = std::min(window, t);
        start = std::max(start, 0.0f);
    }
    float c = start;
    // Moves a negative start into the loop. With length 5 and start -2 it adds 5, so the run
    // begins at 3 and reaches the loop's end after 2 seconds.
    if (c < 0.0f) c += length * std::ceil(-c / length);
    rt.time = std::fmod(c, length);
    EmissionClock scratch;
    if (emission.enabled && fixed > 0.0f) {
        const float end = c + std::fabs(start);
        // Counts emission on a scratch clock without spawning; only the remainder is used, so
        // emission resumes in mid-interval instead of starting afresh.
        for (float position = c; position + 0.0001f < end; position += fixed) {
            emission.CountEmission(scratch, Vector3f(0.0f, 0.0f, 0.0f), std::fmod(position, length),
                                   std::fmod(position + fixed, length), fixed, length);
        }
    }
    rt.emissionClock.remainder = (start >= 0.0f ? scratch.remainder : 1.0f - scratch.remainder) + 0.0001f;
    return true;
}

// ---- Sub-emitters ----

int ParticleSystem::ReserveSubEmissions(float dt, bool fixedStep) {
    ParticleSystemRuntime& rt = *m_Runtime;
    if (!sub->enabled) return 0;
    ParticleSystem* subs[kSubEmitterCount];
    sub->GetSubEmitters(subs);
    int present = 0;
    for (int j = 0; j < kSubEmitterCount; ++j) {
        if (!subs[j]) continue;
        ++present;
        rt.hasSub[j] = true;
        // The job counts against this copy of the settings and need not reach into the other
        // system.
        rt.subEmission[j] = subs[j]->emission.settings;
        // From here on the sub-emitter makes no particles of its own, and Play ignores it.
        subs[j]->m_Runtime->stopEmitting = true;
        subs[j]->m_Runtime->isSubEmitter = true;
    }
    if (ParticleSystem* birth = subs[kSubEmitterBirth]) {
        rt.birthDelay = birth->m_Config->startDelay;
        rt.birthDuration = birth->m_Config->looping ? FLT_MAX : birth->m_Config->lengthInSec;
        rt.birthLifetime = birth->initial.startLifetime.scalar;
    }
    if (present == 0) return 0;

    const float step = StepLength(dt * std::max(m_Config->speed, 0.0f), fixedStep);
    const float length = m_Config->lengthInSec;
    long long e = static_cast<long long>(m_Particles.count());
    long long sum = 0;
    if (step > kMinimumStep) {
        // The dry run advances the real clock, which is put back below so that the job counts the
        // same emission again.
        const EmissionClock saved = rt.emissionClock;
        float t0 = rt.time;
        for (int k = 0; dt - k * step >= step && k < 100000; ++k) {
            float t1 = t0 + step;
            float interval = step;
            if (m_Config->looping) {
                t1 = std::fmod(t1, length);
            } else {
                t1 = std::min(t1, length);
                interval = t1 - t0;
            }
            e += emission.CountEmission(rt.emissionClock, rt.emitterVelocity, t0, t1, interval, length).count;
            // Each particle may raise a request in each step, so the running total is summed. Ten
            // particles and two steps emitting 3 each give 13 + 16 = 29; with e at 16 and one
            // sub-emitter the capacity is 29 + 16 + 5 = 50.
            sum += e;
            t0 = t1;
        }
        rt.emissionClock = saved;
    }
    const long long capacity = present * (e + sum + 5);
    return static_cast<int>(std::min<long long>(capacity, kMaxRequestsPerSystem));
}

bool ParticleSystem::HasRequestRoom() const { return m_Runtime->pendingCount < m_Runtime->pendingCapacity; }

void ParticleSystem::EmitSubEmission(EmissionClock& clock, int subIndex, size_t i, float t0, float dt, float duration) {
    ParticleSystemRuntime& rt = *m_Runtime;
    Vector3f position = m_Particles.position[i];
    Vector3f motion = m_Particles.velocity[i] + m_Particles.animatedVelocity[i];
    // Requests are stored in world space, because the target may simulate in a different space
    // from this system.
    if (IsLocalSimulation()) {
        position = rt.localToWorld.MultiplyPoint3(position);
        motion = rt.localToWorld.MultiplyVector3(motion);
    }
    const EmissionCount n = rt.subEmission[subIndex].CountEmission(clock, motion, t0, t0 + dt, dt, duration);
    // The room check keeps the write inside this system's slice; the next slice belongs to another
    // job. The clock has moved on even if the request is dropped.
    if (n.count <= 0 || !HasRequestRoom()) return;
    PendingSubEmission& record = rt.pendingSubEmissions[rt.pendingCount++];
    record.clock = clock;
    record.position = position;
    record.velocity = motion;
    record.subIndex = subIndex;
    record.count = n.count;
    record.numContinuous = n.numContinuous;
    record.dt = dt;
    record.t = t0;
    record.age = 0.0f;
}

void ParticleSystem::EmitFromBirth(size_t from, size_t to, float dt) {
    ParticleSystemRuntime& rt = *m_Runtime;
    // accumulatedTime still includes the current step. Sub-particles living shorter than that
    // would be dead by the end of the frame.
    if (!rt.hasSub[kSubEmitterBirth] || rt.birthLifetime < rt.accumulatedTime) return;
    ParticleArrays& ps = m_Particles;
    for (size_t i = from; i < to; ++i) {
        // Integrate has already taken dt off, so this gives the age at the start of the step. With
        // start lifetime 5, 3.98 left, dt 0.02 and delay 0.5 the result is 0.5.
        const float age = std::max(ps.startLifetime[i] - ps.lifetime[i] - dt, 0.0f) - rt.birthDelay;
        if (age < 0.0f || age >= rt.birthDuration || !HasRequestRoom()) continue;
        EmissionClock clock;
        clock.remainder = ps.hasEmitAccumulator ? ps.emitAccumulator[i] : 0.0f;
        EmitSubEmission(clock, kSubEmitterBirth, i, age, dt, rt.birthDuration);
        // Keeps the unspent fraction with the particle, so low rates still add up to whole
        // particles over several steps.
        if (ps.hasEmitAccumulator) ps.emitAccumulator[i] = clock.remainder;
    }
}

// Turns the requests of one system into particles in its sub-emitters, then runs those through the
// time that has passed since. Must follow the wait for the job group.
void ParticleSystem::SpawnPendingSubEmissions(bool fixedStep) {
    ParticleSystemRuntime& rt = *m_Runtime;
    ParticleSystem* subs[kSubEmitterCount];
    sub->GetSubEmitters(subs);
    for (int r = 0; r < rt.pendingCount; ++r) {
        const PendingSubEmission& record = rt.pendingSubEmissions[r];
        ParticleSystem* target = subs[record.subIndex];
        if (!target || record.count <= 0) continue;
        const Vector3f d = Magnitude(record.velocity) > 0.00001f ? Normalize(record.velocity) : Vector3f(0, 0, 0);
        const float g = std::fabs(Dot(d, Vector3f(0.0f, 0.0f, 1.0f)));
        // Blends the up vector from Z to Y as the direction nears the Z axis, so the two never run
        // parallel. Moving along X gives up = Z, moving along Z gives up = Y.
        const Vector3f up = Vector3f(0.0f, 0.0f, 1.0f) * (1.0f - g) + Vector3f(0.0f, 1.0f, 0.0f) * g;
        Matrix3x3f look;
        Matrix4x4f matrix;
        // If no rotation can be built, as may happen for a particle at rest, the matrix keeps its
        // default and gets just the position.
        if (LookRotationToMatrix(d, up, &look)) matrix = Matrix4x4f(look);
        matrix[12] = record.position.x;
        matrix[13] = record.position.y;
        matrix[14] = record.position.z;
        Vector3f emitterVelocity = record.velocity;
        // A target in local simulation needs the world-space matrix and velocity brought into its
        // own space first.
        if (target->IsLocalSimulation()) {
            Matrix4x4f inverse;
            target->m_Runtime->localToWorld.InvertGeneral3D(inverse);
            Matrix4x4f local = inverse;
            local *= matrix;
            matrix = local;
            emitterVelocity = RotationAndScale(inverse).MultiplyVector3(emitterVelocity);
        }
        const float s = StepLength(record.age, fixedStep);
        float t = record.t;
        if (target->m_Config->looping) t = std::fmod(t, target->m_Config->lengthInSec);
        const size_t from = target->m_Particles.count();
        target->GrowTo(std::min(from + static_cast<size_t>(record.count), target->initial.GetMaxNumParticles()));
        if (target->m_Particles.count() > from)
            target->SpawnParticles(from, matrix, emitterVelocity, record.dt, t, record.numContinuous, record.clock);
        // An empty target may have left the update list, so it is woken to have its new particles
        // updated.
        if (from == 0) target->PlayAsSubEmitter();
        if (s > kMinimumDeltaTime) {
            // Only particles from index from on catch up; older ones were not part of this
            // request. An age of 0.04 runs as two steps of 0.02 when steps are not fixed.
            for (float left = record.age; left >= s; left -= s) target->SimulateStep(from, s);
        }
    }
    rt.pendingCount = 0;
}
