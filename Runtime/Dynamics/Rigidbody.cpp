/*
 * Keeps one physics actor in step with a component's serialized fields and its transform. Setters
 * write the field, where there is one, and the actor when it exists, so a first actor can be built
 * from the fields while a later one takes over the saved body state. WakeAfterLoad sets the order:
 * actor, fields, transform pose, manager lists, then joints. Later transform changes arrive
 * through TransformChanged, and m_MovedByTransform records whether a kinematic target came from
 * the transform or from a direct move call. An inactive body keeps its actor in a separate scene.
 */
#include "Runtime/Dynamics/Rigidbody.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

namespace {

constexpr int kRaycastColliderClassID = 140;
// Bits 1 to 6, the three frozen positions and three frozen rotations. The gravity and kinematic
// flags lie outside the mask, so changing constraints leaves them alone.
constexpr NxU32 kConstraintBits = 0x7E;
constexpr float kWakeCounter = 0.4f;
// CheckConsistency raises anything at or below this, so a zero or negative serialized mass does
// not stay in the field.
constexpr float kMinimumMass = 1e-7f;
// Stands in for an infinite sweep distance, because multiplying a direction by infinity would give
// infinite or NaN components.
constexpr float kInfiniteSweep = 1e6f;

// The message carries the change mask as an integer, which is why InitializeClass registers this
// callback with kIntParameter.
void OnTransformChanged(Object* receiver, int, MessageData& data) {
    static_cast<Rigidbody*>(receiver)->TransformChanged(static_cast<int>(data.data));
}

// The colliders of an actor's shapes, kept on the stack for the usual handful.
class ShapeColliders {
public:
    // Takes a snapshot of the colliders, so a loop over them stays valid while shapes are released
    // or rebuilt and even after the actor is gone. An entry is null when its shape has no
    // userData.
    explicit ShapeColliders(const NxActor& actor) : m_Count(actor.getNbShapes()) {
        // Up to 248 pointers use the stack array. At 249 the sizes are equal, the strict
        // comparison fails and the vector is used.
        m_List = m_Count * sizeof(Collider*) < sizeof(m_Stack) ? m_Stack : (m_Heap.resize(m_Count), m_Heap.data());
        for (NxU32 i = 0; i < m_Count; ++i) m_List[i] = static_cast<Collider*>(actor.getShapes()[i]->userData);
    }
    Collider** begin() { return m_List; }
    Collider** end() { return m_List + m_Count; }

private:
    NxU32 m_Count;
    Collider* m_Stack[249];
    std::vector<Collider*> m_Heap;
    // Points into this object's own stack array or its vector, so a plain copy of the object would
    // still refer to the original's stack storage.
    Collider** m_List;
};

// The stay bit wins: a mask with both stay and enter/exit gives 2, enter/exit alone gives 1, and
// neither gives 0.
NxActorGroup ReportLevel(int mask) {
    return (mask & Component::kHasCollisionStay) ? 2 : (mask & Component::kHasCollisionEnterExit) ? 1 : 0;
}

}  // namespace

// No actor exists yet; until CreateActor succeeds the setters only fill fields. The mass
// properties start out automatic, and nothing else in this class turns that back on.
Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_Mass(1),
      m_Drag(0),
      m_AngularDrag(0.05f),
      m_UseGravity(true),
      m_IsKinematic(false),
      m_Interpolate(kNoInterpolation),
      m_Constraints(0),
      m_CollisionDetection(0),
      m_Actor(nullptr),
      m_InMainScene(false),
      m_AutomaticMassProperties(true),
      m_AppliedCollisionDetection(0),
      m_MovedByTransform(false),
      m_InterpolationInfo(nullptr),
      m_DepthNode(this) {}

Rigidbody::~Rigidbody() {
    // False, because colliders must not build new shapes on behalf of a body that is going away.
    ReleaseActor(false);
    m_DepthNode.Unlink();
}

void Rigidbody::RegisterClass() { RegisterClassOf<Rigidbody>(Component::GetClassIDStatic(), "Rigidbody", false); }

void Rigidbody::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kTransformChanged, OnTransformChanged, MessageIdentifier::kIntParameter);
}

// Searches the game object's components on each call and gives null when the body has no game
// object, so callers test the result.
Transform* Rigidbody::GetTransformPtr() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? static_cast<Transform*>(gameObject->FindComponentOfExactClass(Transform::GetClassIDStatic()))
                      : nullptr;
}

void Rigidbody::WakeAfterLoad(int mode) {
    Component::WakeAfterLoad(mode);
    bool active = IsActive();
    // Only a body that had an actor outside the main scene (deactivated) comes back to its
    // joints; the actor's address may be reused, so the scene it was in tells.
    const bool returning = m_Actor != nullptr && !m_InMainScene;
    // Must follow the test above, since CreateActor overwrites both m_Actor and m_InMainScene.
    CreateActor(active);
    // An actor that already existed keeps its own body state through CreateActor, so freshly
    // loaded fields reach it only through these setters.
    if (!(mode & 0x1)) {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationNode();
    // Comes after SetIsKinematic, which clears m_MovedByTransform; for a kinematic body this sync
    // sets the flag again.
    if (active) SyncActorWithTransform();
    if (!m_IsKinematic) m_MovedByTransform = false;
    if ((mode & 0x8) && GetTransformPtr()) {
        MessageData data;
        GetTransformPtr()->SendMessageToHierarchy(kForceRecreateCollider, data);
    }
    // The depth list takes only bodies with an actor in the main scene, and ReleaseActor unlinks
    // the node, so the body is listed again once the actor is settled.
    UpdateDepthBucket();
    if (active && returning && m_Actor != nullptr) RebindJoints();
}

// Walks the joints found by type and picks those on this game object or those whose connected body
// has this instance ID. It needs the new actor in place, so WakeAfterLoad calls it last.
void Rigidbody::RebindJoints() {
    std::vector<Object*> joints;
    Object::FindObjectsOfType(Joint::GetClassIDStatic(), &joints, false);
    for (Object* object : joints) {
        Joint& joint = static_cast<Joint&>(*object);
        const bool own = joint.GetGameObjectPtr() != nullptr && joint.GetGameObjectPtr() == GetGameObjectPtr();
        if (!own && joint.GetConnectedBody().GetInstanceID() != GetInstanceID()) continue;
        // The same body again: the joint binds the new actor in place of the one that went.
        joint.SetConnectedBody(joint.GetConnectedBody());
    }
}

void Rigidbody::CheckConsistency() {
    Component::CheckConsistency();
    // Written as a negated comparison so that NaN, which fails every ordering test, is replaced as
    // well.
    if (!(m_Mass > kMinimumMass)) m_Mass = kMinimumMass;
}

void Rigidbody::Reset() {
    Component::Reset();
    // With an actor the defaults go through the setters so that the actor follows; without one,
    // writing the fields is enough because BodyDescFromFields reads them later.
    if (m_Actor) {
        SetMass(1);
        SetAngularDrag(0.05f);
        SetDrag(0);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(0);
    } else {
        m_Mass = 1;
        m_AngularDrag = 0.05f;
        m_Drag = 0;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_UseGravity = true;
        m_CollisionDetection = 0;
    }
    m_Interpolate = kNoInterpolation;
}

// The actor's group holds the report level, so it has to be set again whenever the handled
// messages change. CreateActor calls this for an active actor, as a new one does not inherit the
// group.
void Rigidbody::OnSupportedMessagesChanged(int mask) {
    if (m_Actor) m_Actor->setGroup(ReportLevel(mask));
}

void Rigidbody::Deactivate(int mode) {
    Component::Deactivate(mode);
    // A deactivated body moves to the inactive scene and keeps its state for reactivation. When
    // the game object is being destroyed that move would be wasted, as the destructor releases the
    // actor.
    if (mode != GameObject::kWillDestroyGameObjectDeactivate) CreateActor(false);
    m_DepthNode.Unlink();
}

// Used only for a first actor; a replacement copies its predecessor's body instead.
NxBodyDesc Rigidbody::BodyDescFromFields() const {
    NxBodyDesc body;
    body.mass = m_Mass;
    // The actor is created without shapes to derive inertia from, so the kit needs an explicit
    // mass and tensor. UpdateMassDistribution can replace this unit tensor later.
    body.massSpaceInertia = NxVec3(1, 1, 1);
    body.linearDamping = m_Drag;
    body.angularDamping = m_AngularDrag;
    body.wakeUpCounter = kWakeCounter;
    // Negative values here and on the next line ask the kit for its global defaults.
    body.maxAngularVelocity = -1;
    body.sleepLinearVelocity = body.sleepAngularVelocity = body.sleepEnergyThreshold = -1;
    // The constraint field uses the kit's own flag bits, so it can be merged in directly after
    // masking.
    body.flags = NX_BF_VISUALIZATION | NX_BF_ENERGY_SLEEP_TEST | (m_UseGravity ? 0 : NX_BF_DISABLE_GRAVITY) |
                 (m_IsKinematic ? NX_BF_KINEMATIC : 0) | (static_cast<NxU32>(m_Constraints) & kConstraintBits);
    body.contactReportThreshold = NX_MAX_REAL;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    body.solverIterationCount = static_cast<NxU32>(manager ? manager->GetSolverIterationCount() : 6);
    return body;
}

void Rigidbody::CreateActor(bool active) {
    // Nothing to do when the actor is already in the wanted scene, which makes repeated calls
    // cheap and keeps its shapes.
    if (m_Actor && m_InMainScene == active) return;
    NxBodyDesc body;
    NxActorDesc desc;
    if (m_Actor) {
        // Body and pose must be read before ReleaseActor destroys the actor. This also preserves
        // state with no serialized field, such as velocities and sleep thresholds.
        m_Actor->saveBodyToDesc(body);
        desc.globalPose = m_Actor->getGlobalPose();
        ReleaseActor(true);
    } else {
        body = BodyDescFromFields();
        if (Transform* transform = GetTransformPtr()) {
            desc.globalPose = ToNxPose(transform->GetPosition(), transform->GetRotation());
        }
    }
    NxScene* scene = active ? GetPhysicsScene() : GetInactiveBodiesScene();
    // From here on a failure leaves the body without an actor, even if it had one before, so
    // callers must test m_Actor afterwards.
    if (!scene) return;
    desc.body = &body;
    desc.userData = this;
    m_Actor = scene->createActor(desc);
    if (!m_Actor) return;
    if (active && GetGameObjectPtr()) OnSupportedMessagesChanged(GetGameObject().GetSupportedMessages());
    // Set before UpdateInterpolationNode, which reads it to decide whether the body belongs in the
    // interpolation list.
    m_InMainScene = active;
    UpdateInterpolationNode();
}

// Detaches the colliders, destroys the actor and drops what depends on it. With recreateColliders
// the same colliders then build shapes again through CreateIgnoringBody, by which time m_Actor is
// already null.
void Rigidbody::ReleaseActor(bool recreateColliders) {
    if (m_Actor) {
        // Collected first, because releasing shapes changes the actor's shape array and the list
        // is needed again after the actor is gone.
        ShapeColliders colliders(*m_Actor);
        for (Collider* collider : colliders) collider->ReleaseShape();
        m_Actor->getScene().releaseActor(*m_Actor);
        m_Actor = nullptr;
        delete m_InterpolationInfo;
        m_InterpolationInfo = nullptr;
        // Marks the current mode as applied, so setting the same mode again does not trigger
        // another rebuild.
        m_AppliedCollisionDetection = m_CollisionDetection;
        if (recreateColliders) {
            for (Collider* collider : colliders) collider->CreateIgnoringBody(this);
        }
    }
    m_DepthNode.Unlink();
}

// Spreads m_Mass over the shapes if at least one of them counts: not a trigger, owned by a
// collider, and not of the raycast collider class. Does nothing once centre, inertia or inertia
// rotation was set by hand, so those values survive.
void Rigidbody::UpdateMassDistribution() {
    if (!m_Actor || !m_AutomaticMassProperties) return;
    for (NxU32 i = 0; i < m_Actor->getNbShapes(); ++i) {
        NxShape* shape = m_Actor->getShapes()[i];
        auto* collider = static_cast<Collider*>(shape->userData);
        if ((shape->getFlags() & NX_TRIGGER_ENABLE) == 0 && collider &&
            collider->GetClassID() != kRaycastColliderClassID) {
            // A density of 0 with a total mass makes the kit scale centre and inertia so that the
            // whole body weighs m_Mass.
            m_Actor->updateMassFromShapes(0, m_Mass);
            return;
        }
    }
    // No shape counts, so the body acts as a point at its origin with a unit tensor.
    m_Actor->setMass(m_Mass);
    m_Actor->setCMassOffsetLocalPosition(NxVec3(0, 0, 0));
    m_Actor->setMassSpaceInertiaTensor(NxVec3(1, 1, 1));
}

void Rigidbody::SyncActorWithTransform() {
    Transform* transform = GetTransformPtr();
    if (!m_Actor || !transform) return;
    NxMat34 pose = ToNxPose(transform->GetPosition(), transform->GetRotation());
    m_Actor->setGlobalPose(pose);
    // A kinematic actor also keeps a move target. Setting it to the same pose stops an older
    // target from pulling the actor away in the next step.
    if (IsKinematicActor()) {
        m_Actor->moveGlobalPose(pose);
        m_MovedByTransform = true;
    }
}

void Rigidbody::UpdateDepthBucket() {
    // Unlinking first allows repeated calls: the node is never in two buckets, and it stays
    // unlisted if the conditions below fail.
    m_DepthNode.Unlink();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Transform* transform = GetTransformPtr();
    if (m_Actor && m_InMainScene && manager && transform) {
        m_DepthNode.SetTransform(transform);
        manager->AddRigidbodyByDepth(transform->GetDepth(), m_DepthNode);
    }
}

// Creates or deletes the node so that it exists exactly when interpolation is on, the actor is in
// the main scene and there is a manager. A new node starts disabled, so it waits for a step before
// it has an effect.
void Rigidbody::UpdateInterpolationNode() {
    PhysicsManager* manager = GetPhysicsManagerPtr();
    bool wanted = m_Interpolate != kNoInterpolation && m_Actor && m_InMainScene && manager;
    if (wanted && !m_InterpolationInfo) {
        m_InterpolationInfo = new RigidbodyInterpolationInfo();
        m_InterpolationInfo->body = this;
        manager->AddInterpolation(*m_InterpolationInfo);
    } else if (!wanted && m_InterpolationInfo) {
        delete m_InterpolationInfo;
        m_InterpolationInfo = nullptr;
    }
}

void Rigidbody::DisableInterpolationUntilStep() {
    if (m_InterpolationInfo) m_InterpolationInfo->disabled = true;
}

void Rigidbody::TransformChanged(int mask) {
    if (!m_Actor) return;
    bool kinematic = IsKinematicActor();
    // While physics writes poses, only a sleeping body carried by its parent follows. Asked
    // before the transform is looked up: this is every awake body's answer after every step.
    if (!GetColliderTransformMessagesEnabled() && !kinematic && !m_Actor->isSleeping()) return;
    Transform* transform = GetTransformPtr();
    if (!transform) return;

    // Picks the narrowest update, so a rotation-only change leaves the actor's own position
    // untouched and the reverse. A scale change, even alone, sends the whole pose.
    enum { kPose, kRotation, kPosition } kind;
    if ((mask & (kPositionChanged | kRotationChanged)) == (kPositionChanged | kRotationChanged) ||
        (mask & kScaleChanged)) {
        kind = kPose;
    } else if (mask & kRotationChanged) {
        kind = kRotation;
    } else if (mask & kPositionChanged) {
        kind = kPosition;
    } else {
        return;
    }
    Vector3f position = transform->GetPosition();
    Quaternionf rotation = transform->GetRotation();
    NxMat34 pose = ToNxPose(position, rotation);
    // A kinematic body under kAnimatePhysics skips the teleport and gets only the move target
    // below, so it travels there during the step. Other bodies jump at once.
    if (!kinematic || !(mask & kAnimatePhysics)) {
        switch (kind) {
            case kPose: m_Actor->setGlobalPose(pose); break;
            case kRotation: m_Actor->setGlobalOrientationQuat(ToNx(rotation)); break;
            case kPosition: m_Actor->setGlobalPosition(ToNx(position)); break;
        }
    }
    if (!kinematic) {
        // A dynamic body was teleported, and blending from its old pose would smear the jump.
        DisableInterpolationUntilStep();
        return;
    }
    switch (kind) {
        case kPose: m_Actor->moveGlobalPose(pose); break;
        case kRotation: m_Actor->moveGlobalOrientationQuat(ToNx(rotation)); break;
        case kPosition: m_Actor->moveGlobalPosition(ToNx(position)); break;
    }
    m_MovedByTransform = true;
}

// Without an actor the getters answer the serialized field where there is one.
Vector3f Rigidbody::GetVelocity() const { return m_Actor ? FromNx(m_Actor->getLinearVelocity()) : Vector3f(); }
// Velocity has no serialized field, so without an actor the value is dropped.
void Rigidbody::SetVelocity(const Vector3f& velocity) {
    if (m_Actor) m_Actor->setLinearVelocity(ToNx(velocity));
}
Vector3f Rigidbody::GetAngularVelocity() const { return m_Actor ? FromNx(m_Actor->getAngularVelocity()) : Vector3f(); }
void Rigidbody::SetAngularVelocity(const Vector3f& velocity) {
    if (m_Actor) m_Actor->setAngularVelocity(ToNx(velocity));
}
float Rigidbody::GetDrag() const { return m_Actor ? m_Actor->getLinearDamping() : m_Drag; }
void Rigidbody::SetDrag(float drag) {
    m_Drag = drag;
    if (m_Actor) m_Actor->setLinearDamping(drag);
}
float Rigidbody::GetAngularDrag() const { return m_Actor ? m_Actor->getAngularDamping() : m_AngularDrag; }
void Rigidbody::SetAngularDrag(float drag) {
    m_AngularDrag = drag;
    if (m_Actor) m_Actor->setAngularDamping(drag);
}
float Rigidbody::GetMass() const { return m_Actor ? m_Actor->getMass() : m_Mass; }
void Rigidbody::SetMass(float mass) {
    m_Mass = mass;
    if (!m_Actor) return;
    // In automatic mode the inertia has to scale with the mass. Otherwise only the mass changes,
    // and a centre or tensor set by hand is kept.
    if (m_AutomaticMassProperties) {
        UpdateMassDistribution();
    } else {
        m_Actor->setMass(mass);
    }
}
// The kit stores the opposite flag, hence the negation.
bool Rigidbody::GetUseGravity() const { return m_Actor ? !m_Actor->readBodyFlag(NX_BF_DISABLE_GRAVITY) : m_UseGravity; }
void Rigidbody::SetUseGravity(bool use) {
    m_UseGravity = use;
    if (!m_Actor) return;
    if (use) {
        m_Actor->clearBodyFlag(NX_BF_DISABLE_GRAVITY);
        // A sleeping body is not simulated and would keep hanging in place after gravity came
        // back.
        m_Actor->wakeUp(kWakeCounter);
    } else {
        m_Actor->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
    }
}
bool Rigidbody::IsKinematic() const { return m_Actor ? IsKinematicActor() : m_IsKinematic; }
void Rigidbody::SetIsKinematic(bool kinematic) {
    m_IsKinematic = kinematic;
    if (m_Actor) {
        if (kinematic) {
            m_Actor->raiseBodyFlag(NX_BF_KINEMATIC);
        } else {
            m_Actor->clearBodyFlag(NX_BF_KINEMATIC);
        }
    }
    UpdateInterpolationNode();
    // A kinematic switch starts afresh: no transform-driven target counts as pending.
    m_MovedByTransform = false;
}
// Rebuilds the mask from the actor's flags; a body frozen in X position and X rotation gives 0x02
// | 0x10 = 0x12.
int Rigidbody::GetConstraints() const {
    if (!m_Actor) return m_Constraints;
    int constraints = 0;
    for (NxBodyFlag flag : {NX_BF_FROZEN_POS_X, NX_BF_FROZEN_POS_Y, NX_BF_FROZEN_POS_Z, NX_BF_FROZEN_ROT_X,
                            NX_BF_FROZEN_ROT_Y, NX_BF_FROZEN_ROT_Z}) {
        if (m_Actor->readBodyFlag(flag)) constraints |= flag;
    }
    return constraints;
}
void Rigidbody::SetConstraints(int constraints) {
    m_Constraints = constraints & static_cast<int>(kConstraintBits);
    if (!m_Actor) return;
    // Raising only adds bits, so the old ones go first. From 0x0E to 0x02, skipping this would
    // leave 0x0E.
    m_Actor->clearBodyFlag(static_cast<NxBodyFlag>(kConstraintBits));
    m_Actor->raiseBodyFlag(static_cast<NxBodyFlag>(m_Constraints));
}
// True only with all three rotation axes frozen; two of them, such as 0x30, give false.
bool Rigidbody::GetFreezeRotation() const { return (GetConstraints() & NX_BF_FROZEN_ROT) == NX_BF_FROZEN_ROT; }
void Rigidbody::SetFreezeRotation(bool freeze) {
    int constraints = GetConstraints();
    // 0x8F clears bits 4 to 6, the rotation axes, and keeps the position ones: 0x7E becomes 0x0E.
    SetConstraints(freeze ? constraints | NX_BF_FROZEN_ROT : constraints & 0x8F);
}
Vector3f Rigidbody::GetCenterOfMass() const { return m_Actor ? FromNx(m_Actor->getCMassLocalPosition()) : Vector3f(); }
void Rigidbody::SetCenterOfMass(const Vector3f& centre) {
    // From now on UpdateMassDistribution returns early and cannot overwrite the given centre. The
    // two inertia setters below do the same.
    m_AutomaticMassProperties = false;
    if (m_Actor) m_Actor->setCMassOffsetLocalPosition(ToNx(centre));
}
Vector3f Rigidbody::GetWorldCenterOfMass() const {
    return m_Actor ? FromNx(m_Actor->getCMassGlobalPosition()) : Vector3f();
}
Vector3f Rigidbody::GetInertiaTensor() const {
    return m_Actor ? FromNx(m_Actor->getMassSpaceInertiaTensor()) : Vector3f();
}
void Rigidbody::SetInertiaTensor(const Vector3f& inertia) {
    m_AutomaticMassProperties = false;
    if (m_Actor) m_Actor->setMassSpaceInertiaTensor(ToNx(inertia));
}
Quaternionf Rigidbody::GetInertiaTensorRotation() const {
    return m_Actor ? FromNx(m_Actor->getCMassLocalOrientation().toQuat()) : Quaternionf::identity();
}
void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation) {
    m_AutomaticMassProperties = false;
    if (m_Actor) m_Actor->setCMassOffsetLocalOrientation(ToNxMatrix(rotation));
}
// There is no field behind this value or the solver and sleep settings below, so without an actor
// they read as 0 and their setters do nothing.
float Rigidbody::GetMaxAngularVelocity() const { return m_Actor ? m_Actor->getMaxAngularVelocity() : 0; }
void Rigidbody::SetMaxAngularVelocity(float velocity) {
    if (m_Actor) m_Actor->setMaxAngularVelocity(velocity);
}
int Rigidbody::GetSolverIterationCount() const {
    return m_Actor ? static_cast<int>(m_Actor->getSolverIterationCount()) : 0;
}
void Rigidbody::SetSolverIterationCount(int count) {
    if (m_Actor) m_Actor->setSolverIterationCount(static_cast<NxU32>(count));
}
float Rigidbody::GetSleepVelocity() const { return m_Actor ? m_Actor->getSleepLinearVelocity() : 0; }
void Rigidbody::SetSleepVelocity(float velocity) {
    if (m_Actor) m_Actor->setSleepLinearVelocity(velocity);
}
float Rigidbody::GetSleepAngularVelocity() const { return m_Actor ? m_Actor->getSleepAngularVelocity() : 0; }
void Rigidbody::SetSleepAngularVelocity(float velocity) {
    if (m_Actor) m_Actor->setSleepAngularVelocity(velocity);
}
bool Rigidbody::IsSleeping() const { return m_Actor && m_Actor->isSleeping(); }
void Rigidbody::Sleep() {
    if (m_Actor) m_Actor->putToSleep();
}
void Rigidbody::WakeUp() {
    if (m_Actor) m_Actor->wakeUp(kWakeCounter);
}
Vector3f Rigidbody::GetPointVelocity(const Vector3f& worldPoint) const {
    return m_Actor ? FromNx(m_Actor->getPointVelocity(ToNx(worldPoint))) : Vector3f();
}
Vector3f Rigidbody::GetRelativePointVelocity(const Vector3f& localPoint) const {
    return m_Actor ? FromNx(m_Actor->getLocalPointVelocity(ToNx(localPoint))) : Vector3f();
}

// The kit refuses forces on kinematic bodies; they are skipped here.
void Rigidbody::AddForce(const Vector3f& force, int mode) {
    // The mode is cast straight to the kit's enum, so callers must use its numbers. The final true
    // wakes a sleeping body.
    if (m_Actor && !IsKinematicActor()) m_Actor->addForce(ToNx(force), static_cast<NxForceMode>(mode), true);
}
void Rigidbody::AddRelativeForce(const Vector3f& force, int mode) {
    if (m_Actor && !IsKinematicActor()) m_Actor->addLocalForce(ToNx(force), static_cast<NxForceMode>(mode), true);
}
void Rigidbody::AddTorque(const Vector3f& torque, int mode) {
    if (m_Actor && !IsKinematicActor()) m_Actor->addTorque(ToNx(torque), static_cast<NxForceMode>(mode), true);
}
void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode) {
    if (m_Actor && !IsKinematicActor()) m_Actor->addLocalTorque(ToNx(torque), static_cast<NxForceMode>(mode), true);
}
void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode) {
    if (m_Actor && !IsKinematicActor()) {
        m_Actor->addForceAtPos(ToNx(force), ToNx(position), static_cast<NxForceMode>(mode), true);
    }
}

// Pushes from a point lowered by upwardsModifier, but fades with distance from the real one. With
// position at the origin, modifier 2, radius 10, force 100 and bounds x 3..5, y and z -1..1, the
// distance is 3 and the falloff 0.7. The nearest point to (0, -2, 0) is (3, -1, 0), so 70 units
// act there along (3, 1, 0) normalized.
void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier,
                                  int mode) {
    Vector3f lifted = position - Vector3f(0, upwardsModifier, 0);
    float squaredDistance = 0;
    Vector3f closest;
    if (upwardsModifier != 0) {
        ClosestPointOnBounds(position, &squaredDistance);
        closest = ClosestPointOnBounds(lifted);
    } else {
        closest = ClosestPointOnBounds(position, &squaredDistance);
    }
    // A radius near zero would divide by almost nothing; it means full force at any distance.
    // Otherwise the clamp makes the force zero at the radius and beyond.
    float falloff = radius > 1e-5f ? 1 - std::clamp(std::sqrt(squaredDistance) / radius, 0.0f, 1.0f) : 1.0f;
    Vector3f direction = closest - lifted;
    float length = Magnitude(direction);
    // When the lowered point lies inside the bounds, the closest point is that point itself and
    // there is no direction, so the push goes straight up.
    direction = length > 1e-5f ? direction / length : Vector3f(0, 1, 0);
    AddForceAtPosition(direction * force * falloff, closest, mode);
}

void Rigidbody::SetDensity(float density) {
    // A total mass of 0 makes the kit work out the mass from the density and the shape volumes.
    if (m_Actor) m_Actor->updateMassFromShapes(density, 0);
}

// The kit flag means disabled, so the answer is inverted, and a body without an actor reports
// true.
bool Rigidbody::GetDetectCollisions() const { return !m_Actor || !m_Actor->readActorFlag(NX_AF_DISABLE_COLLISION); }
void Rigidbody::SetDetectCollisions(bool detect) {
    if (!m_Actor) return;
    if (detect) {
        m_Actor->clearActorFlag(NX_AF_DISABLE_COLLISION);
    } else {
        m_Actor->raiseActorFlag(NX_AF_DISABLE_COLLISION);
    }
}
bool Rigidbody::GetUseConeFriction() const { return !m_Actor || !m_Actor->readActorFlag(NX_AF_FORCE_CONE_FRICTION); }
void Rigidbody::SetUseConeFriction(bool use) {
    if (!m_Actor) return;
    if (use) {
        m_Actor->clearActorFlag(NX_AF_FORCE_CONE_FRICTION);
    } else {
        m_Actor->raiseActorFlag(NX_AF_FORCE_CONE_FRICTION);
    }
}

Vector3f Rigidbody::GetPosition() const { return m_Actor ? FromNx(m_Actor->getGlobalPosition()) : Vector3f(); }
Quaternionf Rigidbody::GetRotation() const {
    return m_Actor ? FromNx(m_Actor->getGlobalOrientationQuat()) : Quaternionf::identity();
}

void Rigidbody::SetPosition(const Vector3f& position) {
    if (!m_Actor) return;
    // The kinematic target is moved along with the pose, otherwise an older target would drag the
    // body back in the next step.
    if (IsKinematicActor()) {
        m_Actor->setGlobalPosition(ToNx(position));
        m_Actor->moveGlobalPosition(ToNx(position));
        m_MovedByTransform = false;
    } else {
        // Marks the jump so that interpolation leaves the transform alone until a step has run.
        DisableInterpolationUntilStep();
        m_Actor->setGlobalPosition(ToNx(position));
    }
}

void Rigidbody::SetRotation(const Quaternionf& rotation) {
    if (!m_Actor) return;
    if (IsKinematicActor()) {
        m_Actor->setGlobalOrientationQuat(ToNx(rotation));
        m_Actor->moveGlobalOrientationQuat(ToNx(rotation));
        m_MovedByTransform = false;
    } else {
        DisableInterpolationUntilStep();
        m_Actor->setGlobalOrientationQuat(ToNx(rotation));
    }
}

// A kinematic body gets only a target and moves there during the step, which lets it push others.
// A dynamic body is placed at once but, unlike in SetPosition, its interpolation is not paused.
void Rigidbody::MovePosition(const Vector3f& position) {
    if (!m_Actor) return;
    if (IsKinematicActor()) {
        m_Actor->moveGlobalPosition(ToNx(position));
        m_MovedByTransform = false;
    } else {
        m_Actor->setGlobalPosition(ToNx(position));
    }
}

void Rigidbody::MoveRotation(const Quaternionf& rotation) {
    if (!m_Actor) return;
    if (IsKinematicActor()) {
        m_Actor->moveGlobalOrientation(ToNxMatrix(rotation));
        m_MovedByTransform = false;
    } else {
        m_Actor->setGlobalOrientation(ToNxMatrix(rotation));
    }
}

void Rigidbody::SetInterpolation(int interpolation) {
    m_Interpolate = static_cast<uint8_t>(interpolation);
    UpdateInterpolationNode();
}

void Rigidbody::SetCollisionDetectionMode(int mode) {
    // Compares with the applied mode, not the field, because loading writes the field directly and
    // the shapes still need a rebuild then.
    if (mode == m_AppliedCollisionDetection) return;
    m_CollisionDetection = m_AppliedCollisionDetection = mode;
    if (!m_Actor) return;
    // Rebuilding replaces shapes on the actor, so the loop needs its own list.
    ShapeColliders colliders(*m_Actor);
    for (Collider* collider : colliders) {
        if (collider) collider->RebuildShape();
    }
}

Vector3f Rigidbody::ClosestPointOnBounds(const Vector3f& point, float* squaredDistance) const {
    float best = std::numeric_limits<float>::infinity();
    Vector3f answer;
    NxU32 shapes = m_Actor ? m_Actor->getNbShapes() : 0;
    for (NxU32 i = 0; i < shapes; ++i) {
        NxBounds3 bounds;
        m_Actor->getShapes()[i]->getWorldBounds(bounds);
        Vector3f closest;
        for (int axis = 0; axis < 3; ++axis) closest[axis] = std::clamp(point[axis], bounds.min[axis], bounds.max[axis]);
        float distance = SqrMagnitude(closest - point);
        if (distance < best) {
            best = distance;
            answer = closest;
        }
    }
    // With no boxes the centre of mass answers, or the world origin when there is no actor.
    if (shapes == 0) {
        answer = m_Actor ? FromNx(m_Actor->getCMassGlobalPosition()) : Vector3f();
        best = SqrMagnitude(answer - point);
    }
    if (squaredDistance) *squaredDistance = best;
    return answer;
}

bool Rigidbody::SweepTest(const Vector3f& direction, float distance, RaycastHit& hit) {
    if (!m_Actor) return false;
    // Only infinity exceeds the largest float. The direction is expected to be of unit length,
    // since its length also scales the sweep.
    float length = distance > NX_MAX_REAL ? kInfiniteSweep : distance;
    NxSweepQueryHit kitHit;
    if (m_Actor->linearSweep(ToNx(direction * length), NX_SF_STATICS | NX_SF_DYNAMICS, nullptr, 1, &kitHit, nullptr) ==
        0) {
        return false;
    }
    hit = ConvertSweepHit(kitHit, length);
    return true;
}

// Returns a list held outside this body that each call empties first, so a caller must copy hits
// it needs after the next sweep. Without an actor the list is empty.
const std::vector<RaycastHit>& Rigidbody::SweepTestAll(const Vector3f& direction, float distance) {
    std::vector<RaycastHit>& hits = GetSweepHitList();
    hits.clear();
    if (!m_Actor) return hits;
    float length = distance > NX_MAX_REAL ? kInfiniteSweep : distance;
    // The fixed buffer caps the result at kMaxSweepHits.
    NxSweepQueryHit kitHits[PhysicsManager::kMaxSweepHits];
    NxU32 count = m_Actor->linearSweep(ToNx(direction * length), NX_SF_STATICS | NX_SF_DYNAMICS | NX_SF_ALL_HITS,
                                       nullptr, PhysicsManager::kMaxSweepHits, kitHits, nullptr);
    for (NxU32 i = 0; i < count; ++i) hits.push_back(ConvertSweepHit(kitHits[i], length));
    return hits;
}
