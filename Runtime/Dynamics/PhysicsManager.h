#pragma once

#include "External/physicskit/NxPhysics.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Dynamics/BrokenJointMessage.h"
#include "Runtime/Dynamics/ContactMessage.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/TriggerMessage.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <cstdint>
#include <memory>
#include <vector>

// The physics world: the kit's scenes, the world settings and the layer collision matrix.
// Five of its float settings live in kit parameters, not in the manager.
class PhysicsManager : public GlobalGameManager {
public:
    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 55; }
    static void RegisterClass();
    // Class initialisation and clean-up: the SDK, the cooking and the scenes.
    static void InitializeClass();
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE()

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    void ZeroTimeStep() override;
    void FixedStep() override { FixedUpdate(); }
    void PrepareFixedSteps() override { ResetInterpolations(); }
    void InterpolateAfterFixedSteps() override { Interpolate(); }
    void UpdateCharacterControllers() override { LateUpdate(); }
    bool SceneEnded() override;

    void FixedUpdate();
    // First fixed step of a frame: interpolated bodies' transforms back to the simulated pose.
    void ResetInterpolations();
    // After the fixed steps: interpolated and extrapolated bodies between the steps.
    void Interpolate();
    // After the update behaviours: the character controllers' positions to their transforms.
    void LateUpdate();
    // Poses written by physics reach no collider (and no awake body) while this is off.
    void SetTransformMessagesEnabled(bool enabled);
    bool GetTransformMessagesEnabled() const;
    void AddRigidbodyByDepth(int depth, RigidbodyListNode& node);
    void AddInterpolation(RigidbodyInterpolationInfo& info) { m_InterpolationList.PushBack(info); }
    void IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore);
    // The report objects of the main scene: removed and deleted, then installed anew.
    void CreateReports();
    void DeleteReports();
    // The queued records, sent to scripts after the pose write-back.
    void DispatchReports();
    std::vector<TriggerRecord>& GetTriggerQueue() { return m_TriggerQueue; }
    std::vector<ContactRecord>& GetContactQueue() { return m_ContactQueue; }
    std::vector<JointBreakRecord>& GetJointBreakQueue() { return m_JointBreakQueue; }
    // Once per rendered frame: the smoothed frame time, then every pool scene that holds
    // cloths is stepped and the others are released.
    void UpdateClothScenes();
    float GetSmoothedClothTime() const { return m_SmoothedClothTime; }
    // One cloth scene's step by the smoothed frame time, gravity scaled by fixed delta /
    // smoothed time. Nothing is scaled or stepped while that ratio is not finite.
    static void SimulateClothScene(NxScene& scene, float fixedDeltaTime, float smoothedTime, const Vector3f& gravity);
    // Rebuilds the main scene when nothing lives in it any more; answers whether it did.
    bool RecreateSceneIfEmpty();

    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    float GetBounceThreshold() const;
    void SetBounceThreshold(float threshold);
    float GetSleepVelocity() const;
    void SetSleepVelocity(float velocity);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float velocity);
    float GetMinPenetrationForPenalty() const;
    void SetMinPenetrationForPenalty(float penetration);
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    void SetSolverIterationCount(int count);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }

    void ApplyLayerCollisionMatrix();
    // The default material's description in index 0, or the built-in values without one.
    void ApplyDefaultMaterial();
    void SetDefaultMaterial(PhysicMaterial* material);
    PhysicMaterial* GetCachedDefaultMaterial() const { return m_CachedDefaultMaterial; }
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    const std::vector<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    // The depth bucket of a rigid body nested depth levels deep; beyond 62 it is the last.
    static int DepthBucket(int depth);

    // Scene queries on the main scene; the layer mask is the kit's active-groups mask and
    // directions are unit length. The lists stay valid until the same query runs again.
    bool RaycastTest(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask) const;
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float distance, RaycastHit& hit,
                 int layerMask) const;
    const std::vector<RaycastHit>& RaycastAll(const Vector3f& origin, const Vector3f& direction, float distance,
                                              int layerMask) const;
    bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                     float distance, RaycastHit& hit, int layerMask) const;
    const std::vector<RaycastHit>& CapsuleCastAll(const Vector3f& point1, const Vector3f& point2, float radius,
                                                  const Vector3f& direction, float distance, int layerMask) const;
    bool CheckSphere(const Vector3f& centre, float radius, int layerMask) const;
    bool CheckCapsule(const Vector3f& point1, const Vector3f& point2, float radius, int layerMask) const;
    const std::vector<Collider*>& OverlapSphere(const Vector3f& centre, float radius, int layerMask);
    // Ray and sweep queries made so far; lets callers show that a query was skipped.
    int GetQueryCount() const { return m_QueryCount; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static constexpr int kMaxSweepHits = 128;
    static constexpr int kDepthBuckets = 64;
    static constexpr int kLayers = 32;

private:
    Vector3f m_Gravity;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    PhysicMaterial* m_CachedDefaultMaterial;
    int m_SolverIterationCount;
    bool m_RaycastsHitTriggers;
    std::vector<uint32_t> m_LayerCollisionMatrix;
    float m_SmoothedClothTime;
    std::vector<Collider*> m_OverlapResults;
    mutable int m_QueryCount = 0;
    std::vector<TriggerRecord> m_TriggerQueue;
    std::vector<ContactRecord> m_ContactQueue;
    std::vector<JointBreakRecord> m_JointBreakQueue;
    List m_InterpolationList;
    List m_DepthBuckets[kDepthBuckets];
};

template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // Every transfer starts from the kit's values: writing stores them, and a tolerant read
    // that finds no field leaves the kit as it was.
    float bounce = GetBounceThreshold(), sleep = GetSleepVelocity(), sleepAngular = GetSleepAngularVelocity();
    float maxAngular = GetMaxAngularVelocity(), penetration = GetMinPenetrationForPenalty();
    transfer.Transfer(bounce, "m_BounceThreshold");
    transfer.Transfer(sleep, "m_SleepVelocity");
    transfer.Transfer(sleepAngular, "m_SleepAngularVelocity");
    transfer.Transfer(maxAngular, "m_MaxAngularVelocity");
    transfer.Transfer(penetration, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    if (transfer.IsReading()) {
        SetBounceThreshold(bounce);
        SetSleepVelocity(sleep);
        SetSleepAngularVelocity(sleepAngular);
        SetMaxAngularVelocity(maxAngular);
        SetMinPenetrationForPenalty(penetration);
        SetSolverIterationCount(m_SolverIterationCount);
    }
}

PhysicsManager* GetPhysicsManagerPtr();
NxPhysicsSDK* GetPhysicsSDK();
// Code that cooks without the manager started (tests) hands in a kit's SDK; null takes it back.
void SetPhysicsSDK(NxPhysicsSDK* sdk);
NxScene* GetPhysicsScene();
NxScene* GetInactiveBodiesScene();
// Cloth scene slots: one below two processors, else four per processor up to 32.
int ClothScenePoolSize(int processorCount);
const std::vector<NxScene*>& GetClothScenePool();
// The pool scene for a new cloth: an empty slot gets a new scene; else the least loaded.
NxScene* GetClothScene();
// The process-wide hit list of the rigid bodies' sweep of every hit.
std::vector<RaycastHit>& GetSweepHitList();
