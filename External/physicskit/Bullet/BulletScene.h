#pragma once

#include "External/physicskit/Bullet/BulletActor.h"
#include "External/physicskit/Bullet/BulletJoints.h"
#include "External/physicskit/Bullet/BulletMaterial.h"
#include "External/physicskit/NxGroupCollisionMatrix.h"
#include "External/physicskit/NxScene.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class BulletPhysicsSDK;
class BulletWorld;

class BulletScene : public NxScene {
public:
    BulletScene(BulletPhysicsSDK& sdk, const NxSceneDesc& desc);
    ~BulletScene() override;
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    NxPhysicsSDK& getPhysicsSDK() override;
    NxU32 getFlags() const override { return m_Flags; }
    void setGravity(const NxVec3& gravity) override;
    void getGravity(NxVec3& gravity) const override { gravity = m_Gravity; }
    void setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method) override;
    void getTiming(NxReal& maxTimestep, NxU32& maxIter, NxTimeStepMethod& method) const override;

    void simulate(NxReal elapsedTime) override;
    void flushStream() override {}
    bool fetchResults(NxSimulationStatus status, bool block, NxU32* errorState) override;
    bool checkResults(NxSimulationStatus, bool) override { return true; }
    void flushCaches() override {}

    NxActor* createActor(const NxActorDesc& desc) override;
    void releaseActor(NxActor& actor) override;
    NxU32 getNbActors() const override { return static_cast<NxU32>(m_ActorPointers.size()); }
    NxActor** getActors() override { return m_ActorPointers.data(); }
    NxU32 getNbStaticShapes() const override;
    NxU32 getNbDynamicShapes() const override;
    NxU32 getNbJoints() const override;

    NxMaterial* createMaterial(const NxMaterialDesc& desc) override;
    void releaseMaterial(NxMaterial& material) override;
    NxMaterial* getMaterialFromIndex(NxMaterialIndex index) override;
    NxU32 getNbMaterials() const override;
    NxMaterialIndex getHighestMaterialIndex() const override;

    void setGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2, bool enable) override;
    bool getGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2) const override;
    void setActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2, NxU32 flags) override;
    NxU32 getActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2) const override;
    void setActorPairFlags(NxActor& actor1, NxActor& actor2, NxU32 flags) override;
    NxU32 getActorPairFlags(NxActor& actor1, NxActor& actor2) const override;
    void setShapePairFlags(NxShape& shape1, NxShape& shape2, NxU32 flags) override;
    NxU32 getShapePairFlags(NxShape& shape1, NxShape& shape2) const override;

    void setUserTriggerReport(NxUserTriggerReport* report) override { m_TriggerReport = report; }
    NxUserTriggerReport* getUserTriggerReport() const override { return m_TriggerReport; }
    void setUserContactReport(NxUserContactReport* report) override { m_ContactReport = report; }
    NxUserContactReport* getUserContactReport() const override { return m_ContactReport; }
    void setUserNotify(NxUserNotify* notify) override { m_UserNotify = notify; }
    NxUserNotify* getUserNotify() const override { return m_UserNotify; }

    bool raycastAnyShape(const NxRay& worldRay, NxShapesType shapesType, NxU32 groups, NxReal maxDist) const override;
    NxShape* raycastClosestShape(const NxRay& worldRay, NxShapesType shapesType, NxRaycastHit& hit, NxU32 groups,
                                 NxReal maxDist, NxU32 hintFlags) const override;
    NxU32 raycastAllShapes(const NxRay& worldRay, NxUserRaycastReport& report, NxShapesType shapesType, NxU32 groups,
                           NxReal maxDist, NxU32 hintFlags) const override;
    NxU32 linearCapsuleSweep(const NxCapsule& worldCapsule, const NxVec3& motion, NxU32 flags, void* userData,
                             NxU32 nbShapes, NxSweepQueryHit* shapes, NxUserEntityReport<NxSweepQueryHit>* callback,
                             NxU32 activeGroups) override;
    bool checkOverlapSphere(const NxSphere& worldSphere, NxShapesType shapeType, NxU32 activeGroups) override;
    bool checkOverlapCapsule(const NxCapsule& worldCapsule, NxShapesType shapeType, NxU32 activeGroups) override;
    NxU32 overlapSphereShapes(const NxSphere& worldSphere, NxShapesType shapeType, NxU32 nbShapes, NxShape** shapes,
                              NxUserEntityReport<NxShape*>* callback, NxU32 activeGroups,
                              bool accurateCollision) override;

    // Joints (BulletJoints.cpp).
    NxJoint* createJoint(const NxJointDesc& desc) override;
    void releaseJoint(NxJoint& joint) override;

    // Kit-internal.
    BulletPhysicsSDK& SDK() const { return m_SDK; }
    btDiscreteDynamicsWorld& World() const;
    uint32_t NextSerial() { return ++m_Serial; }
    // Wheels are rare: a scene without them skips the walk over every shape each substep.
    // A shape was made, released or changed: whether the scene holds a trigger is asked again.
    void ShapesChanged() {
        m_TriggersKnown = false;
        FilterRulesChanged();
    }
    bool HasTriggerShapes();
    // An actor's group, an actor or a pair flag changed: whether any touching pair can be
    // reported is asked again.
    void ContactInterestChanged() { m_ContactInterestKnown = false; }
    // An actor has a kinematic target or smooth forces for the next step (asked once until that
    // step): only such actors are visited before it.
    void NeedsWorkBeforeStep(BulletActor& actor) { m_WorkBeforeStep.push_back(&actor); }
    // Bodies that sweep their motion each substep: without any, no actor is visited before one.
    void SweptBodiesChanged(int change) { m_SweptBodies += change; }
    bool MayReportContacts();
    CombinedMaterial CombineMaterialsSlowly(NxMaterialIndex a, NxMaterialIndex b);
    NxU32 LookUpActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2) const;
    void WheelAdded() { ++m_Wheels; }
    void WheelRemoved() { --m_Wheels; }
    int WheelCount() const { return m_Wheels; }
    const NxMaterialDesc& MaterialDesc(NxMaterialIndex index) const;
    // What two materials make of a contact, from a table kept until a material changes.
    CombinedMaterial CombinedMaterialOf(NxMaterialIndex a, NxMaterialIndex b) {
        if (!m_MaterialsChanged && a < m_CombinedCount && b < m_CombinedCount) return m_Combined[a * m_CombinedCount + b];
        return CombineMaterialsSlowly(a, b);
    }
    // Pair filtering: the group matrix, ignored pairs, disabled collision.
    bool ActorsMayCollide(const BulletActor& a, const BulletActor& b) const;
    bool ShapesCollide(const BulletShapeCore& a, const BulletShapeCore& b) const;
    // The broadphase's question for two collision objects.
    bool ObjectsMayCollide(const btCollisionObject& a, const btCollisionObject& b);
    // Pairs already found by the broadphase were filtered by the old rules: find them again.
    void RefilterObject(btCollisionObject* object) {
        FilterRulesChanged();
        if (object && std::find(m_Refilter.begin(), m_Refilter.end(), object) == m_Refilter.end()) {
            m_Refilter.push_back(object);
        }
    }
    void ForgetObject(btCollisionObject* object) {
        m_Refilter.erase(std::remove(m_Refilter.begin(), m_Refilter.end(), object), m_Refilter.end());
    }
    void BoundsChanged() { m_BoundsDirty = true; }
    void ShapeReleased(BulletShapeCore& core);
    void AfterCollisionDetection();
    bool ShapeRaycast(const BulletShapeCore& core, const NxRay& ray, NxReal maxDist, NxRaycastHit& hit) const;
    bool ShapeOverlapsSphere(const BulletShapeCore& core, const NxSphere& sphere) const;
    // The first blocking shape met by a sphere moving from..to for the continuous collision of
    // the core's body; fraction of the motion and the surface normal.
    bool SweepContinuous(const BulletShapeCore& core, const btVector3& from, const btVector3& to, btScalar radius,
                         btScalar& fraction, btVector3& normal) const;
    NxU32 SweepShapes(const std::vector<std::pair<const btConvexShape*, btTransform>>& sweepers,
                      const NxVec3& motion, NxU32 flags, NxU32 groups, const BulletActor* exclude, void* userData,
                      NxU32 nbShapes, NxSweepQueryHit* hits, NxUserEntityReport<NxSweepQueryHit>* callback);
    // The shape behind a collision object and Bullet's per-hit part information.
    static BulletShapeCore* CoreOf(const btCollisionObject* object, int shapePart, int index);

private:
    int m_Wheels = 0;
    bool m_TriggersKnown = false;
    bool m_ContactInterestKnown = false;
    bool m_MayReportContacts = true;
    bool m_HasTriggers = false;
    struct TriggerPair {
        BulletShapeCore* trigger;
        BulletShapeCore* other;
    };
    struct PendingTrigger {
        BulletShapeCore* trigger;
        BulletShapeCore* other;
        NxTriggerFlag status;
    };
    struct ContactState {
        BulletActor* actors[2];
        bool touching = false;
    };
    struct PendingContact {
        NxContactPair pair;
        NxContactStream stream;
        NxU32 events = 0;
        uint32_t serials[2];
    };
    typedef std::pair<uint32_t, uint32_t> SerialPair;
    static SerialPair Ordered(uint32_t a, uint32_t b) { return a < b ? SerialPair(a, b) : SerialPair(b, a); }

    void ApplyRefilter();
    void RefilterAll() {
        m_RefilterAll = true;
        FilterRulesChanged();
    }
    void FilterRulesChanged() { m_FilterEpoch = m_FilterEpoch == INT32_MAX ? 0 : m_FilterEpoch + 1; }
    int FilterWordOf(const btCollisionObject& object);
    void CollectContacts(NxReal timeStep);
    void QueueTriggerEvents();
    NxReal ClipRayLength(const NxRay& ray, NxReal maxDist) const;
    void FillRaycastHit(const BulletShapeCore& core, int triangle, const btVector3& point, const btVector3& normal,
                        NxReal distance, NxRaycastHit& hit) const;
    template <class Visit>
    void CollectRayHits(const NxRay& ray, NxShapesType shapesType, NxU32 groups, NxReal maxDist, bool all,
                        Visit visit) const;
    template <class Visit>
    void ForEachShapeInBox(const btVector3& low, const btVector3& high, NxShapesType shapesType, NxU32 groups,
                           Visit visit) const;
    static bool QueryTakes(const BulletShapeCore& core, NxShapesType shapesType, NxU32 groups);
    bool ConvexOverlaps(const btCollisionShape& shape, const btTransform& transform, NxShapesType shapeType,
                        NxU32 groups) const;

    BulletPhysicsSDK& m_SDK;
    NxU32 m_Flags;
    NxVec3 m_Gravity;
    NxReal m_MaxTimestep;
    NxU32 m_MaxIter;
    NxTimeStepMethod m_TimeStepMethod;
    NxUserTriggerReport* m_TriggerReport;
    NxUserContactReport* m_ContactReport;
    NxUserNotify* m_UserNotify;

    std::unique_ptr<btDefaultCollisionConfiguration> m_Configuration;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btOverlapFilterCallback> m_Filter;
    std::unique_ptr<BulletWorld> m_World;

    uint32_t m_Serial = 0;
    std::vector<std::unique_ptr<BulletActor>> m_Actors;
    std::vector<NxActor*> m_ActorPointers;
    std::vector<BulletActor*> m_WorkBeforeStep;
    int m_SweptBodies = 0;
    bool m_MaterialsChanged = true;
    std::vector<CombinedMaterial> m_Combined;
    size_t m_CombinedCount = 0;
    std::vector<std::unique_ptr<BulletMaterial>> m_Materials;  // by index; null for a free index
    NxGroupCollisionMatrix m_GroupCollision;
    std::map<std::pair<NxActorGroup, NxActorGroup>, NxU32> m_ActorGroupPairFlags;
    static constexpr NxActorGroup kSmallGroups = 32;
    NxU32 m_SmallGroupPairFlags[kSmallGroups * kSmallGroups] = {};
    std::map<SerialPair, NxU32> m_ActorPairFlags;
    std::map<SerialPair, NxU32> m_ShapePairFlags;
    // In the order asked: objects are added to the world again in it, and the world steps its
    // bodies in its own order, which must not follow where the heap put them.
    std::vector<btCollisionObject*> m_Refilter;
    bool m_RefilterAll = false;
    // Each collision object keeps what the filter needs of its actor and shape, made again on
    // first use after any rule changed anywhere (see FilterWordOf).
    int m_FilterEpoch = 0;

    mutable bool m_BoundsDirty = true;
    mutable btVector3 m_BoundsMin, m_BoundsMax;

    NxReal m_LastSubstep = 0;
    int m_Substeps = 0;
    std::map<SerialPair, TriggerPair> m_Triggers;      // overlapping at the end of the last step
    std::map<SerialPair, TriggerPair> m_StepTriggers;  // found during this step
    std::map<SerialPair, ContactState> m_Contacts;
    std::vector<PendingTrigger> m_PendingTriggers;
    std::vector<PendingContact> m_PendingContacts;

    // Made with the first joint.
    std::unique_ptr<BulletJoints> m_Joints;
};
