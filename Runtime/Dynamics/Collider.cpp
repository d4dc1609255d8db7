/*
 * Creates, moves and releases the one kit shape of a collider. FinalizeCreate takes a filled
 * description and puts the shape on the actor of the nearest active body, or on a static actor
 * made for it. From then on the actor's userData tells the two cases apart: it holds the Rigidbody
 * on a body's actor and is null on a static one, and release, pose and message code branches on
 * it. m_Shape is null while no shape exists and has to be tested before use.
 */
#include "Runtime/Dynamics/Collider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

IMPLEMENT_OBJECT_SERIALIZE(Collider)

namespace {

constexpr int kRaycastColliderClassID = 140;
bool gTransformMessagesEnabled = true;

void OnLayersChanged(Object* receiver, int, MessageData&) { static_cast<Collider*>(receiver)->ApplyLayer(); }
void OnForceRecreate(Object* receiver, int, MessageData&) { static_cast<Collider*>(receiver)->Create(nullptr); }
void OnTransformChanged(Object* receiver, int, MessageData& data) {
    // Poses written by the simulation itself do not move shapes back.
    if (!gTransformMessagesEnabled) return;
    static_cast<Collider*>(receiver)->TransformChanged(static_cast<int>(data.data));
}

bool PoseIsFinite(const NxMat34& pose, Object* context) {
    if (pose.isFinite()) return true;
    ErrorStringObject("Invalid parameter because it was infinity or nan.", context);
    return false;
}

}  // namespace

void SetColliderTransformMessagesEnabled(bool enabled) {
    gTransformMessagesEnabled = enabled;
    // The handler's own switch as well: a game object's message loop then passes its colliders
    // over without reading them, which after each step is every awake body's collider.
    MessageHandler& handler = GetMessageHandler();
    static std::vector<int> colliderClasses;
    // The class list is cached and refilled only when the number of registered classes differs;
    // starting at -1 forces the first fill.
    static int knownClassCount = -1;
    if (knownClassCount != handler.GetClassCount()) {
        knownClassCount = handler.GetClassCount();
        colliderClasses.clear();
        Object::FindAllDerivedClasses(Collider::GetClassIDStatic(), colliderClasses, false);
    }
    for (int classID : colliderClasses) handler.SetMessageEnabled(classID, kTransformChanged.messageID, enabled);
}
bool GetColliderTransformMessagesEnabled() { return gTransformMessagesEnabled; }

bool CalculateLocalAABB(GameObject& gameObject, AABB& bounds) {
    auto* renderer = static_cast<Renderer*>(gameObject.FindComponentDerivedFrom(Renderer::GetClassIDStatic()));
    if (!renderer) return false;
    renderer->UpdateLocalAABB();
    bounds = renderer->GetLocalAABB();
    return true;
}

Collider::Collider(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Shape(nullptr), m_IsTrigger(false), m_Enabled(true) {}

Collider::~Collider() { Collider::ReleaseShape(); }

void Collider::RegisterClass() { RegisterClassOf<Collider>(Component::GetClassIDStatic(), "Collider", true); }

void Collider::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kLayersChanged, OnLayersChanged, 0);
    RegisterMessageCallback(GetClassIDStatic(), kForceRecreateCollider, OnForceRecreate, 0);
    RegisterMessageCallback(GetClassIDStatic(), kTransformChanged, OnTransformChanged, MessageIdentifier::kIntParameter);
}

Transform& Collider::GetTransform() { return *GetTransformPtr(); }

Transform* Collider::GetTransformPtr() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? static_cast<Transform*>(gameObject->FindComponentOfExactClass(Transform::GetClassIDStatic()))
                      : nullptr;
}

// Loading may have written the fields directly, so an existing shape gets its material and trigger
// flags again, and a missing one is created.
void Collider::WakeAfterLoad(int mode) {
    Component::WakeAfterLoad(mode);
    if (!IsActiveAndEnabled()) {
        ReleaseShape();
        return;
    }
    if (m_Shape) {
        SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    CreateIfActiveAndEnabled();
}

void Collider::Deactivate(int mode) {
    Component::Deactivate(mode);
    ReleaseShape();
}

void Collider::OnSupportedMessagesChanged(int mask) {
    // A body sets the report level of its own actor.
    if (!m_Shape || m_Shape->getActor().userData) return;
    // Stay is tested first, so a mask with both kinds gives group 2; enter or exit alone gives 1
    // and neither gives 0.
    NxActorGroup group = (mask & kHasCollisionStay) ? 2 : (mask & kHasCollisionEnterExit) ? 1 : 0;
    m_Shape->getActor().setGroup(group);
}

void Collider::SetEnabled(bool enabled) {
    if (enabled == m_Enabled) return;
    m_Enabled = enabled;
    ReleaseShape();
    CreateIfActiveAndEnabled();
}

void Collider::SetIsTrigger(bool trigger) {
    m_IsTrigger = trigger;
    if (!m_Shape) return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    bool raycastsHitTriggers = !manager || manager->GetRaycastsHitTriggers();
    for (NxShapeFlag flag : {NX_TRIGGER_ON_ENTER, NX_TRIGGER_ON_LEAVE, NX_TRIGGER_ON_STAY}) m_Shape->setFlag(flag, trigger);
    // Set on each call, so turning the trigger off also lets raycasts hit the shape again.
    m_Shape->setFlag(NX_SF_DISABLE_RAYCASTING, trigger && !raycastsHitTriggers);
    UpdateAttachedBodyMass();
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material) {
    m_Material = material;
    if (m_Shape) m_Shape->setMaterial(GetMaterialIndex());
}

// A missing material, or one whose index is negative, falls back to index 0, the kit's default
// material.
NxMaterialIndex Collider::GetMaterialIndex() const {
    PhysicMaterial* material = m_Material.Resolve();
    if (!material || material->GetMaterialIndex() < 0) return 0;
    return static_cast<NxMaterialIndex>(material->GetMaterialIndex());
}

// A material this collider already owns is returned as it is; otherwise a new one is made, and the
// shared material is only read.
PhysicMaterial* Collider::GetMaterialInstance() {
    PhysicMaterial* material = m_Material.Resolve();
    if (material && material->GetOwner() == GetInstanceID()) return material;
    PhysicMaterial* instance = CreateObjectAtRuntime<PhysicMaterial>();
    if (material) {
        instance->SetName((std::string(material->GetName()) + " (Instance)").c_str());
        instance->CopyValuesFrom(*material);
    } else {
        instance->SetName("Default (Instance)");
    }
    instance->SetOwner(GetInstanceID());
    instance->WakeAfterLoad(0);
    return instance;
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    return m_Shape ? static_cast<Rigidbody*>(m_Shape->getActor().userData) : nullptr;
}

void Collider::ApplyLayer() {
    if (m_Shape) m_Shape->setGroup(static_cast<NxCollisionGroup>(GetGameObject().GetLayer()));
}

// The walk starts at the collider's own object, so a body there wins over one on a parent.
// Inactive bodies and ignoredBody are passed over and the search goes on upwards.
Rigidbody* Collider::FindBodyInHierarchy(Rigidbody* ignoredBody) {
    int depth = 0;
    for (Transform* transform = GetTransformPtr(); transform; transform = transform->GetParentWithinWalk(depth)) {
        GameObject* owner = transform->GetGameObjectPtr();
        if (!owner) continue;
        auto* body = static_cast<Rigidbody*>(owner->FindComponentDerivedFrom(Rigidbody::GetClassIDStatic()));
        if (body && body->IsActive() && body != ignoredBody) return body;
    }
    return nullptr;
}

// Completes the given description and creates the shape from it. An earlier shape must be released
// beforehand, because m_Shape is simply overwritten.
void Collider::FinalizeCreate(NxShapeDesc& desc, bool setMaterial, Rigidbody* ignoredBody) {
    if (m_IsTrigger) {
        desc.shapeFlags |= NX_TRIGGER_ENABLE;
        PhysicsManager* manager = GetPhysicsManagerPtr();
        if (manager && !manager->GetRaycastsHitTriggers()) desc.shapeFlags |= NX_SF_DISABLE_RAYCASTING;
    }
    if (!GetTransformPtr()) return;
    Rigidbody* body = FindBodyInHierarchy(ignoredBody);
    desc.userData = this;
    if (setMaterial) desc.materialIndex = GetMaterialIndex();
    desc.group = static_cast<NxCollisionGroup>(GetGameObject().GetLayer());
    if (!desc.isValid()) {
        ErrorStringObject("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
                          this);
        return;
    }

    if (body) {
        // Mode 0 uses no skeleton. Other modes ask the kind for one, and mode 2 also sweeps
        // against other dynamic shapes. A null skeleton leaves the shape without one.
        if (body->GetCollisionDetectionMode() != 0) {
            if (body->GetCollisionDetectionMode() == 2) desc.shapeFlags |= NX_SF_DYNAMIC_DYNAMIC_CCD;
            desc.ccdSkeleton = CreateCCDSkeleton(0.5f);
        }
        body->CreateActor(true);
        NxActor* actor = body->GetActor();
        if (!actor) {
            // The skeleton is on no shape yet, so ReleaseShape could not find it later and it has
            // to be freed here.
            if (desc.ccdSkeleton && GetPhysicsSDK()) GetPhysicsSDK()->releaseCCDSkeleton(*desc.ccdSkeleton);
            ErrorStringObject("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?",
                              this);
            return;
        }
        NxMat34 pose;
        if (!ComputePoseInBody(GetTransform(), *body->GetTransformPtr(), pose)) {
            if (desc.ccdSkeleton && GetPhysicsSDK()) GetPhysicsSDK()->releaseCCDSkeleton(*desc.ccdSkeleton);
            return;
        }
        desc.localPose = pose;
        m_Shape = actor->createShape(desc);
        // Density 0 makes the kit keep the given total mass and work out only its distribution
        // from the shapes. Triggers and colliders of class 140 leave the body's mass data alone.
        if (!m_IsTrigger && GetClassID() != kRaycastColliderClassID) actor->updateMassFromShapes(0, body->GetMassField());
        return;
    }

    NxScene* scene = GetPhysicsScene();
    // A description without a body gives a static actor. Its userData stays null, which is how
    // ReleaseShape and GetAttachedRigidbody recognise it later.
    NxActorDesc actorDesc;
    actorDesc.shapes.push_back(&desc);
    NxActor* actor = scene ? scene->createActor(actorDesc) : nullptr;
    if (!actor) {
        if (desc.ccdSkeleton && GetPhysicsSDK()) GetPhysicsSDK()->releaseCCDSkeleton(*desc.ccdSkeleton);
        ErrorStringObject("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?",
                          this);
        return;
    }
    m_Shape = actor->getShapes()[0];
    // The actor was made at the default pose. This virtual call moves it to the transform, or
    // wherever a kind's override places it.
    ApplyWorldPose();
    OnSupportedMessagesChanged(GetGameObject().GetSupportedMessages());
}

NxShape* Collider::CreateIfActiveAndEnabled() {
    if (!m_Shape && IsActiveAndEnabled()) Create(nullptr);
    return m_Shape;
}

void Collider::CreateIgnoringBody(Rigidbody* body) {
    if (IsActiveAndEnabled()) Create(body);
}

void Collider::UpdateAttachedBodyMass() {
    if (Rigidbody* body = GetAttachedRigidbody()) body->UpdateMassDistribution();
}

void Collider::ReleaseShape() {
    if (!m_Shape) return;
    // The skeleton pointer is read before the shape goes and freed after it, so no living shape
    // refers to a released skeleton.
    NxCCDSkeleton* skeleton = m_Shape->getCCDSkeleton();
    NxActor& actor = m_Shape->getActor();
    // A body's actor may hold other shapes, so only this one is removed; a static actor exists for
    // this shape alone and goes with it.
    if (actor.userData) {
        actor.releaseShape(*m_Shape);
    } else {
        actor.getScene().releaseActor(actor);
    }
    m_Shape = nullptr;
    if (skeleton && GetPhysicsSDK()) GetPhysicsSDK()->releaseCCDSkeleton(*skeleton);
}

// Does nothing without a shape, so a disabled collider does not gain one here. Create gets no
// ignored body, so the search considers the whole hierarchy again.
void Collider::RebuildShape() {
    if (!m_Shape) return;
    ReleaseShape();
    Create(nullptr);
}

// Gives the collider's pose relative to the body. With the body at (10,0,0) and the collider at
// (12,0,0), both unrotated, the result is the offset (2,0,0). On a shared transform the identity
// is returned directly, free of rounding. Scale does not enter.
bool Collider::ComputePoseInBody(Transform& own, Transform& body, NxMat34& out) {
    if (&own == &body) {
        out = NxMat34();
        return true;
    }
    out = ToNxPose(body.GetPosition(), body.GetRotation()).inverseRT() * ToNxPose(own.GetPosition(), own.GetRotation());
    return PoseIsFinite(out, this);
}

bool Collider::ComputeCenteredPoseInBody(Transform& own, Transform& body, const Vector3f& centre, NxMat34& out) {
    out = ToNxPose(body.GetPosition(), body.GetRotation()).inverseRT() *
          ToNxPose(own.TransformPoint(centre), own.GetRotation());
    return PoseIsFinite(out, this);
}

// A new parent can mean another body or none. The shape is rebuilt only if the search finds a
// different body than the one it is attached to.
void Collider::TransformChanged(int mask) {
    if (!m_Shape || !(mask & kParentingChanged)) return;
    if (GetAttachedRigidbody() != FindBodyInHierarchy(nullptr)) RebuildShape();
}

void Collider::ApplyWorldPose() {
    if (!m_Shape) return;
    Transform& transform = GetTransform();
    m_Shape->setGlobalPose(ToNxPose(transform.GetPosition(), transform.GetRotation()));
}

void Collider::ApplyCenteredWorldPose(const Vector3f& centre) {
    if (!m_Shape) return;
    Transform& transform = GetTransform();
    m_Shape->setGlobalPose(ToNxPose(transform.TransformPoint(centre), transform.GetRotation()));
}

AABB Collider::ShapeWorldBounds() const {
    NxBounds3 bounds;
    m_Shape->getWorldBounds(bounds);
    Vector3f low = FromNx(bounds.min), high = FromNx(bounds.max);
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

AABB Collider::GetBounds() {
    if (m_Shape) return ShapeWorldBounds();
    Transform* transform = GetTransformPtr();
    return AABB(transform ? transform->GetPosition() : Vector3f(), Vector3f(0, 0, 0));
}

// Clamps the offset from the centre to the extents. With the centre at the origin and extents of
// 1, (3,0.5,0) becomes (1,0.5,0) with an excess of 4, and that point is returned. An excess of 0
// means the point is inside, and it comes back unchanged.
Vector3f Collider::ClosestPointOnBounds(const Vector3f& point) {
    if (!m_Shape) return GetBounds().m_Center;
    AABB bounds = GetBounds();
    Vector3f d = point - bounds.m_Center;
    float excess = 0;
    for (int axis = 0; axis < 3; ++axis) {
        float extent = bounds.m_Extent[axis];
        float clamped = std::clamp(d[axis], -extent, extent);
        excess += (d[axis] - clamped) * (d[axis] - clamped);
        d[axis] = clamped;
    }
    return excess == 0 ? point : bounds.m_Center + d;
}

bool Collider::Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, RaycastHit& hit) {
    if (!m_Shape) return false;
    // An infinite distance is brought down to the largest finite value before the kit sees it.
    maxDistance = std::min(maxDistance, NX_MAX_REAL);
    NxRaycastHit kitHit;
    if (!m_Shape->raycast(NxRay(ToNx(origin), ToNx(direction)), maxDistance, 0xFFFFFFFF, kitHit, false)) return false;
    hit = ConvertRaycastHit(kitHit);
    return true;
}

void Collider::UpdateShapePose(int mask) {
    // Named with its class so that a kind's override is not entered again. The call may rebuild
    // the shape, and a failed rebuild leaves none, hence the second test.
    Collider::TransformChanged(mask);
    if (!m_Shape) return;
    Rigidbody* body = GetAttachedRigidbody();
    if (!body) {
        ApplyWorldPose();
    } else {
        NxMat34 pose;
        if (body->GetTransformPtr() && ComputePoseInBody(GetTransform(), *body->GetTransformPtr(), pose)) {
            m_Shape->setLocalPose(pose);
        }
        // On the body's own object a plain move leaves the shape in place within the body, so the
        // mass distribution stays. A collider on a child object can move relative to the body and
        // needs the update each time.
        if (body->GetGameObjectPtr() != GetGameObjectPtr() || (mask & (kColliderPropertyChanged | kScaleChanged))) {
            UpdateAttachedBodyMass();
        }
    }
    if (m_Shape && (mask & kScaleChanged)) ScaleChanged();
}

void Collider::FollowTransform(int mask) {
    if (!m_Shape) return;
    Rigidbody* body = GetAttachedRigidbody();
    if (!body) {
        ApplyWorldPose();
    } else {
        NxMat34 pose;
        if (body->GetTransformPtr() && ComputePoseInBody(GetTransform(), *body->GetTransformPtr(), pose)) {
            m_Shape->setLocalPose(pose);
        }
    }
    if (mask & kScaleChanged) ScaleChanged();
}

NxCCDSkeleton* Collider::CreateSkeleton(const Vector3f* vertices, NxU32 vertexCount, const NxU32* indices,
                                        NxU32 triangleCount) {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (!sdk) return nullptr;
    NxSimpleTriangleMesh mesh;
    mesh.numVertices = vertexCount;
    mesh.numTriangles = triangleCount;
    // Both strides are 12 bytes: three 4-byte floats per vertex and three 4-byte indices per
    // triangle.
    mesh.pointStrideBytes = 12;
    mesh.triangleStrideBytes = 12;
    mesh.points = vertices;
    mesh.triangles = indices;
    mesh.flags = 0;
    return sdk->createCCDSkeleton(mesh);
}
