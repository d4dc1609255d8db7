/*
 * Puts one actor interface over two Bullet arrangements, and the presence of m_Body decides which
 * of them applies. Inline getters answer from cached members or from getGlobalPose, while calls
 * that have to reach Bullet or the scene are defined out of line. The raise and clear calls all
 * funnel into SetActorFlags or SetBodyFlags, so a flag change has one place to take effect. The
 * scene reaches the actor through the kit-internal part, which has hooks for a step and for its
 * substeps.
 */
#pragma once

#include "External/physicskit/Bullet/BulletShape.h"
#include "External/physicskit/NxActor.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

// A forward declaration is enough because this header holds and returns the scene by reference
// only.
class BulletScene;

// A static actor gives each shape a collision object of its own; a dynamic actor is one
// Bullet rigid body whose compound shape holds its shapes. Bullet's body frame is the
// centre of mass, so the actor pose is the body transform times the inverse mass pose.
class BulletActor : public NxActor {
public:
    BulletActor(BulletScene& scene, const NxActorDesc& desc, uint32_t serial);
    ~BulletActor() override;
    BulletActor(const BulletActor&) = delete;
    BulletActor& operator=(const BulletActor&) = delete;

    NxScene& getScene() const override;
    void setGlobalPose(const NxMat34& pose) override;
    void setGlobalPosition(const NxVec3& position) override;
    void setGlobalOrientation(const NxMat33& orientation) override;
    void setGlobalOrientationQuat(const NxQuat& orientation) override;
    NxMat34 getGlobalPose() const override;
    // Position, orientation and quaternion are cut from the full pose, so getGlobalPose is the one
    // place that converts from Bullet's frame. A caller that needs several of them does less work
    // by taking the pose once.
    NxVec3 getGlobalPosition() const override { return getGlobalPose().t; }
    NxMat33 getGlobalOrientation() const override { return getGlobalPose().M; }
    NxQuat getGlobalOrientationQuat() const override { return getGlobalPose().M.toQuat(); }
    void moveGlobalPose(const NxMat34& pose) override;
    void moveGlobalPosition(const NxVec3& position) override;
    void moveGlobalOrientation(const NxMat33& orientation) override;
    void moveGlobalOrientationQuat(const NxQuat& orientation) override;

    NxShape* createShape(const NxShapeDesc& desc) override;
    void releaseShape(NxShape& shape) override;
    NxU32 getNbShapes() const override { return static_cast<NxU32>(m_ShapePointers.size()); }
    // Points into the vector's own storage. Adding or removing a shape pointer can move or shift
    // that storage, so fetch the array again after such a change, and read no more than
    // getNbShapes() entries.
    NxShape* const* getShapes() const override { return m_ShapePointers.data(); }

    void setGroup(NxActorGroup group) override;
    NxActorGroup getGroup() const override { return m_Group; }
    void raiseActorFlag(NxActorFlag flag) override { SetActorFlags(m_ActorFlags | flag); }
    // The cast comes before the complement so that the mask is an unsigned 32-bit value. With
    // flags 6 and flag 2, 6 & ~2 leaves 4.
    void clearActorFlag(NxActorFlag flag) override { SetActorFlags(m_ActorFlags & ~NxU32(flag)); }
    bool readActorFlag(NxActorFlag flag) const override { return (m_ActorFlags & flag) != 0; }

    // A kinematic actor counts as dynamic too, since it also has a body. Use IsKinematic or
    // AcceptsForces to tell the two apart.
    bool isDynamic() const override { return m_Body != nullptr; }
    void raiseBodyFlag(NxBodyFlag flag) override { SetBodyFlags(m_BodyFlags | flag); }
    void clearBodyFlag(NxBodyFlag flag) override { SetBodyFlags(m_BodyFlags & ~NxU32(flag)); }
    bool readBodyFlag(NxBodyFlag flag) const override { return (m_BodyFlags & flag) != 0; }
    bool saveBodyToDesc(NxBodyDesc& desc) override;

    void setCMassOffsetLocalPose(const NxMat34& pose) override;
    void setCMassOffsetLocalPosition(const NxVec3& position) override;
    void setCMassOffsetLocalOrientation(const NxMat33& orientation) override;
    NxMat34 getCMassLocalPose() const override { return m_MassLocalPose; }
    NxVec3 getCMassLocalPosition() const override { return m_MassLocalPose.t; }
    NxMat33 getCMassLocalOrientation() const override { return m_MassLocalPose.M; }
    NxVec3 getCMassGlobalPosition() const override;
    void setMass(NxReal mass) override;
    NxReal getMass() const override { return m_Mass; }
    void setMassSpaceInertiaTensor(const NxVec3& inertia) override;
    NxVec3 getMassSpaceInertiaTensor() const override { return m_Inertia; }
    bool updateMassFromShapes(NxReal density, NxReal totalMass) override;

    // Stores the number without touching m_Body. Bullet bodies carry damping values of their own,
    // so a new value has no effect on the body through this call alone.
    void setLinearDamping(NxReal damping) override { m_LinearDamping = damping; }
    NxReal getLinearDamping() const override { return m_LinearDamping; }
    void setAngularDamping(NxReal damping) override { m_AngularDamping = damping; }
    NxReal getAngularDamping() const override { return m_AngularDamping; }
    void setLinearVelocity(const NxVec3& velocity) override;
    NxVec3 getLinearVelocity() const override;
    void setAngularVelocity(const NxVec3& velocity) override;
    NxVec3 getAngularVelocity() const override;
    void setMaxAngularVelocity(NxReal velocity) override { m_MaxAngularVelocity = velocity; }
    NxReal getMaxAngularVelocity() const override;
    NxVec3 getPointVelocity(const NxVec3& worldPoint) const override;
    NxVec3 getLocalPointVelocity(const NxVec3& localPoint) const override;

    void addForce(const NxVec3& force, NxForceMode mode, bool wakeup) override;
    void addLocalForce(const NxVec3& force, NxForceMode mode, bool wakeup) override;
    void addTorque(const NxVec3& torque, NxForceMode mode, bool wakeup) override;
    void addLocalTorque(const NxVec3& torque, NxForceMode mode, bool wakeup) override;
    void addForceAtPos(const NxVec3& force, const NxVec3& position, NxForceMode mode, bool wakeup) override;

    bool isSleeping() const override;
    void wakeUp(NxReal wakeCounterValue) override;
    void putToSleep() override;
    void setSleepLinearVelocity(NxReal threshold) override;
    NxReal getSleepLinearVelocity() const override { return m_SleepLinearVelocity; }
    void setSleepAngularVelocity(NxReal threshold) override;
    NxReal getSleepAngularVelocity() const override { return m_SleepAngularVelocity; }
    // Zero is raised to 1, and the getter then reports 1 rather than the 0 that was passed in.
    void setSolverIterationCount(NxU32 count) override { m_SolverIterations = count < 1 ? 1 : count; }
    NxU32 getSolverIterationCount() const override { return m_SolverIterations; }

    NxU32 linearSweep(const NxVec3& motion, NxU32 flags, void* userData, NxU32 nbShapes, NxSweepQueryHit* shapes,
                      NxUserEntityReport<NxSweepQueryHit>* callback) override;

    // Kit-internal.
    BulletScene& Scene() const { return m_Scene; }
    uint32_t Serial() const { return m_Serial; }
    btRigidBody* Body() const { return m_Body.get(); }
    // The body is tested first, so a static actor answers false even if the kinematic bit is set
    // in m_BodyFlags.
    bool IsKinematic() const { return m_Body && (m_BodyFlags & NX_BF_KINEMATIC); }
    // Not the plain opposite of isSleeping: a static actor is never awake, whatever isSleeping
    // reports for it.
    bool IsAwake() const { return m_Body && !isSleeping(); }
    // Asks the shapes afresh on each call, so there is no cached answer to invalidate when a shape
    // changes. An actor without shapes has no trigger.
    bool HasTrigger() const {
        for (const BulletShapeCore* core : m_Cores) {
            if (core->IsTrigger()) return true;
        }
        return false;
    }
    const std::vector<BulletShapeCore*>& Cores() const { return m_Cores; }
    // The shape of a compound child, or of a static collision object.
    BulletShapeCore* CoreOfChild(int childIndex) const;
    void ShapeChanged(BulletShapeCore& core);
    void ShapePoseChanged(BulletShapeCore& core);
    void BeforeStep(NxReal elapsedTime);
    void BeforeSubstep();
    void AfterSubstep(NxReal timeStep);
    void AfterStep();

private:
    void AddObjectsToWorld();
    void RemoveObjectsFromWorld();
    void RebuildCompound();
    void PlaceStaticObjects();
    void ApplyMassToBody();
    void ApplyBodyFlags();
    void ApplySleepThresholds();
    void ApplyContinuousCollision();
    void SetBodyFlags(NxU32 flags);
    void SetActorFlags(NxU32 flags);
    void SetBodyTransform(const btTransform& transform, bool teleport);
    // Static and kinematic actors both answer false: the first has no body, and the second is
    // driven by poses instead of forces.
    bool AcceptsForces() const { return m_Body && !(m_BodyFlags & NX_BF_KINEMATIC); }
    // Rotates without translating, so it suits directions such as forces and torques but not
    // points. With an identity rotation and a position of (5, 0, 0), the local vector (1, 0, 0)
    // stays (1, 0, 0) and does not become (6, 0, 0).
    NxVec3 ToWorld(const NxVec3& local) const { return getGlobalPose().M * local; }
    void AddLinear(const NxVec3& force, NxForceMode mode, bool wakeup);
    void AddAngular(const NxVec3& torque, NxForceMode mode, bool wakeup);
    void AwaitStep();
    void SetMassLocalPose(const NxMat34& pose);

    BulletScene& m_Scene;
    const uint32_t m_Serial;
    // This vector owns the shapes. m_ShapePointers exists beside it because getShapes must return
    // a plain array of NxShape*, and m_Cores lists the same shapes by their Bullet side. A change
    // to one list has to be matched in the others.
    std::vector<std::unique_ptr<NxShape>> m_Shapes;
    std::vector<NxShape*> m_ShapePointers;
    std::vector<BulletShapeCore*> m_Cores;
    NxActorGroup m_Group;
    NxU32 m_ActorFlags;

    NxMat34 m_StaticPose;
    std::unique_ptr<btRigidBody> m_Body;
    // Bullet bodies keep a plain pointer to their shape and do not own it. Members are destroyed
    // in reverse order, so the compound goes before m_Body, and the body must be out of the world
    // by then.
    std::unique_ptr<btCompoundShape> m_Compound;
    NxMat34 m_MassLocalPose;
    // Has to be updated together with m_MassLocalPose, because a stale true would hide an offset
    // between the body and the actor.
    bool m_MassAtOrigin = true;  // m_MassLocalPose is the identity
    NxReal m_Mass = 0;
    NxVec3 m_Inertia{1, 1, 1};
    NxU32 m_BodyFlags = 0;
    NxReal m_LinearDamping = 0, m_AngularDamping = 0;
    // Starts at -1, which no real speed can be, so a limit that was never set stays distinct from
    // a limit of 0. The sleep thresholds below start the same way.
    NxReal m_MaxAngularVelocity = -1;
    NxReal m_SleepLinearVelocity = -1, m_SleepAngularVelocity = -1;
    NxU32 m_SolverIterations = 4;
    NxReal m_ContactReportThreshold = NX_MAX_REAL;
    // Continuous collision: Bullet clamps only bodies of one convex shape, so compound bodies
    // sweep a sphere of this radius over each substep's motion here.
    NxReal m_SweptRadius = 0;
    // Does not keep the core alive, so it must not be followed once that shape has been released.
    const BulletShapeCore* m_SweptCore = nullptr;
    btVector3 m_SubstepStart{0, 0, 0};
    bool m_HasTarget = false;
    bool m_AwaitsStep = false;  // listed with the scene for BeforeStep
    // The default constructor of btTransform leaves its contents unset, so this is meaningful only
    // while m_HasTarget is true.
    btTransform m_Target;
    // The explicit zeros matter, because btVector3 does not clear itself on default construction.
    btVector3 m_SmoothForce{0, 0, 0}, m_SmoothTorque{0, 0, 0};
};
