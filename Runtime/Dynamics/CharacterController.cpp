/*
 * Drives the kit's capsule controllers from components and writes the resulting positions back to
 * their transforms. One process-wide manager owns the kit controllers, and gControllers links each
 * component that currently has one. Move runs the kit's sweep, during which ControllerHitReport
 * queues hits, and then sends them as messages once the sweep is over. UpdateControllerTransforms
 * later places the transforms at the filtered positions. The manager and a physics scene must
 * exist before Create can succeed; without them a component keeps its settings but does not move.
 */
#include "Runtime/Dynamics/CharacterController.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/ConvertCollisionToScripting.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

IMPLEMENT_OBJECT_SERIALIZE(CharacterController)

namespace {

const float kMinimumSize = 1e-5f;

// Allocator and manager live together because the manager is given a pointer to the allocator,
// which must stay valid until the manager has been released.
struct ControllerManagerHolder {
    ControllerManagerAllocator allocator;
    NxControllerManager* manager = nullptr;
};
ControllerManagerHolder* gHolder = nullptr;
List gControllers;
// Off while the late step writes controller positions back.
bool gTransformMessagesEnabled = true;

Vector3f ToVector(const NxExtendedVec3& v) {
    return Vector3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}
NxExtendedVec3 ToExtended(const Vector3f& v) { return NxExtendedVec3(v.x, v.y, v.z); }

// Saves the current setting and puts it back, so nested scopes work. Restore may be called early;
// the destructor then writes the same saved value again, and it also covers early returns.
class ScopedImmediateDestructionRefusal {
public:
    ScopedImmediateDestructionRefusal() : m_Saved(GetDisableImmediateDestruction()) {
        SetDisableImmediateDestruction(true);
    }
    ~ScopedImmediateDestructionRefusal() { Restore(); }
    void Restore() { SetDisableImmediateDestruction(m_Saved); }

private:
    bool m_Saved;
};

}  // namespace

void* ControllerManagerAllocator::mallocDEBUG(size_t size, const char*, int) { return std::malloc(size); }
void* ControllerManagerAllocator::mallocDEBUG(size_t size, const char* fileName, int line, const char*, int) {
    return mallocDEBUG(size, fileName, line);
}
void* ControllerManagerAllocator::malloc(size_t size) { return std::malloc(size); }
void* ControllerManagerAllocator::malloc(size_t size, int) { return malloc(size); }
void* ControllerManagerAllocator::realloc(void* memory, size_t size) { return std::realloc(memory, size); }
void ControllerManagerAllocator::free(void* memory) { std::free(memory); }

void CreateControllerManager() {
    if (gHolder) return;
    gHolder = new ControllerManagerHolder();
    gHolder->manager = NxCreateControllerManager(&gHolder->allocator);
}

void ReleaseControllerManager() {
    if (!gHolder) return;
    // Components that outlive the manager keep no pointer into it.
    while (!gControllers.empty()) {
        // ForgetController unlinks the node, which is what moves First on and ends the loop.
        static_cast<CharacterController::ControllerListNode*>(gControllers.First())->owner.ForgetController();
    }
    // Components have dropped their pointers by now, so a later ReleaseShape finds no controller
    // and cannot release it twice.
    NxReleaseControllerManager(gHolder->manager);
    delete gHolder;
    gHolder = nullptr;
}

NxControllerManager* GetControllerManager() { return gHolder ? gHolder->manager : nullptr; }

ControllerHitReport& ControllerHitReport::Get() {
    static ControllerHitReport report;
    return report;
}

// Runs inside the kit's move, so it only records the hit. Handlers may release the controller,
// which must not happen while the kit is still using it; Move sends the messages afterwards.
NxControllerAction ControllerHitReport::onShapeHit(const NxControllerShapeHit& hit) {
    auto* controller = hit.controller ? static_cast<CharacterController*>(hit.controller->getUserData()) : nullptr;
    GameObject* gameObject = controller ? controller->GetGameObjectPtr() : nullptr;
    if (!gameObject || !gameObject->WillHandleMessage(kControllerColliderHit)) return NX_ACTION_NONE;
    ControllerHitRecord record;
    // Create stores the component in its shape's userData, so one controller can report another as
    // the collider it hit. The field is null when the hit names no shape.
    record.collider = hit.shape ? static_cast<Collider*>(hit.shape->userData) : nullptr;
    record.point = Vector3f(static_cast<float>(hit.worldPos.x), static_cast<float>(hit.worldPos.y),
                            static_cast<float>(hit.worldPos.z));
    record.normal = FromNx(hit.worldNormal);
    record.moveDirection = FromNx(hit.dir);
    record.moveLength = hit.length;
    m_Queue.push_back(record);
    return NX_ACTION_NONE;
}

NxControllerAction ControllerHitReport::onControllerHit(const NxControllersHit&) { return NX_ACTION_NONE; }

CharacterController::CharacterController(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode),
      m_Controller(nullptr),
      m_MinMoveDistance(0),
      m_SkinWidth(0.08f),
      m_SlopeLimit(45),
      m_StepOffset(0.3f),
      m_Height(2),
      m_Radius(0.3f),
      m_DetectCollisions(true),
      m_FallSpeed(0),
      m_CollisionFlags(0),
      m_ControllerNode(*this) {}

// The qualified call names the override that runs: once the base destructor is reached, virtual
// calls no longer arrive at this class and the kit controller would stay behind.
CharacterController::~CharacterController() { CharacterController::ReleaseShape(); }

void CharacterController::RegisterClass() {
    RegisterClassOf<CharacterController>(Collider::GetClassIDStatic(), "CharacterController", false);
}

void CharacterController::Reset() {
    Collider::Reset();
    m_MinMoveDistance = 0;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45;
    m_StepOffset = 0.3f;
    m_Height = 2;
    m_Radius = 0.3f;
    m_Center = Vector3f(0, 0, 0);
}

void CharacterController::WakeAfterLoad(int mode) {
    if (IsActive() && GetTransformPtr()) Create(nullptr);
    Collider::WakeAfterLoad(mode);
}

void CharacterController::FitToObjectBounds() {
    AABB bounds;
    if (GetGameObjectPtr() && CalculateLocalAABB(GetGameObject(), bounds)) {
        // m_Center is not changed here, so the sizes are measured from the origin: a bounds centre
        // of y 0.5 with extent 1 reaches 1.5 up and gives a height of 3.
        SetRadius(std::max(bounds.m_Center.x + bounds.m_Extent.x, bounds.m_Center.z + bounds.m_Extent.z));
        SetHeight(2 * (bounds.m_Center.y + bounds.m_Extent.y));
    } else {
        SetRadius(0.5f);
        SetHeight(2);
    }
}

void CharacterController::GetScaledRadiusAndHeight(float& radius, float& height) {
    Vector3f s = GetTransform().GetWorldScaleLossy();
    radius = std::max(std::fabs(s.x), std::fabs(s.z)) * m_Radius;
    // Takes the caps off the full height: radius 0.3 and height 2 at unit scale leave 2 - 0.6 =
    // 1.4. At y scale 0.25 the result would be 0.5 - 0.6, so kMinimumSize takes over.
    height = std::max(std::max(std::fabs(m_Height * s.y), kMinimumSize) - 2 * radius, kMinimumSize);
    radius = std::max(radius, kMinimumSize);
}

Vector3f CharacterController::GetWorldCenter() { return GetTransform().TransformPoint(m_Center); }

// Also serves to rebuild a live controller after a setting has changed. The body argument is
// unused, since the kit controller brings its own actor. Without a transform it returns before
// releasing anything.
void CharacterController::Create(Rigidbody*) {
    NxControllerManager* manager = GetControllerManager();
    NxScene* scene = GetPhysicsScene();
    if (!GetTransformPtr()) return;
    NxCapsuleControllerDesc desc;
    desc.position = ToExtended(GetWorldCenter());
    desc.upDirection = NX_Y;
    // The kit takes the cosine of the limit: 45 degrees become about 0.707. Angles past 90 would
    // give a negative cosine and are held at 0.
    desc.slopeLimit = std::max(0.0f, std::cos(m_SlopeLimit / 360 * 2 * 3.1415927f));
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.callback = &ControllerHitReport::Get();
    desc.interactionFlag = NXIF_INTERACTION_USE_FILTER;
    desc.userData = this;
    GetScaledRadiusAndHeight(desc.radius, desc.height);
    desc.climbingMode = CLIMB_CONSTRAINED;

    // The previous controller goes before the next is made, so a component never owns two and its
    // list node is free to be linked again.
    ReleaseShape();
    // A refused controller leaves the component without controller and shape; Move answers 0.
    NxController* controller = manager && scene ? manager->createController(scene, desc) : nullptr;
    if (!controller) return;
    m_Controller = static_cast<NxCapsuleController*>(controller);
    m_Shape = m_Controller->getActor()->getShapes()[0];
    m_Shape->userData = this;
    // The layer doubles as the collision group, which is what the layer mask passed to move in
    // Move selects by.
    m_Shape->setGroup(static_cast<NxCollisionGroup>(GetGameObject().GetLayer()));
    m_Controller->setCollision(m_DetectCollisions);
    gControllers.PushBack(m_ControllerNode);
}

void CharacterController::ReleaseShape() {
    if (m_Controller) {
        // Once the manager is gone it has taken its controllers with it, so only the component's
        // own links are cleared.
        if (NxControllerManager* manager = GetControllerManager()) manager->releaseController(*m_Controller);
    }
    m_Controller = nullptr;
    m_ControllerNode.Unlink();
    m_Shape = nullptr;
}

void CharacterController::ForgetController() {
    m_Controller = nullptr;
    m_ControllerNode.Unlink();
    m_Shape = nullptr;
}

// Returns the kit's collision flags, or 0 without a controller. The stored flags, velocity and
// transform are updated only after all hit messages went out, so handlers still see the values of
// the previous move.
int CharacterController::Move(const Vector3f& motion) {
    if (!m_Controller) return 0;
    NxU32 flags = 0;
    Vector3f old = ToVector(m_Controller->getDebugPosition());
    // The kit caches nearby geometry between moves; this makes it look at the scene afresh.
    m_Controller->reportSceneChanged();
    PhysicsManager* physics = GetPhysicsManagerPtr();
    int layer = GetGameObject().GetLayer();
    // Without a physics manager, or with a layer out of range, the mask lets the controller
    // collide with every group.
    NxU32 groups = physics && layer >= 0 && layer < PhysicsManager::kLayers ? physics->GetLayerCollisionMatrix()[layer]
                                                                           : 0xFFFFFFFFu;
    m_Controller->move(ToNx(motion), groups, m_MinMoveDistance, flags, 1.0f, nullptr);

    // Handlers run script code; refusing immediate destruction keeps them from deleting this
    // component while the loop still uses it.
    ScopedImmediateDestructionRefusal refusal;
    std::vector<ControllerHitRecord> queue;
    // The hits are taken out of the shared queue first. A handler that calls Move again then fills
    // and empties that queue without disturbing this loop.
    queue.swap(ControllerHitReport::Get().Queue());
    for (const ControllerHitRecord& record : queue) {
        MessageData data;
        data.type = MessageIdentifier::kManagedObjectParameter;
        data.data = reinterpret_cast<intptr_t>(ConvertControllerColliderHit(*this, record));
        SendMessage(kControllerColliderHit, data);
        // A handler released the controller: the remaining hits and the write-back are dropped.
        if (!m_Controller) return static_cast<int>(flags);
    }
    refusal.Restore();

    m_CollisionFlags = static_cast<int>(flags);
    // Landing ends the fall. Otherwise SimpleMove would keep adding gravity while standing, and
    // walking off a ledge would start at a high speed.
    if ((flags & NXCC_COLLISION_DOWN) && m_FallSpeed < 0) m_FallSpeed = 0;
    Vector3f now = ToVector(m_Controller->getDebugPosition());
    // A frame of no time has no velocity (the reciprocal would be infinite).
    float delta = GetDeltaTime();
    // Measured from the distance really covered, not from the request: 0.1 units in 0.02 seconds
    // give 5 units per second, and a blocked move gives about 0.
    m_Velocity = delta > 0 ? (now - old) * GetInvDeltaTime() : Vector3f(0, 0, 0);
    Transform& transform = GetTransform();
    // The controller sits at the world centre, so the offset from transform to centre is taken off
    // again. A notification would reach TransformChanged, which sets the controller's position
    // anew and clears m_FallSpeed.
    transform.SetPositionWithoutNotification(now - (GetWorldCenter() - transform.GetPosition()));
    return static_cast<int>(flags);
}

bool CharacterController::SimpleMove(const Vector3f& speed) {
    float dt = GetDeltaTime();
    PhysicsManager* physics = GetPhysicsManagerPtr();
    m_FallSpeed += dt * (physics ? physics->GetGravity().y : 0.0f);
    Vector3f velocity;
    if (m_CollisionFlags & NXCC_COLLISION_DOWN) {
        m_LastGroundVelocity = Vector3f(speed.x, m_FallSpeed, speed.z);
        velocity = m_LastGroundVelocity;
    } else {
        // In the air the requested speed has no effect; the horizontal velocity of the last
        // grounded call carries on.
        velocity = Vector3f(m_LastGroundVelocity.x, m_FallSpeed, m_LastGroundVelocity.z);
    }
    Move(velocity * dt);
    return IsGrounded();
}

void CharacterController::ApplyScaledDimensions() {
    if (!m_Controller) return;
    float radius, height;
    GetScaledRadiusAndHeight(radius, height);
    m_Controller->setRadius(radius);
    m_Controller->setHeight(height);
}

void CharacterController::TransformChanged(int mask) {
    if (!gTransformMessagesEnabled) return;
    Collider::TransformChanged(mask);
    if (!m_Controller) return;
    if (mask & kScaleChanged) ApplyScaledDimensions();
    if (mask & kPositionChanged) {
        m_Controller->setPosition(ToExtended(GetWorldCenter()));
        // A position set from outside counts as a fresh placement, so speed gathered in an earlier
        // fall is dropped.
        m_FallSpeed = 0;
    }
}

void CharacterController::ScaleChanged() { ApplyScaledDimensions(); }

void CharacterController::SetHeight(float height) {
    m_Height = height;
    // Sends both dimensions, since the straight part handed to the kit depends on height and
    // radius alike.
    ApplyScaledDimensions();
}

void CharacterController::SetRadius(float radius) {
    m_Radius = radius;
    ApplyScaledDimensions();
}

void CharacterController::SetSlopeLimit(float degrees) {
    m_SlopeLimit = degrees;
    // The slope limit reaches the kit through the creation descriptor, so a live controller is
    // rebuilt. Without one the stored value waits for the next Create.
    if (m_Controller) Create(nullptr);
}

void CharacterController::SetCenter(const Vector3f& centre) {
    m_Center = centre;
    if (m_Controller) Create(nullptr);
}

void CharacterController::SetStepOffset(float offset) {
    m_StepOffset = offset;
    if (m_Controller) m_Controller->setStepOffset(offset);
}

void CharacterController::SetDetectCollisions(bool detect) {
    // Stored as well as applied, because Create passes it to each new controller.
    m_DetectCollisions = detect;
    if (m_Controller) m_Controller->setCollision(detect);
}

AABB CharacterController::GetBounds() {
    if (!m_Shape) return Collider::GetBounds();
    Vector3f s = GetTransform().GetWorldScaleLossy();
    float e = std::fabs(std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * m_Radius);
    e = std::max(e, kMinimumSize);
    return AABB(GetWorldCenter(), Vector3f(e, e, e));
}

void UpdateControllerTransforms() {
    NxControllerManager* manager = GetControllerManager();
    if (!manager) return;
    // With messages on, each transform written below would come back through TransformChanged,
    // overwrite the controller's position with the filtered one and reset its fall speed.
    gTransformMessagesEnabled = false;
    manager->updateControllers();
    for (ListNode* node = gControllers.First(); node != gControllers.End(); node = node->GetNext()) {
        CharacterController& controller = static_cast<CharacterController::ControllerListNode*>(node)->owner;
        // Nodes are linked only after a controller was created and unlinked whenever it is
        // dropped, so GetController is not null here.
        Vector3f p = ToVector(controller.GetController()->getFilteredPosition());
        Transform& transform = controller.GetTransform();
        transform.TranslateInLocalSpace(p, -controller.GetCenter());
    }
    gTransformMessagesEnabled = true;
}
