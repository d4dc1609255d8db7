#pragma once

#include "External/physicskit/NxController.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Utilities/LinkedList.h"

#include <vector>

// An upright capsule moved by script requests that slides along obstacles, climbs steps and
// keeps to its slope limit. The kit controller owns the actor and the shape; the collider
// records that shape as its own.
class CharacterController : public Collider {
public:
    CharacterController(MemoryLabel label, ObjectCreationMode mode);
    ~CharacterController() override;

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    void FitToObjectBounds() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 143; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    AABB GetBounds() override;
    void Create(Rigidbody* ignoredBody) override;
    void ScaleChanged() override;
    void ReleaseShape() override;
    void TransformChanged(int mask) override;

    int Move(const Vector3f& motion);
    bool SimpleMove(const Vector3f& speed);
    bool IsGrounded() const { return (m_CollisionFlags & NXCC_COLLISION_DOWN) != 0; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    int GetCollisionFlags() const { return m_CollisionFlags; }
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees);
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);
    float GetSkinWidth() const { return m_SkinWidth; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    float GetFallSpeed() const { return m_FallSpeed; }
    NxCapsuleController* GetController() const { return m_Controller; }
    // The manager goes away with its controllers: the component is left without one.
    void ForgetController();

    void GetScaledRadiusAndHeight(float& radius, float& height);
    Vector3f GetWorldCenter();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Membership in the process-wide list of live controllers.
    struct ControllerListNode : ListNode {
        explicit ControllerListNode(CharacterController& controller) : owner(controller) {}
        CharacterController& owner;
    };

private:
    void ApplyScaledDimensions();

    NxCapsuleController* m_Controller;
    float m_MinMoveDistance;
    float m_SkinWidth;
    float m_SlopeLimit;
    float m_StepOffset;
    float m_Height;
    float m_Radius;
    Vector3f m_Center;
    bool m_DetectCollisions;
    float m_FallSpeed;
    Vector3f m_Velocity;
    Vector3f m_LastGroundVelocity;
    int m_CollisionFlags;
    ControllerListNode m_ControllerNode;
};

template <class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", 2048);
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 2048);
    transfer.Transfer(m_StepOffset, "m_StepOffset", 2048);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", 2048);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
    // Older data allowed steeper limits than the controller walks well.
    if (transfer.IsReading() && transfer.IsVersionAtMost(1) && m_SlopeLimit > 45) m_SlopeLimit = 45;
}

// One record per shape a controller touched during its move, for OnControllerColliderHit.
struct ControllerHitRecord {
    Collider* collider;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
};

// The kit's hit callback of every controller: queues hits only for game objects that handle
// OnControllerColliderHit.
class ControllerHitReport : public NxUserControllerHitReport {
public:
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override;
    NxControllerAction onControllerHit(const NxControllersHit& hit) override;
    std::vector<ControllerHitRecord>& Queue() { return m_Queue; }
    static ControllerHitReport& Get();

private:
    std::vector<ControllerHitRecord> m_Queue;
};

// The module's memory comes from the C library, not from the engine allocator.
class ControllerManagerAllocator : public NxUserAllocator {
public:
    void* mallocDEBUG(size_t size, const char* fileName, int line) override;
    void* mallocDEBUG(size_t size, const char* fileName, int line, const char* className, int type) override;
    void* malloc(size_t size) override;
    void* malloc(size_t size, int type) override;
    void* realloc(void* memory, size_t size) override;
    void free(void* memory) override;
    void checkDEBUG() override {}
};

// Physics start-up and clean-up.
void CreateControllerManager();
void ReleaseControllerManager();
NxControllerManager* GetControllerManager();
// The late step: every controller's transform to the controller's filtered position.
void UpdateControllerTransforms();
