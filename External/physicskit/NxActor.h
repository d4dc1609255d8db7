/*
 * Declares the actor as an abstract interface, together with the plain structs and flags that
 * describe, change and query it. An NxActorDesc gathers shape descriptions, a pose and an optional
 * NxBodyDesc; once the actor exists, the same properties are reached through the virtual methods
 * of NxActor. Sweeps hand their results back as NxSweepQueryHit records, in a caller's array or
 * through a report object.
 */
#pragma once

#include "External/physicskit/NxShape.h"

#include <vector>

class NxScene;

// Single bits, combined in NxBodyDesc::flags, save for the two masks that join three axes each.
enum NxBodyFlag {
    NX_BF_DISABLE_GRAVITY = 0x1,
    NX_BF_FROZEN_POS_X = 0x2,
    NX_BF_FROZEN_POS_Y = 0x4,
    NX_BF_FROZEN_POS_Z = 0x8,
    NX_BF_FROZEN_ROT_X = 0x10,
    NX_BF_FROZEN_ROT_Y = 0x20,
    NX_BF_FROZEN_ROT_Z = 0x40,
    // The three position bits together: 0x2 | 0x4 | 0x8 = 0xE. A changed axis bit must be changed
    // here too.
    NX_BF_FROZEN_POS = 0xE,
    // Likewise for rotation: 0x10 | 0x20 | 0x40 = 0x70.
    NX_BF_FROZEN_ROT = 0x70,
    NX_BF_KINEMATIC = 0x80,
    NX_BF_VISUALIZATION = 0x100,
    NX_BF_FILTER_SLEEP_VEL = 0x400,
    NX_BF_ENERGY_SLEEP_TEST = 0x800,
};

// These bits overlap in value with NxBodyFlag: 0x1 disables collision here but gravity there. Both
// structs hold their flags as plain NxU32, so the compiler does not catch a mix-up.
enum NxActorFlag {
    NX_AF_DISABLE_COLLISION = 0x1,
    NX_AF_DISABLE_RESPONSE = 0x2,
    NX_AF_LOCK_COM = 0x4,
    NX_AF_FLUID_DISABLE_COLLISION = 0x8,
    NX_AF_CONTACT_MODIFICATION = 0x10,
    NX_AF_FORCE_CONE_FRICTION = 0x20,
};

// Consecutive values, not bits, so they cannot be combined. The mode decides whether mass and time
// step count: for mass 2 and a step of 0.02, a value of 10 changes the speed by 0.1 as a force, 5
// as an impulse, 10 as a velocity change and 0.2 as an acceleration.
enum NxForceMode {
    NX_FORCE = 0,
    NX_IMPULSE = 1,
    NX_VELOCITY_CHANGE = 2,
    NX_SMOOTH_IMPULSE = 3,
    NX_SMOOTH_VELOCITY_CHANGE = 4,
    NX_ACCELERATION = 5,
};

// Bits for the flags argument of linearSweep. Shape flags such as NX_SF_DISABLE_COLLISION share
// the prefix, and the NxU32 parameter accepts either kind.
enum NxSweepFlags {
    NX_SF_STATICS = 0x1,
    NX_SF_DYNAMICS = 0x2,
    NX_SF_ASYNC = 0x4,
    NX_SF_ALL_HITS = 0x8,
};

struct NxBodyDesc {
    NxMat34 massLocalPose;
    NxVec3 massSpaceInertia;
    // Zero means no mass is given, which leaves it to the density of the shapes.
    NxReal mass = 0;
    NxVec3 linearVelocity;
    NxVec3 angularVelocity;
    NxReal wakeUpCounter = 0.4f;
    NxReal linearDamping = 0;
    NxReal angularDamping = 0.05f;
    NxReal maxAngularVelocity = -1;  // -1: the SDK's parameter
    NxReal CCDMotionThreshold = 0;
    NxU32 flags = NX_BF_VISUALIZATION;
    NxReal sleepLinearVelocity = -1;  // -1: the SDK's parameter
    NxReal sleepAngularVelocity = -1;
    NxU32 solverIterationCount = 4;
    NxReal sleepEnergyThreshold = -1;
    NxReal sleepDamping = 0;
    // At this default no finite force exceeds the threshold; lower it to have one that can be
    // passed.
    NxReal contactReportThreshold = NX_MAX_REAL;

    // Assigning a fresh object keeps the initializers above as the one place where defaults are
    // set.
    void setToDefault() { *this = NxBodyDesc(); }
    // A dynamic body needs a positive mass (or shapes with density) and finite values.
    bool isValid() const;
};

struct NxActorDesc {
    // The pointers are not owned: neither destruction nor setToDefault deletes the descriptions,
    // so the caller keeps them alive while this one is in use.
    std::vector<NxShapeDesc*> shapes;
    // Null describes a static actor. The body description is borrowed just like the shapes.
    const NxBodyDesc* body = nullptr;
    NxReal density = 0;
    NxU32 flags = 0;
    NxActorGroup group = 0;
    NxMat34 globalPose;
    void* userData = nullptr;
    // Only the pointer is held here, so the text must live as long as the description is used.
    const char* name = nullptr;

    void setToDefault() { *this = NxActorDesc(); }
    bool isValid() const;
};

struct NxSweepQueryHit {
    // For a motion 10 units long, 0.25 means contact after 2.5 units.
    NxReal t = 0;  // fraction of the motion
    // The shape that was struck; sweepShape is the moving actor's own shape that struck it.
    NxShape* hitShape = nullptr;
    NxShape* sweepShape = nullptr;
    void* userData = nullptr;
    NxU32 internalFaceID = 0;
    NxU32 faceID = 0;
    NxVec3 point;
    NxVec3 normal;
};

// Results come in batches: entities points to count elements, so an implementation must loop over
// them rather than read just the first.
template <class T>
class NxUserEntityReport {
public:
    virtual ~NxUserEntityReport() = default;
    // Answers whether to go on.
    virtual bool onEvent(NxU32 count, T* entities) = 0;
};

class NxActor {
public:
    virtual ~NxActor() = default;
    virtual NxScene& getScene() const = 0;

    // The set methods place the actor at once, while the move methods below give a kinematic actor
    // a target to travel to.
    virtual void setGlobalPose(const NxMat34& pose) = 0;
    virtual void setGlobalPosition(const NxVec3& position) = 0;
    virtual void setGlobalOrientation(const NxMat33& orientation) = 0;
    virtual void setGlobalOrientationQuat(const NxQuat& orientation) = 0;
    virtual NxMat34 getGlobalPose() const = 0;
    virtual NxVec3 getGlobalPosition() const = 0;
    virtual NxMat33 getGlobalOrientation() const = 0;
    virtual NxQuat getGlobalOrientationQuat() const = 0;
    // Kinematic targets, reached by the next simulation step.
    virtual void moveGlobalPose(const NxMat34& pose) = 0;
    virtual void moveGlobalPosition(const NxVec3& position) = 0;
    virtual void moveGlobalOrientation(const NxMat33& orientation) = 0;
    virtual void moveGlobalOrientationQuat(const NxQuat& orientation) = 0;

    virtual NxShape* createShape(const NxShapeDesc& desc) = 0;
    // The reference, and any pointer to the same shape, must not be used after this call.
    virtual void releaseShape(NxShape& shape) = 0;
    virtual NxU32 getNbShapes() const = 0;
    // The array holds getNbShapes entries. Fetch pointer and count again after createShape or
    // releaseShape instead of keeping them.
    virtual NxShape* const* getShapes() const = 0;

    virtual void setGroup(NxActorGroup group) = 0;
    virtual NxActorGroup getGroup() const = 0;
    virtual void raiseActorFlag(NxActorFlag flag) = 0;
    virtual void clearActorFlag(NxActorFlag flag) = 0;
    virtual bool readActorFlag(NxActorFlag flag) const = 0;

    virtual bool isDynamic() const = 0;
    virtual void raiseBodyFlag(NxBodyFlag flag) = 0;
    virtual void clearBodyFlag(NxBodyFlag flag) = 0;
    virtual bool readBodyFlag(NxBodyFlag flag) const = 0;
    virtual bool saveBodyToDesc(NxBodyDesc& desc) = 0;

    // Poses named Local are relative to the actor's frame, not to the world.
    virtual void setCMassOffsetLocalPose(const NxMat34& pose) = 0;
    virtual void setCMassOffsetLocalPosition(const NxVec3& position) = 0;
    virtual void setCMassOffsetLocalOrientation(const NxMat33& orientation) = 0;
    virtual NxMat34 getCMassLocalPose() const = 0;
    virtual NxVec3 getCMassLocalPosition() const = 0;
    virtual NxMat33 getCMassLocalOrientation() const = 0;
    virtual NxVec3 getCMassGlobalPosition() const = 0;
    virtual void setMass(NxReal mass) = 0;
    virtual NxReal getMass() const = 0;
    // Three values suffice because the tensor is diagonal in the mass frame, whose axes
    // getCMassLocalOrientation gives.
    virtual void setMassSpaceInertiaTensor(const NxVec3& inertia) = 0;
    virtual NxVec3 getMassSpaceInertiaTensor() const = 0;
    // Mass, centre and inertia from the shapes that are not triggers: by density, or scaled
    // to the total mass when it is positive.
    virtual bool updateMassFromShapes(NxReal density, NxReal totalMass) = 0;

    virtual void setLinearDamping(NxReal damping) = 0;
    virtual NxReal getLinearDamping() const = 0;
    virtual void setAngularDamping(NxReal damping) = 0;
    virtual NxReal getAngularDamping() const = 0;
    virtual void setLinearVelocity(const NxVec3& velocity) = 0;
    virtual NxVec3 getLinearVelocity() const = 0;
    virtual void setAngularVelocity(const NxVec3& velocity) = 0;
    virtual NxVec3 getAngularVelocity() const = 0;
    virtual void setMaxAngularVelocity(NxReal velocity) = 0;
    virtual NxReal getMaxAngularVelocity() const = 0;
    // Includes the spin: linear velocity plus angular velocity crossed with the offset from the
    // centre of mass. The next method takes its point in the actor's frame instead.
    virtual NxVec3 getPointVelocity(const NxVec3& worldPoint) const = 0;
    virtual NxVec3 getLocalPointVelocity(const NxVec3& localPoint) const = 0;

    // Default arguments of virtual methods follow the static type of the call, so an override
    // should repeat the same defaults.
    virtual void addForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wakeup = true) = 0;
    virtual void addLocalForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wakeup = true) = 0;
    virtual void addTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE, bool wakeup = true) = 0;
    virtual void addLocalTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE, bool wakeup = true) = 0;
    // Off the centre of mass this also turns the body, by the torque of offset cross force.
    virtual void addForceAtPos(const NxVec3& force, const NxVec3& position, NxForceMode mode = NX_FORCE,
                               bool wakeup = true) = 0;

    virtual bool isSleeping() const = 0;
    // The default matches NxBodyDesc::wakeUpCounter; change the two together.
    virtual void wakeUp(NxReal wakeCounterValue = 0.4f) = 0;
    virtual void putToSleep() = 0;
    virtual void setSleepLinearVelocity(NxReal threshold) = 0;
    virtual NxReal getSleepLinearVelocity() const = 0;
    virtual void setSleepAngularVelocity(NxReal threshold) = 0;
    virtual NxReal getSleepAngularVelocity() const = 0;
    virtual void setSolverIterationCount(NxU32 count) = 0;
    virtual NxU32 getSolverIterationCount() const = 0;

    // Sweeps the actor's convex shapes along motion; answers the number of hits written.
    virtual NxU32 linearSweep(const NxVec3& motion, NxU32 flags, void* userData, NxU32 nbShapes,
                              NxSweepQueryHit* shapes, NxUserEntityReport<NxSweepQueryHit>* callback) = 0;

    // A plain pointer for the caller's use; the destructor here does not free it.
    void* userData = nullptr;
};
