/*
 * Runs the physics kit: one SDK, a main scene, a side scene without gravity and a pool of cloth
 * scenes, all held in file-level variables that the manager object configures. InitializeClass
 * comes first; without the SDK or main scene, stepping and queries do nothing. FixedUpdate steps
 * the main scene, copies the poses of awake bodies to their transforms, then sends the messages
 * that the kit's reports queued. Interpolate refines those transforms between steps, and
 * UpdateClothScenes steps the cloth pool as jobs. CleanupClass releases what hangs on a scene
 * before the scene, and the scenes before the SDK.
 */
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsFlareOcclusion.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/ErrorStream.h"
#include "Runtime/Dynamics/NovodexAllocator.h"
#include "External/physicskit/NxCloth.h"
#include "Runtime/Dynamics/CollideShapesReport.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/RaycastCollector.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unistd.h>

IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

namespace {

const Vector3f kDefaultGravity(0, -9.81f, 0);
// Also the step length for the main scene when there is no time manager.
const NxReal kClothTimestep = 1.0f / 60.0f;

NovodexAllocator gAllocator;
ErrorStream gErrorStream;
NxPhysicsSDK* gSDK = nullptr;
NxScene* gMainScene = nullptr;
NxScene* gInactiveBodiesScene = nullptr;
// A null slot is a free place: GetClothScene fills it on demand, and UpdateClothScenes empties it
// once its scene has no cloth particles.
std::vector<NxScene*> gClothScenes;

int ProcessorCount() {
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure, which counts as one processor.
    return count > 0 ? static_cast<int>(count) : 1;
}

// The shared starting point of all scenes: no gravity and fixed steps of 1/60 s, at most 8 per
// call. With the scene mutex disabled the kit does no locking, so two threads must not use one
// scene at the same time.
NxSceneDesc PhysicsSceneDesc() {
    NxSceneDesc desc;
    desc.maxTimestep = kClothTimestep;
    desc.maxIter = 8;
    desc.timeStepMethod = NX_TIMESTEP_FIXED;
    desc.flags = NX_SF_DISABLE_SCENE_MUTEX;
    desc.gravity = NxVec3(0, 0, 0);
    return desc;
}

// Group 0 asks for no reports, group 1 for start and end of touch, group 2 for everything. Only 0
// to 2 are valid, since the index is not checked.
NxU32 ContactReportFlags(int actorGroup) {
    static const NxU32 flags[3] = {0, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH, NX_NOTIFY_ALL};
    return flags[actorGroup];
}

// Used for the main scene and the cloth scenes, which need gravity and variable steps; the side
// scene keeps the plain description.
NxScene* CreateVariableScene() {
    NxScene* scene = gSDK->createScene(PhysicsSceneDesc());
    if (!scene) return nullptr;
    scene->setGravity(NxVec3(kDefaultGravity.x, kDefaultGravity.y, kDefaultGravity.z));
    // Each simulate call advances the scene by exactly the time it is given.
    scene->setTiming(1.0f, 8, NX_TIMESTEP_VARIABLE);
    return scene;
}

// The particles of a scene's cloths.
NxU32 ClothLoad(NxScene& scene) {
    NxU32 load = 0;
    NxCloth** cloths = scene.getCloths();
    for (NxU32 i = 0; i < scene.getNbCloths(); ++i) load += cloths[i]->getNumberOfParticles();
    return load;
}

// Can run again after a scene rebuild: the side scene and the cloth slots are kept, but gMainScene
// is overwritten, so its old scene must have been released before.
void CreatePhysicsScenes() {
    NxSceneDesc desc = PhysicsSceneDesc();
    if (!gInactiveBodiesScene) gInactiveBodiesScene = gSDK->createScene(desc);
    gMainScene = CreateVariableScene();
    if (!gMainScene) {
        ErrorString("Couldn't load physics");
        return;
    }

    // Slots that still hold a scene keep it: cloths kept across a load release through it.
    size_t slots = static_cast<size_t>(ClothScenePoolSize(ProcessorCount()));
    // The pool only grows here, and new slots start out null.
    if (gClothScenes.size() < slots) gClothScenes.resize(slots, nullptr);

    for (int i = 0; i < 3; ++i) {
        // A pair gets what either group asks for: groups 0 and 1 report start and end, groups 0
        // and 2 report everything. The result is the same for (i, j) and (j, i).
        for (int j = 0; j < 3; ++j) gMainScene->setActorGroupPairFlags(i, j, ContactReportFlags(i) | ContactReportFlags(j));
    }
    gMainScene->setGroupCollisionFlag(3, 3, false);

    // Made right after the scene, ahead of the materials that RecreateSceneIfEmpty brings back.
    // The second differs from the first only by the flag that disables friction.
    NxMaterialDesc frictionless;
    frictionless.dirOfAnisotropy = NxVec3(1, 0, 0);
    gMainScene->createMaterial(frictionless);
    frictionless.flags = NX_MF_DISABLE_FRICTION;
    gMainScene->createMaterial(frictionless);
}

// Takes the pointer by reference and clears it, so a second call, or one on an empty slot, does
// nothing.
void ReleaseScene(NxScene*& scene) {
    if (scene) gSDK->releaseScene(*scene);
    scene = nullptr;
}

struct SavedMaterial {
    PhysicMaterial* material;
    NxMaterialDesc desc;
};

// Every material's kit description, its kit material released and its link cleared.
std::vector<SavedMaterial> CollectMaterialDescs() {
    std::vector<Object*> objects;
    Object::FindObjectsOfType(PhysicMaterial::GetClassIDStatic(), &objects, true);
    std::vector<SavedMaterial> saved;
    for (Object* object : objects) {
        auto* material = static_cast<PhysicMaterial*>(object);
        NxMaterial* kitMaterial = material->GetKitMaterial();
        // Materials that never reached the kit have nothing to save and are left out of the
        // result.
        if (!kitMaterial) continue;
        SavedMaterial entry{material, NxMaterialDesc()};
        // The description has to be read before the release, which ends the kit material's life.
        kitMaterial->saveToDesc(entry.desc);
        if (gMainScene) gMainScene->releaseMaterial(*kitMaterial);
        // Clearing the link keeps the material's destructor from releasing the same kit material a
        // second time.
        material->ForgetKitMaterial();
        saved.push_back(entry);
    }
    return saved;
}

void DeleteSceneReports();

// Without an SDK, setting reports false and reading gives 0.
bool SetParameter(NxParameter parameter, float value) { return gSDK && gSDK->setParameter(parameter, value); }
float GetParameter(NxParameter parameter) { return gSDK ? gSDK->getParameter(parameter) : 0.0f; }

}  // namespace

// One processor gives 1 scene, two give 8, four give 16, and from eight on the limit of 32 holds.
int ClothScenePoolSize(int processorCount) { return processorCount < 2 ? 1 : std::min(4 * processorCount, 32); }

const std::vector<NxScene*>& GetClothScenePool() { return gClothScenes; }
NxPhysicsSDK* GetPhysicsSDK() { return gSDK; }
// Only swaps the pointer: the former SDK is not released and no scenes are made for the new one.
void SetPhysicsSDK(NxPhysicsSDK* sdk) { gSDK = sdk; }
NxScene* GetPhysicsScene() { return gMainScene; }
NxScene* GetInactiveBodiesScene() { return gInactiveBodiesScene; }
PhysicsManager* GetPhysicsManagerPtr() { return GetGlobalManagerTyped<PhysicsManager>(kPhysicsManager); }

void PhysicsManager::RegisterClass() {
    RegisterClassOf<PhysicsManager>(GlobalGameManager::GetClassIDStatic(), "PhysicsManager", false);
}

void PhysicsManager::InitializeClass() {
    TransferNameConversions::Register("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    InstallPhysicsFlareOcclusion();
    // An SDK that is already there is kept, and then neither cooking nor scenes are set up here.
    if (gSDK) return;
    NxPhysicsSDKDesc desc;
    gSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &gAllocator, &gErrorStream, desc);
    if (!gSDK) {
        ORVEX_REPORT("Couldn't load physics", kFatalError);
        return;
    }
    if (!NxInitCooking(nullptr, &gErrorStream)) {
        ORVEX_REPORT("Couldn't load physics ", kFatalError);
        return;
    }
    gSDK->setParameter(NX_IMPROVED_SPRING_SOLVER, 0);
    // The scenes come before the controller manager, because controllers put their actors into the
    // main scene.
    CreatePhysicsScenes();
    CreateControllerManager();
}

void PhysicsManager::CleanupClass() {
    if (!gSDK) return;
    // Controllers own actors in the main scene: they go first.
    ReleaseControllerManager();
    // Called for its effect, and the descriptions are dropped: the kit materials must be released
    // while their scene still exists, and the material objects forget them.
    CollectMaterialDescs();
    DeleteSceneReports();
    ReleaseScene(gMainScene);
    ReleaseScene(gInactiveBodiesScene);
    for (NxScene*& scene : gClothScenes) ReleaseScene(scene);
    gClothScenes.clear();
    NxCloseCooking();
    gSDK->release();
    gSDK = nullptr;
}

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_Gravity(kDefaultGravity),
      m_CachedDefaultMaterial(nullptr),
      m_SolverIterationCount(6),
      m_RaycastsHitTriggers(true),
      m_LayerCollisionMatrix(kLayers, 0xFFFFFFFFu),
      m_SmoothedClothTime(0) {
    // Without the kit the object still has usable field values, but sets no parameters and creates
    // no reports.
    if (!gSDK) return;
    gSDK->setParameter(NX_SKIN_WIDTH, 0.01f);
    gSDK->setParameter(NX_CONTINUOUS_CD, 1.0f);
    gSDK->setParameter(NX_CCD_EPSILON, 0.01f);
    ApplyDefaultMaterial();
    CreateReports();
}

PhysicsManager::~PhysicsManager() {
    // The reports write to this object's queues, so they go before the queues do.
    DeleteReports();
    // Bodies outlive no manager: their nodes leave its lists.
    for (List& bucket : m_DepthBuckets) bucket.Clear();
    m_InterpolationList.Clear();
}

void PhysicsManager::DeleteReports() { DeleteSceneReports(); }

namespace {

// Each report is taken off the scene before it is deleted, so the scene never holds a dead
// pointer. Deleting null is harmless when a report was not set.
void DeleteSceneReports() {
    if (!gMainScene) return;
    NxUserTriggerReport* trigger = gMainScene->getUserTriggerReport();
    gMainScene->setUserTriggerReport(nullptr);
    delete trigger;
    NxUserContactReport* contact = gMainScene->getUserContactReport();
    gMainScene->setUserContactReport(nullptr);
    delete contact;
    NxUserNotify* notify = gMainScene->getUserNotify();
    gMainScene->setUserNotify(nullptr);
    delete notify;
}

}  // namespace

void PhysicsManager::CreateReports() {
    if (!gMainScene) return;
    // Removes the previous reports first; the scene setters replace a pointer without deleting the
    // old object.
    DeleteReports();
    gMainScene->setUserTriggerReport(new TriggerMessage(m_TriggerQueue));
    gMainScene->setUserContactReport(new ContactMessage(m_ContactQueue));
    gMainScene->setUserNotify(new BrokenJointMessage(m_JointBreakQueue));
}

// Gravity and the layer matrix change only as fields and reach the scene with the next
// WakeAfterLoad; the skin width goes to the kit at once.
void PhysicsManager::Reset() {
    if (!gSDK) return;
    m_Gravity = kDefaultGravity;
    m_LayerCollisionMatrix.assign(kLayers, 0xFFFFFFFFu);
    m_SolverIterationCount = 6;
    gSDK->setParameter(NX_SKIN_WIDTH, 0.01f);
}

// Pushes the stored gravity and layer matrix into the current scene, after loading as well as
// after a scene rebuild.
void PhysicsManager::WakeAfterLoad(int) {
    if (!gSDK || !gMainScene) return;
    gMainScene->setGravity(NxVec3(m_Gravity.x, m_Gravity.y, m_Gravity.z));
    ApplyLayerCollisionMatrix();
    // Only the registered manager may write the scene's default material; another instance would
    // overwrite it with its own.
    if (GetPhysicsManagerPtr() == this) ApplyDefaultMaterial();
}

void PhysicsManager::SetDefaultMaterial(PhysicMaterial* material) {
    m_DefaultMaterial = PPtr<PhysicMaterial>(material);
    ApplyDefaultMaterial();
}

// The resolved pointer is cached even without a scene, because PhysicMaterial compares itself with
// it to decide whether its changes belong in index 0.
void PhysicsManager::ApplyDefaultMaterial() {
    m_CachedDefaultMaterial = m_DefaultMaterial.Resolve();
    if (!gMainScene) return;
    if (m_CachedDefaultMaterial) {
        // Does nothing while the material has no kit material yet; its own WakeAfterLoad then
        // makes the copy through UpdateDefault.
        m_CachedDefaultMaterial->CopyToDefault();
        return;
    }
    // With no default material set, index 0 gets a friction of 0.6 both at rest and in motion.
    NxMaterialDesc builtIn;
    builtIn.dynamicFriction = builtIn.staticFriction = 0.6f;
    builtIn.dirOfAnisotropy = NxVec3(1, 0, 0);
    gMainScene->getMaterialFromIndex(0)->loadFromDesc(builtIn);
}

void PhysicsManager::LateUpdate() { UpdateControllerTransforms(); }

void PhysicsManager::SetGravity(const Vector3f& gravity) {
    m_Gravity = gravity;
    if (gMainScene) gMainScene->setGravity(NxVec3(gravity.x, gravity.y, gravity.z));
}

// The kit keeps this threshold as a negative number: setting 2 stores -2, and the getter turns the
// sign back.
float PhysicsManager::GetBounceThreshold() const { return -GetParameter(NX_BOUNCE_THRESHOLD); }
void PhysicsManager::SetBounceThreshold(float threshold) { SetParameter(NX_BOUNCE_THRESHOLD, -threshold); }
// The kit compares squared velocities, so 0.2 is stored as 0.04 and the root is taken on reading.
float PhysicsManager::GetSleepVelocity() const { return std::sqrt(GetParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED)); }
void PhysicsManager::SetSleepVelocity(float velocity) { SetParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, velocity * velocity); }
float PhysicsManager::GetSleepAngularVelocity() const { return std::sqrt(GetParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED)); }
void PhysicsManager::SetSleepAngularVelocity(float velocity) {
    SetParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, velocity * velocity);
}
float PhysicsManager::GetMaxAngularVelocity() const { return GetParameter(NX_MAX_ANGULAR_VELOCITY); }
void PhysicsManager::SetMaxAngularVelocity(float velocity) { SetParameter(NX_MAX_ANGULAR_VELOCITY, velocity); }
float PhysicsManager::GetMinPenetrationForPenalty() const { return gSDK ? gSDK->getParameter(NX_SKIN_WIDTH) : 1.0f; }
void PhysicsManager::SetMinPenetrationForPenalty(float penetration) { SetParameter(NX_SKIN_WIDTH, penetration); }

void PhysicsManager::SetSolverIterationCount(int count) {
    if (!gSDK) return;
    // The count is kept within 1 to 100: 0 becomes 1 and 500 becomes 100.
    m_SolverIterationCount = std::clamp(count, 1, 100);
}

void PhysicsManager::ApplyLayerCollisionMatrix() {
    if (!gMainScene) return;
    // Rows missing from loaded data are added with every bit set, so those layers collide by
    // default.
    m_LayerCollisionMatrix.resize(kLayers, 0xFFFFFFFFu);
    for (int i = 0; i < kLayers; ++i) {
        // Reads only bits at or above the diagonal: for layers 8 and 10 it is bit 10 of row 8 that
        // decides. The kit flag covers the pair in both orders.
        for (int j = i; j < kLayers; ++j) gMainScene->setGroupCollisionFlag(i, j, (m_LayerCollisionMatrix[i] >> j) & 1);
    }
}

static bool ValidLayers(int layer1, int layer2) {
    if (layer1 >= 0 && layer1 < PhysicsManager::kLayers && layer2 >= 0 && layer2 < PhysicsManager::kLayers) return true;
    char message[64];
    std::snprintf(message, sizeof(message), "layer numbers must be between 0 and %d", PhysicsManager::kLayers);
    ErrorString(message);
    return false;
}

// Invalid layers change nothing. Otherwise the scene changes at once, and the matrix is kept in
// step so that a rebuilt scene gets the same setting.
void PhysicsManager::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayers(layer1, layer2)) return;
    if (gMainScene) gMainScene->setGroupCollisionFlag(layer1, layer2, !ignore);
    m_LayerCollisionMatrix.resize(kLayers, 0xFFFFFFFFu);
    if (ignore) {
        // Both halves are written to keep the matrix symmetric: ignoring 8 and 10 clears bit 10 of
        // row 8 and bit 8 of row 10.
        m_LayerCollisionMatrix[layer1] &= ~(1u << layer2);
        m_LayerCollisionMatrix[layer2] &= ~(1u << layer1);
    } else {
        m_LayerCollisionMatrix[layer1] |= 1u << layer2;
        m_LayerCollisionMatrix[layer2] |= 1u << layer1;
    }
}

// Asks the live scene rather than the matrix; with no scene or an invalid layer the answer is
// false.
bool PhysicsManager::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (!ValidLayers(layer1, layer2)) return false;
    return gMainScene && !gMainScene->getGroupCollisionFlag(layer1, layer2);
}

// Depths 0 to 62 have a bucket each, and a negative depth counts as 0. Deeper bodies share the
// last bucket, where the order of parent and child is no longer assured.
int PhysicsManager::DepthBucket(int depth) {
    if (depth <= 62) return std::max(depth, 0);
    ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
    return kDepthBuckets - 1;
}

void PhysicsManager::AddRigidbodyByDepth(int depth, RigidbodyListNode& node) {
    m_DepthBuckets[DepthBucket(depth)].PushBack(node);
}

void PhysicsManager::SetTransformMessagesEnabled(bool enabled) { SetColliderTransformMessagesEnabled(enabled); }
bool PhysicsManager::GetTransformMessagesEnabled() const { return GetColliderTransformMessagesEnabled(); }

// The flag is set on the pair of live shapes, so both colliders need a shape at the time of the
// call.
void PhysicsManager::IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore) {
    NxShape* shape1 = collider1 ? collider1->GetShape() : nullptr;
    NxShape* shape2 = collider2 ? collider2->GetShape() : nullptr;
    if (!shape1 || !shape2 || !gMainScene) {
        ErrorString("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision");
        return;
    }
    // Passing 0 clears all flags of the pair, not just the one for ignoring.
    gMainScene->setShapePairFlags(*shape1, *shape2, ignore ? NX_IGNORE_PAIR : 0);
}

// Runs a full simulate and fetch cycle without advancing time. Nothing is dispatched here, so
// queued reports wait for the next FixedUpdate.
void PhysicsManager::ZeroTimeStep() {
    if (!gMainScene) return;
    gMainScene->simulate(0);
    gMainScene->flushStream();
    gMainScene->fetchResults(NX_RIGID_BODY_FINISHED, true);
}

// The order matters: start poses are saved before the step, transforms are written after it, and
// messages go out last, when handlers can see the new poses.
void PhysicsManager::FixedUpdate() {
    if (!gMainScene) return;
    for (ListNode* node = m_InterpolationList.First(); node != m_InterpolationList.End(); node = node->GetNext()) {
        auto& info = *static_cast<RigidbodyInterpolationInfo*>(node);
        // Lets Interpolate handle the body again, now that a new step begins.
        info.disabled = false;
        NxActor* actor = info.body->GetActor();
        if (info.body->GetInterpolation() == Rigidbody::kInterpolate && actor) {
            // The pose before the step is where Interpolate starts blending; the pose after it is
            // read from the actor.
            info.position = FromNx(actor->getGlobalPosition());
            info.rotation = FromNx(actor->getGlobalOrientationQuat());
        }
    }

    if (gInactiveBodiesScene) gInactiveBodiesScene->flushCaches();
    TimeManager* time = GetTimeManagerPtr();
    gMainScene->simulate(time ? time->GetFixedDeltaTime() : kClothTimestep);
    gMainScene->flushStream();
    // Waits until the step has finished, so the poses read below are final.
    gMainScene->fetchResults(NX_RIGID_BODY_FINISHED, true);

    // Parents first, so that a nested body's pose is not moved again by its parent.
    SetTransformMessagesEnabled(false);
    for (List& bucket : m_DepthBuckets) {
        for (ListNode* node = bucket.First(); node != bucket.End();) {
            auto* bodyNode = static_cast<RigidbodyListNode*>(node);
            Rigidbody* body = bodyNode->GetOwner();
            // The next node is taken before the body is handled, so the walk does not depend on
            // this node staying in the list.
            node = node->GetNext();
            // Most bodies of a settled scene sleep: they are passed over before their transform is touched.
            NxActor* actor = body->GetActor();
            if (!actor || actor->isSleeping() || body->GetMovedByTransform()) continue;
            Transform* transform = bodyNode->GetTransform();
            // The kit makes the pose once for both.
            const NxMat34 pose = actor->getGlobalPose();
            transform->SetPositionAndRotation(FromNx(pose.t), FromNx(pose.M.toQuat()));
        }
    }
    SetTransformMessagesEnabled(true);
    DispatchReports();
}

namespace {

// A null target, or a component without a game object, silently gets no message.
void SendToGameObject(Component* target, const MessageIdentifier& message, MessageData& data) {
    if (GameObject* gameObject = target ? target->GetGameObjectPtr() : nullptr) gameObject->SendMessage(message, data);
}

}  // namespace

// Sends the queued triggers first, then contacts, then joint breaks. The queues hold raw pointers
// to components, so immediate destruction is off while handlers run.
void PhysicsManager::DispatchReports() {
    SetDisableImmediateDestruction(true);

    // The size is read again on each pass and the record is copied, so records added by a handler
    // are still reached and a growing queue does not invalidate the current one.
    for (size_t i = 0; i < m_TriggerQueue.size(); ++i) {
        TriggerRecord record = m_TriggerQueue[i];
        const MessageIdentifier& message = record.status == NX_TRIGGER_ENTER   ? kOnTriggerEnter
                                           : record.status == NX_TRIGGER_LEAVE ? kOnTriggerExit
                                                                               : kOnTriggerStay;
        // Each side is told about the other: the trigger's object receives the other collider, and
        // the other's object receives the trigger.
        MessageData toTrigger;
        toTrigger.type = Collider::GetClassIDStatic();
        toTrigger.data = reinterpret_cast<intptr_t>(record.other);
        SendToGameObject(record.trigger, message, toTrigger);
        // Asked again now: an earlier handler may have released the other shape.
        Component* other = record.other;
        // A collider attached to a body passes the message to the body's game object, which may be
        // a different one from its own.
        if (record.other) {
            if (Rigidbody* body = record.other->GetAttachedRigidbody()) other = body;
        }
        MessageData toOther;
        toOther.type = Collider::GetClassIDStatic();
        toOther.data = reinterpret_cast<intptr_t>(record.trigger);
        SendToGameObject(other, message, toOther);
    }
    m_TriggerQueue.clear();

    // The two tables are read with the same index and must keep the same order.
    static const MessageIdentifier* const kContactMessages[3] = {&kOnCollisionEnter, &kOnCollisionExit,
                                                                 &kOnCollisionStay};
    static const int32_t kContactEvents[3] = {NX_NOTIFY_ON_START_TOUCH, NX_NOTIFY_ON_END_TOUCH, NX_NOTIFY_ON_TOUCH};
    for (size_t i = 0; i < m_ContactQueue.size(); ++i) {
        ContactRecord& record = m_ContactQueue[i];
        // One record can carry several events: start and touch together send enter to both sides,
        // then stay to both sides.
        for (int kind = 0; kind < 3; ++kind) {
            if (!(record.events & kContactEvents[kind])) continue;
            for (uint8_t side = 0; side < 2; ++side) {
                // Both sides get the same record, so this flag, 0 or 1, is what tells the handler
                // which side it is on.
                record.flipped = side;
                Component* target = side == 0 ? (record.rigidbody0 ? static_cast<Component*>(record.rigidbody0)
                                                                   : static_cast<Component*>(record.collider0))
                                              : (record.rigidbody1 ? static_cast<Component*>(record.rigidbody1)
                                                                   : static_cast<Component*>(record.collider1));
                MessageData data;
                data.type = MessageIdentifier::kCollisionParameter;
                // Passes the address of the queued record, which is valid only during the message.
                data.data = reinterpret_cast<intptr_t>(&record);
                SendToGameObject(target, *kContactMessages[kind], data);
            }
        }
    }
    m_ContactQueue.clear();

    for (size_t i = 0; i < m_JointBreakQueue.size(); ++i) {
        JointBreakRecord record = m_JointBreakQueue[i];
        // The queue holds an ID instead of a pointer, so a joint destroyed since the break is
        // simply not found.
        auto* joint = static_cast<Component*>(Object::LookupObjectById(record.jointInstanceID));
        if (joint && joint->IsActive()) {
            MessageData data;
            data.type = MessageIdentifier::kFloatParameter;
            // The float's bits are copied into the integer field; a cast would turn 2.5 into 2.
            std::memcpy(&data.data, &record.impulse, sizeof(record.impulse));
            joint->GetGameObject().SendMessage(kOnJointBreak, data);
        }
        // Looked up again because the handler may have destroyed the joint. An inactive joint gets
        // no message but is still destroyed.
        joint = static_cast<Component*>(Object::LookupObjectById(record.jointInstanceID));
        if (joint && joint->GetGameObjectPtr()) {
            // Destruction is allowed just for this one call and blocked again before the next
            // handler runs.
            SetDisableImmediateDestruction(false);
            DestroyObjectWithChecks(joint);
            SetDisableImmediateDestruction(true);
        }
    }
    m_JointBreakQueue.clear();

    SetDisableImmediateDestruction(false);
}

// Puts the transforms of awake bodies back on their actors' poses, undoing what Interpolate wrote.
// It does so without notification, since the actors are already there.
void PhysicsManager::ResetInterpolations() {
    for (ListNode* node = m_InterpolationList.First(); node != m_InterpolationList.End(); node = node->GetNext()) {
        Rigidbody* body = static_cast<RigidbodyInterpolationInfo*>(node)->body;
        NxActor* actor = body->GetActor();
        Transform* transform = body->GetTransformPtr();
        if (!actor || !transform || actor->isSleeping()) continue;
        transform->SetPositionAndRotationWithoutNotification(FromNx(actor->getGlobalPosition()),
                                                             FromNx(actor->getGlobalOrientationQuat()));
    }
}

// Moves transforms only, never actors, so the simulation does not depend on the frame rate.
// Sleeping bodies and those marked disabled keep their transform.
void PhysicsManager::Interpolate() {
    TimeManager* time = GetTimeManagerPtr();
    if (!time) return;
    SetTransformMessagesEnabled(false);
    float dt = static_cast<float>(time->GetCurTime()) - static_cast<float>(time->GetFixedTime());
    float fixedDelta = time->GetFixedDeltaTime();
    // The share of the fixed step that has passed: 0.005 s into a step of 0.02 s gives 0.25. A
    // fixed step of 0 gives 1, the latest pose.
    float t = fixedDelta > 0 ? std::clamp(dt / fixedDelta, 0.0f, 1.0f) : 1.0f;
    for (ListNode* node = m_InterpolationList.First(); node != m_InterpolationList.End(); node = node->GetNext()) {
        auto& info = *static_cast<RigidbodyInterpolationInfo*>(node);
        NxActor* actor = info.body->GetActor();
        Transform* transform = info.body->GetTransformPtr();
        if (info.disabled || !actor || !transform || actor->isSleeping()) continue;
        Vector3f position = FromNx(actor->getGlobalPosition());
        Quaternionf rotation = FromNx(actor->getGlobalOrientationQuat());
        if (info.body->GetInterpolation() == Rigidbody::kInterpolate) {
            // Blends from the pose before the last step to the one after it, so the body is shown
            // up to one step late.
            position = Lerp(info.position, position, t);
            rotation = Slerp(info.rotation, rotation, t);
        } else if (info.body->GetInterpolation() == Rigidbody::kExtrapolate) {
            // Extrapolation goes on from the latest pose by the unclamped time: 2 rad/s over 0.01
            // s turns it by 0.02 rad. Below 1e-5 the axis cannot be found by division, so no turn
            // is applied.
            Vector3f angular = FromNx(actor->getAngularVelocity());
            float speed = Magnitude(angular);
            Quaternionf turn = speed > 1e-5f ? AxisAngleToQuaternion(angular / speed, speed * dt) : Quaternionf::identity();
            position = position + FromNx(actor->getLinearVelocity()) * dt;
            // The angular velocity is in world space, so the turn is multiplied on the left;
            // normalising removes rounding errors.
            rotation = NormalizeQuaternion(turn * rotation);
        } else {
            continue;
        }
        transform->SetPositionAndRotation(position, rotation);
    }
    SetTransformMessagesEnabled(true);
}

bool PhysicsManager::SceneEnded() { return RecreateSceneIfEmpty(); }

// Replaces the main scene with a fresh one, and reports false without touching anything while
// actors, static shapes, joints or cloths remain in it.
bool PhysicsManager::RecreateSceneIfEmpty() {
    if (!gSDK || !gMainScene) return false;
    // A cloth kept across the load releases through the main scene: the scene stays.
    if (gMainScene->getNbActors() != 0 || gMainScene->getNbStaticShapes() != 0 || gMainScene->getNbJoints() != 0 ||
        gMainScene->getNbCloths() != 0) {
        return false;
    }
    // Pool scenes that still hold cloths are kept (the cloths release through them).
    for (NxScene*& scene : gClothScenes) {
        if (scene && scene->getNbCloths() == 0) ReleaseScene(scene);
    }
    // The descriptions are saved and the reports deleted while the old scene still exists, since
    // both are reached through it.
    std::vector<SavedMaterial> materials = CollectMaterialDescs();
    DeleteReports();
    ReleaseScene(gMainScene);
    CreatePhysicsScenes();
    CreateReports();
    for (const SavedMaterial& saved : materials) {
        // Gives each material a kit material in the new scene, possibly under another index.
        // WakeAfterLoad then refills it from the fields and restores the anisotropy.
        saved.material->CreateKitMaterial(saved.desc);
        saved.material->WakeAfterLoad(0);
    }
    // The new scene starts with default gravity and layer flags, so the manager's own settings are
    // applied again.
    WakeAfterLoad(0);
    return true;
}

namespace {

// A sweep multiplies this into the direction, so it has to stay far below the largest float.
const float kInfiniteSweep = 1e6f;

// The results are returned by reference from these lists, so each call overwrites what the
// previous call of the same query returned.
std::vector<RaycastHit> gRaycastAllHits;
std::vector<RaycastHit> gCapsuleCastAllHits;
std::vector<RaycastHit> gSweepTestAllHits;

NxVec3 ToKit(const Vector3f& v) { return NxVec3(v.x, v.y, v.z); }

// The direction is passed on as it is, so callers provide one of unit length.
NxRay KitRay(const Vector3f& origin, const Vector3f& direction) { return NxRay(ToKit(origin), ToKit(direction)); }

// Rays beyond the largest float are cast as long as it; sweeps that long sweep 1e6.
float RayDistance(float distance) { return distance > NX_MAX_REAL ? NX_MAX_REAL : distance; }
// Infinity becomes 1e6, but a large finite distance such as 2e6 is kept.
float SweepDistance(float distance) { return distance > NX_MAX_REAL ? kInfiniteSweep : distance; }

NxU32 Sweep(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction, float distance,
            NxU32 flags, int layerMask, NxSweepQueryHit* hits, NxU32 room) {
    NxCapsule capsule(ToKit(point1), ToKit(point2), radius);
    // The direction's length scales the sweep: a direction of length 2 and a distance of 5 sweep
    // 10 units.
    NxVec3 motion = ToKit(direction) * distance;
    return gMainScene->linearCapsuleSweep(capsule, motion, flags, nullptr, room, hits, nullptr,
                                          static_cast<NxU32>(layerMask));
}

}  // namespace

bool PhysicsManager::RaycastTest(const Vector3f& origin, const Vector3f& direction, float distance,
                                 int layerMask) const {
    // Ray and capsule casts are counted even when there is no scene; the check and overlap queries
    // are not.
    ++m_QueryCount;
    if (!gMainScene) return false;
    // Stops at any hit, which is enough for a yes or no. A mask of -1 turns into all bits set and
    // so covers every layer.
    return gMainScene->raycastAnyShape(KitRay(origin, direction), NX_ALL_SHAPES, static_cast<NxU32>(layerMask),
                                       RayDistance(distance));
}

bool PhysicsManager::Raycast(const Vector3f& origin, const Vector3f& direction, float distance, RaycastHit& hit,
                             int layerMask) const {
    ++m_QueryCount;
    if (!gMainScene) return false;
    NxRaycastHit kitHit;
    if (!gMainScene->raycastClosestShape(KitRay(origin, direction), NX_ALL_SHAPES, kitHit,
                                         static_cast<NxU32>(layerMask), RayDistance(distance), 0xFFFFFFFF)) {
        // On a miss the caller's hit is left unchanged.
        return false;
    }
    hit = ConvertRaycastHit(kitHit);
    return true;
}

const std::vector<RaycastHit>& PhysicsManager::RaycastAll(const Vector3f& origin, const Vector3f& direction,
                                                          float distance, int layerMask) const {
    ++m_QueryCount;
    gRaycastAllHits.clear();
    if (!gMainScene) return gRaycastAllHits;
    // The kit hands its hits to the collector, which is built on the result list.
    RaycastCollector collector(gRaycastAllHits);
    gMainScene->raycastAllShapes(KitRay(origin, direction), collector, NX_ALL_SHAPES, static_cast<NxU32>(layerMask),
                                 RayDistance(distance), 0xFFFFFFFF);
    return gRaycastAllHits;
}

bool PhysicsManager::CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius,
                                 const Vector3f& direction, float distance, RaycastHit& hit, int layerMask) const {
    ++m_QueryCount;
    if (!gMainScene) return false;
    float length = SweepDistance(distance);
    NxSweepQueryHit kitHit;
    if (Sweep(point1, point2, radius, direction, length, NX_SF_STATICS | NX_SF_DYNAMICS, layerMask, &kitHit, 1) == 0) {
        return false;
    }
    // Converted with the length that was really swept, because the caller's distance may be
    // infinite.
    hit = ConvertSweepHit(kitHit, length);
    return true;
}

const std::vector<RaycastHit>& PhysicsManager::CapsuleCastAll(const Vector3f& point1, const Vector3f& point2,
                                                              float radius, const Vector3f& direction,
                                                              float distance, int layerMask) const {
    ++m_QueryCount;
    gCapsuleCastAllHits.clear();
    if (!gMainScene) return gCapsuleCastAllHits;
    float length = SweepDistance(distance);
    // The buffer has a fixed size, so at most kMaxSweepHits hits are returned.
    NxSweepQueryHit hits[kMaxSweepHits];
    NxU32 count = Sweep(point1, point2, radius, direction, length, NX_SF_STATICS | NX_SF_DYNAMICS | NX_SF_ALL_HITS,
                        layerMask, hits, kMaxSweepHits);
    for (NxU32 i = 0; i < count; ++i) gCapsuleCastAllHits.push_back(ConvertSweepHit(hits[i], length));
    return gCapsuleCastAllHits;
}

bool PhysicsManager::CheckSphere(const Vector3f& centre, float radius, int layerMask) const {
    return gMainScene &&
           gMainScene->checkOverlapSphere(NxSphere(ToKit(centre), radius), NX_ALL_SHAPES, static_cast<NxU32>(layerMask));
}

bool PhysicsManager::CheckCapsule(const Vector3f& point1, const Vector3f& point2, float radius, int layerMask) const {
    return gMainScene && gMainScene->checkOverlapCapsule(NxCapsule(ToKit(point1), ToKit(point2), radius),
                                                         NX_ALL_SHAPES, static_cast<NxU32>(layerMask));
}

// The returned list belongs to the manager and is overwritten by the next call.
const std::vector<Collider*>& PhysicsManager::OverlapSphere(const Vector3f& centre, float radius, int layerMask) {
    m_OverlapResults.clear();
    if (!gMainScene) return m_OverlapResults;
    NxSphere sphere(ToKit(centre), radius);
    CollideShapesReport report(sphere, m_OverlapResults);
    // No shape buffer is given, so the shapes arrive through the report, which gets the sphere and
    // the result list.
    gMainScene->overlapSphereShapes(sphere, NX_ALL_SHAPES, 0, nullptr, &report, static_cast<NxU32>(layerMask), false);
    return m_OverlapResults;
}

// Hands out the list for writing; the caller has to clear and fill it.
std::vector<RaycastHit>& GetSweepHitList() { return gSweepTestAllHits; }

// Picks a scene for a new cloth by particle count, so that the jobs of UpdateClothScenes are
// evenly loaded. Null means no SDK or no scene could be made.
NxScene* GetClothScene() {
    if (!gSDK) return nullptr;
    NxScene* best = nullptr;
    NxU32 bestLoad = 0;
    for (NxScene*& slot : gClothScenes) {
        // A new scene has no particles and is returned at once, so free slots are used before busy
        // scenes are shared.
        if (!slot) slot = CreateVariableScene();
        if (!slot) continue;
        NxU32 load = ClothLoad(*slot);
        if (load == 0) return slot;
        // Equal loads keep the earlier slot: with 300, 200 and 200 particles the second scene is
        // chosen.
        if (!best || load < bestLoad) {
            best = slot;
            bestLoad = load;
        }
    }
    return best;
}

// Runs on job threads, so it takes all its values as arguments and touches one scene only.
void PhysicsManager::SimulateClothScene(NxScene& scene, float fixedDeltaTime, float smoothedTime,
                                        const Vector3f& gravity) {
    // A frame time of 0, or one so small that the ratio overflows, would give the scene
    // infinite gravity.
    float ratio = fixedDeltaTime / smoothedTime;
    NxCloth** cloths = scene.getCloths();
    const NxU32 count = scene.getNbCloths();
    if (smoothedTime > 0 && std::isfinite(ratio)) {
        // Keeps the speed gained per step equal to that of a fixed step. With 0.02 s fixed and
        // 0.01 s smoothed the ratio is 2: gravity of -9.81 becomes -19.62, which over 0.01 s adds
        // the same -0.1962 as -9.81 over 0.02 s.
        scene.setGravity(NxVec3(gravity.x * ratio, gravity.y * ratio, gravity.z * ratio));
        for (NxU32 i = 0; i < count; ++i) cloths[i]->setExternalAcceleration(cloths[i]->getExternalAcceleration() * ratio);
        scene.simulate(smoothedTime);
        scene.flushStream();
        scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
    }
    // The skinned vertices go back to their renderers whether or not the scene stepped.
    for (NxU32 i = 0; i < count; ++i) {
        // The cast is unchecked, so userData has to hold a Cloth pointer; for null or a cloth that
        // is not skinned the dynamic cast gives null.
        auto* owner = static_cast<Cloth*>(cloths[i]->userData);
        if (auto* skinned = dynamic_cast<SkinnedCloth*>(owner)) skinned->WriteBackSkinnedVertices();
    }
}

namespace {

struct ClothJob {
    NxScene* scene;
    float fixedDeltaTime, smoothedTime;
    Vector3f gravity;
};

// Reused from frame to frame.
std::vector<ClothJob> gClothJobs;

// Adapts the job system's untyped callback; the job must stay in place until the group has
// finished.
int RunClothJob(void* data) {
    auto* job = static_cast<ClothJob*>(data);
    PhysicsManager::SimulateClothScene(*job->scene, job->fixedDeltaTime, job->smoothedTime, job->gravity);
    return 0;
}

}  // namespace

// Skinning comes first, then the scenes are stepped in parallel, and the upload waits until all of
// them are done.
void PhysicsManager::UpdateClothScenes() {
    TimeManager* time = GetTimeManagerPtr();
    float delta = time ? time->GetDeltaTime() : 0.0f;
    // Starts with the first frame time and then follows slowly: 0.02 followed by a frame of 0.03
    // gives 0.0201. It is kept up even while there are no cloth scenes.
    m_SmoothedClothTime = m_SmoothedClothTime == 0 ? delta : 0.99f * m_SmoothedClothTime + 0.01f * delta;
    if (gClothScenes.empty() || !gSDK) return;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0);
    float fixedDelta = time ? time->GetFixedDeltaTime() : kClothTimestep;
    std::vector<ClothJob>& jobs = gClothJobs;
    jobs.clear();
    // The jobs are passed by address, so the list is complete before the first one is submitted
    // and must not change until the wait is over.
    jobs.reserve(gClothScenes.size());
    for (NxScene*& scene : gClothScenes) {
        if (!scene) continue;
        // An empty scene is released and its slot becomes null, ready for GetClothScene to fill
        // again.
        if (ClothLoad(*scene) == 0) {
            ReleaseScene(scene);
            continue;
        }
        jobs.push_back({scene, fixedDelta, m_SmoothedClothTime, m_Gravity});
    }
    if (!jobs.empty()) {
        JobScheduler* scheduler = GetJobScheduler();
        JobScheduler::JobGroupID group = scheduler ? scheduler->CreateJobGroup(0) : -1;
        for (ClothJob& job : jobs) {
            // Without a scheduler the group is -1, which also keeps the null scheduler from being
            // used. The job then runs here at once, as it does when submitting fails.
            if (group < 0 || !scheduler->SubmitJob(group, RunClothJob, &job, nullptr)) RunClothJob(&job);
        }
        if (group >= 0) scheduler->WaitForGroup(group);
    }
    // Needs the vertices that the jobs wrote back, so it must follow the wait.
    SkinnedMeshRenderer::UploadClothSkinning();
}
