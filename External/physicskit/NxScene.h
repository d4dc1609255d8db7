/*
 * Declares the scene interface: it owns the simulated objects, steps them, answers spatial queries
 * and reports events through callbacks. A frame runs simulate first and fetchResults after it, and
 * it is the second call that delivers the contact, trigger and joint reports of the step. Contact
 * reports carry a nested stream of shape pairs, patches and points, walked with an iterator.
 * Actors, joints, materials and queries are pure virtual, while cloth is implemented once in the
 * base class over a set the scene holds.
 */
#pragma once

#include "External/physicskit/NxActor.h"
#include "External/physicskit/NxJoint.h"
#include "External/physicskit/NxMaterial.h"

#include <memory>
#include <vector>

class NxPhysicsSDK;
class NxJoint;
class NxCloth;
class NxClothSet;
struct NxClothDesc;

enum NxTimeStepMethod { NX_TIMESTEP_FIXED = 0, NX_TIMESTEP_VARIABLE = 1 };
// These share a prefix with the shape flags but are a separate set: 0x40 here concerns the scene
// mutex, while 0x40 on a shape disables ray casting.
enum NxSceneFlags { NX_SF_DISABLE_SSE = 0x1, NX_SF_DISABLE_COLLISIONS = 0x2, NX_SF_DISABLE_SCENE_MUTEX = 0x40 };
// Both names have the value 1, so waiting for rigid bodies and waiting for everything are the same
// request.
enum NxSimulationStatus { NX_RIGID_BODY_FINISHED = 0x1, NX_ALL_FINISHED = 0x1 };

enum NxContactPairFlag {
    NX_IGNORE_PAIR = 0x1,
    NX_NOTIFY_ON_START_TOUCH = 0x2,
    NX_NOTIFY_ON_END_TOUCH = 0x4,
    NX_NOTIFY_ON_TOUCH = 0x8,
    // The three notify bits together, 0x2 + 0x4 + 0x8 = 0xE. The ignore bit is left out, so asking
    // for all reports does not also switch the pair off.
    NX_NOTIFY_ALL = 0xE,
};

// The values match the shape flags NX_TRIGGER_ON_ENTER, NX_TRIGGER_ON_LEAVE and NX_TRIGGER_ON_STAY
// bit for bit.
enum NxTriggerFlag { NX_TRIGGER_ENTER = 0x1, NX_TRIGGER_LEAVE = 0x2, NX_TRIGGER_STAY = 0x4 };

// Flags of one shape pair in a contact stream: a shape released before the report was
// delivered is marked and given as null.
enum NxShapePairStreamFlags { NX_SPF_SHAPE0_DELETED = 0x8, NX_SPF_SHAPE1_DELETED = 0x10 };

struct NxContactPoint {
    NxVec3 point;
    NxReal separation = 0;
    NxReal normalForce = 0;
};

// Points that share one contact normal; a shape pair touching on two differently facing surfaces
// needs two patches.
struct NxContactPatch {
    NxVec3 normal;
    std::vector<NxContactPoint> points;
};

struct NxContactShapePair {
    NxShape* shapes[2] = {nullptr, nullptr};
    NxU32 flags = 0;
    std::vector<NxContactPatch> patches;
};

// The contact stream of one actor pair: shape pairs, their patches, their points.
struct NxContactStream {
    std::vector<NxContactShapePair> pairs;
};
typedef const NxContactStream* NxConstContactStream;

// A forward cursor over a stream it does not own, so the stream has to outlive it. Use three
// nested loops: goNextPair, then goNextPatch, then goNextPoint, and read the getters of a level
// only after the call for that level has answered true.
class NxContactStreamIterator {
public:
    explicit NxContactStreamIterator(NxConstContactStream stream) : m_Stream(stream) {}
    // Copes with a null stream by answering 0. The other inline getters follow the pointer without
    // a check.
    NxU32 getNumPairs() const { return m_Stream ? static_cast<NxU32>(m_Stream->pairs.size()) : 0; }
    bool goNextPair();
    bool goNextPatch();
    bool goNextPoint();
    NxShape* getShape(NxU32 index) const { return Pair().shapes[index]; }
    NxU32 getShapeFlags() const { return Pair().flags; }
    NxU32 getNumPatches() const { return static_cast<NxU32>(Pair().patches.size()); }
    const NxVec3& getPatchNormal() const { return Patch().normal; }
    NxU32 getNumPoints() const { return static_cast<NxU32>(Patch().points.size()); }
    const NxVec3& getPoint() const { return Point().point; }
    NxReal getSeparation() const { return Point().separation; }
    NxReal getPointNormalForce() const { return Point().normalForce; }

private:
    // The three helpers build on each other: a point is looked up in the current patch, which is
    // looked up in the current pair. None of them checks its index.
    const NxContactShapePair& Pair() const { return m_Stream->pairs[m_Pair]; }
    const NxContactPatch& Patch() const { return Pair().patches[m_Patch]; }
    const NxContactPoint& Point() const { return Patch().points[m_Point]; }

    NxConstContactStream m_Stream;
    // All three start before the first element. Reading a getter at -1 would index outside the
    // vector, which is why an advance has to come first.
    int m_Pair = -1, m_Patch = -1, m_Point = -1;
};

struct NxContactPair {
    NxActor* actors[2] = {nullptr, nullptr};
    NxConstContactStream stream = nullptr;
    NxVec3 sumNormalForce;
    NxVec3 sumFrictionForce;
    // Runs parallel to actors: entry 0 speaks of actors[0] and entry 1 of actors[1]. Look here
    // before using an actor pointer from the pair.
    bool isDeletedActor[2] = {false, false};
};

class NxUserTriggerReport {
public:
    virtual ~NxUserTriggerReport() = default;
    virtual void onTrigger(NxShape& triggerShape, NxShape& otherShape, NxTriggerFlag status) = 0;
};

class NxUserContactReport {
public:
    virtual ~NxUserContactReport() = default;
    virtual void onContactNotify(NxContactPair& pair, NxU32 events) = 0;
};

class NxUserNotify {
public:
    virtual ~NxUserNotify() = default;
    // Answers whether the kit releases the joint.
    virtual bool onJointBreak(NxReal breakingImpulse, NxJoint& brokenJoint) = 0;
    // The array carries no length of its own; count gives the number of entries.
    virtual void onWake(NxActor** actors, NxU32 count) = 0;
    virtual void onSleep(NxActor** actors, NxU32 count) = 0;
};

class NxUserRaycastReport {
public:
    virtual ~NxUserRaycastReport() = default;
    // Answers whether to go on.
    virtual bool onHit(const NxRaycastHit& hit) = 0;
};

struct NxSceneDesc {
    NxVec3 gravity;
    NxUserNotify* userNotify = nullptr;
    NxUserTriggerReport* userTriggerReport = nullptr;
    NxUserContactReport* userContactReport = nullptr;
    // With these defaults the fixed method takes steps of 1/60 second, so an elapsed time of 1/30
    // second makes two. Eight such steps span about 0.133 seconds.
    NxReal maxTimestep = 1.0f / 60.0f;
    NxU32 maxIter = 8;
    NxTimeStepMethod timeStepMethod = NX_TIMESTEP_FIXED;
    NxU32 flags = 0;
    // Replaces the whole description, so the three report pointers go back to null as well. Call
    // it before filling in fields, not after.
    void setToDefault() { *this = NxSceneDesc(); }
    bool isValid() const;
};

// The base of each concrete scene. A new implementation supplies the pure virtual calls and
// inherits the cloth calls as they are.
class NxScene {
public:
    virtual ~NxScene() = default;
    virtual NxPhysicsSDK& getPhysicsSDK() = 0;
    virtual NxU32 getFlags() const = 0;

    virtual void setGravity(const NxVec3& gravity) = 0;
    virtual void getGravity(NxVec3& gravity) const = 0;
    virtual void setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method) = 0;
    virtual void getTiming(NxReal& maxTimestep, NxU32& maxIter, NxTimeStepMethod& method) const = 0;

    // Steps by elapsedTime (the fixed method in steps of the maximum time step); 0 only
    // brings poses, bounds and kinematic targets up to date for queries.
    virtual void simulate(NxReal elapsedTime) = 0;
    virtual void flushStream() = 0;
    // Delivers the step's reports; answers whether the step is finished.
    virtual bool fetchResults(NxSimulationStatus status, bool block = false, NxU32* errorState = nullptr) = 0;
    virtual bool checkResults(NxSimulationStatus status, bool block = false) = 0;
    virtual void flushCaches() = 0;

    virtual NxActor* createActor(const NxActorDesc& desc) = 0;
    virtual void releaseActor(NxActor& actor) = 0;
    virtual NxU32 getNbActors() const = 0;
    // Gives a bare array; its length comes from getNbActors.
    virtual NxActor** getActors() = 0;
    virtual NxU32 getNbStaticShapes() const = 0;
    virtual NxU32 getNbDynamicShapes() const = 0;
    virtual NxU32 getNbJoints() const = 0;

    virtual NxMaterial* createMaterial(const NxMaterialDesc& desc) = 0;
    virtual void releaseMaterial(NxMaterial& material) = 0;
    // Index 0 is the default material and always exists.
    virtual NxMaterial* getMaterialFromIndex(NxMaterialIndex index) = 0;
    virtual NxU32 getNbMaterials() const = 0;
    virtual NxMaterialIndex getHighestMaterialIndex() const = 0;

    // Collision filtering and reporting are set at several levels: collision groups of shapes are
    // switched on or off, while actor groups, single actor pairs and single shape pairs take a
    // word of flags.
    virtual void setGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2, bool enable) = 0;
    virtual bool getGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2) const = 0;
    virtual void setActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2, NxU32 flags) = 0;
    virtual NxU32 getActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2) const = 0;
    virtual void setActorPairFlags(NxActor& actor1, NxActor& actor2, NxU32 flags) = 0;
    virtual NxU32 getActorPairFlags(NxActor& actor1, NxActor& actor2) const = 0;
    virtual void setShapePairFlags(NxShape& shape1, NxShape& shape2, NxU32 flags) = 0;
    virtual NxU32 getShapePairFlags(NxShape& shape1, NxShape& shape2) const = 0;

    virtual void setUserTriggerReport(NxUserTriggerReport* report) = 0;
    virtual NxUserTriggerReport* getUserTriggerReport() const = 0;
    virtual void setUserContactReport(NxUserContactReport* report) = 0;
    virtual NxUserContactReport* getUserContactReport() const = 0;
    virtual void setUserNotify(NxUserNotify* notify) = 0;
    virtual NxUserNotify* getUserNotify() const = 0;

    // Queries: groups is the mask of collision groups looked at (bit n = group n).
    virtual bool raycastAnyShape(const NxRay& worldRay, NxShapesType shapesType, NxU32 groups = 0xFFFFFFFF,
                                 NxReal maxDist = NX_MAX_REAL) const = 0;
    // The shape comes back as the result and the details in hit. The default hintFlags has all
    // bits set and so asks for each field named in NxRaycastBit.
    virtual NxShape* raycastClosestShape(const NxRay& worldRay, NxShapesType shapesType, NxRaycastHit& hit,
                                         NxU32 groups = 0xFFFFFFFF, NxReal maxDist = NX_MAX_REAL,
                                         NxU32 hintFlags = 0xFFFFFFFF) const = 0;
    virtual NxU32 raycastAllShapes(const NxRay& worldRay, NxUserRaycastReport& report, NxShapesType shapesType,
                                   NxU32 groups = 0xFFFFFFFF, NxReal maxDist = NX_MAX_REAL,
                                   NxU32 hintFlags = 0xFFFFFFFF) const = 0;
    // Results have two ways out: an array given by the caller with room for nbShapes entries, or a
    // callback. motion holds both the direction and the length of the sweep.
    virtual NxU32 linearCapsuleSweep(const NxCapsule& worldCapsule, const NxVec3& motion, NxU32 flags,
                                     void* userData, NxU32 nbShapes, NxSweepQueryHit* shapes,
                                     NxUserEntityReport<NxSweepQueryHit>* callback,
                                     NxU32 activeGroups = 0xFFFFFFFF) = 0;
    virtual bool checkOverlapSphere(const NxSphere& worldSphere, NxShapesType shapeType = NX_ALL_SHAPES,
                                    NxU32 activeGroups = 0xFFFFFFFF) = 0;
    virtual bool checkOverlapCapsule(const NxCapsule& worldCapsule, NxShapesType shapeType = NX_ALL_SHAPES,
                                     NxU32 activeGroups = 0xFFFFFFFF) = 0;
    // Without accurate collision a shape is reported when its bounds touch the sphere.
    virtual NxU32 overlapSphereShapes(const NxSphere& worldSphere, NxShapesType shapeType, NxU32 nbShapes,
                                      NxShape** shapes, NxUserEntityReport<NxShape*>* callback,
                                      NxU32 activeGroups = 0xFFFFFFFF, bool accurateCollision = false) = 0;

    // Cloth (NxCloth.h) is the kit's own and kept alike by every scene; simulate steps it.
    NxCloth* createCloth(const NxClothDesc& desc);
    void releaseCloth(NxCloth& cloth);
    NxU32 getNbCloths() const;
    NxCloth** getCloths();

    // Joints: null for a description the kit finds invalid. Releasing an actor leaves its
    // joints unbound.
    virtual NxJoint* createJoint(const NxJointDesc& desc) = 0;
    virtual void releaseJoint(NxJoint& joint) = 0;

protected:
    // For use by derived classes: simulate is pure virtual, so a concrete scene steps its cloths
    // by passing the elapsed time on to this.
    void simulateCloths(NxReal elapsedTime);

private:
    // NxClothSet is only declared here. A shared_ptr picks up its deleter when it is given the
    // object, so the inline destructor above compiles without the full type; a unique_ptr would
    // need it there. The pointer starts out null.
    std::shared_ptr<NxClothSet> m_ClothSet;
};
