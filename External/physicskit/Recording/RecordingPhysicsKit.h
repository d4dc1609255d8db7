/*
 * Declares a physics kit made of plain data: methods that only read answer from members here,
 * while those that change something are declared and left to be defined elsewhere. Ownership runs
 * downwards through unique_ptr, from the SDK to its scenes, from a scene to its actors, materials
 * and joints, and from an actor to its shapes, with references pointing back up. Calls go to one
 * PhysicsCallRecord, reached through RecordedPhysics(). A test chooses what ray, sweep and overlap
 * queries report by filling public members beforehand, then reads the record and the members
 * afterwards.
 */
#pragma once

#include "External/physicskit/NxGroupCollisionMatrix.h"
#include "External/physicskit/NxPhysics.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A kit that simulates nothing and keeps every call with its numbers and every description
// it is handed, for the physics components' contract tests. Getters answer what was set.
struct RecordedCall {
    // A bare address, so calls on a scene, an actor or a shape fit in one list. Use it for
    // comparing, not for reaching the object, which may already have been released when the record
    // is read.
    const void* object;
    std::string name;
    // A double holds a float or a 32-bit integer exactly, so nothing is lost here. A float
    // argument keeps its float value though: 0.1f reads back as 0.10000000149, so compare with
    // 0.1f, not 0.1.
    std::vector<double> numbers;
};

class PhysicsCallRecord {
public:
    void Add(const void* object, const char* name, std::vector<double> numbers = {});
    // Hands out the live list, so a reference to one of its elements may dangle once another call
    // is added. Named returns copies, which stay valid.
    const std::vector<RecordedCall>& Calls() const { return m_Calls; }
    std::vector<RecordedCall> Named(const std::string& name) const;
    // Takes the size of the filtered copy, so a count cannot disagree with what Named returns for
    // the same name.
    size_t Count(const std::string& name) const { return Named(name).size(); }
    // Forgets calls and descriptions; the knobs stay.
    void Clear();

    // Knobs: make the SDK creation or the cooking start fail.
    bool refuseSDK = false;
    // Both knobs start off. Since Clear leaves them alone, a test that turns one on has to turn it
    // off again, or the next user of the same record meets the refusal.
    bool refuseCooking = false;

    NxU32 sdkVersion = 0;
    NxPhysicsSDKDesc sdkDesc;
    // Booleans instead of pointers, so the answer can be read after the allocator or the stream is
    // gone.
    bool sdkHadAllocator = false, sdkHadOutputStream = false;
    bool cookingHadAllocator = false, cookingHadOutputStream = false;

private:
    std::vector<RecordedCall> m_Calls;
};

// Needs no argument, so the kit's objects and the tests can reach the record without it being
// passed through the Nx interfaces, which have no place for it.
PhysicsCallRecord& RecordedPhysics();
const NxPhysicsKit& NxRecordingPhysicsKit();

// Shapes refer to their actor and actors to their scene before those classes are defined. A
// reference member needs no more than the name, but turning it into NxActor& or NxScene& needs the
// complete class, which is why RecordingActor::getScene has no body here.
class RecordingScene;
class RecordingActor;

// The description doubles as the live state: the getters read its fields, so a setter has to write
// there for its value to be seen.
class RecordingMaterial : public NxMaterial {
public:
    // Inside the parentheses desc is the parameter, outside it is the member, so the material
    // keeps its own copy and the caller's description may go away.
    RecordingMaterial(NxMaterialIndex index, const NxMaterialDesc& desc) : m_Index(index), desc(desc) {}
    NxMaterialIndex getMaterialIndex() override { return m_Index; }
    void loadFromDesc(const NxMaterialDesc& d) override;
    void saveToDesc(NxMaterialDesc& d) const override;
    void setDynamicFriction(NxReal value) override;
    NxReal getDynamicFriction() const override { return desc.dynamicFriction; }
    void setStaticFriction(NxReal value) override;
    NxReal getStaticFriction() const override { return desc.staticFriction; }
    void setRestitution(NxReal value) override;
    NxReal getRestitution() const override { return desc.restitution; }
    void setDynamicFrictionV(NxReal value) override;
    NxReal getDynamicFrictionV() const override { return desc.dynamicFrictionV; }
    void setStaticFrictionV(NxReal value) override;
    NxReal getStaticFrictionV() const override { return desc.staticFrictionV; }
    void setDirOfAnisotropy(const NxVec3& direction) override;
    NxVec3 getDirOfAnisotropy() const override { return desc.dirOfAnisotropy; }
    void setFlags(NxU32 flags) override;
    NxU32 getFlags() const override { return desc.flags; }
    void setFrictionCombineMode(NxCombineMode mode) override;
    NxCombineMode getFrictionCombineMode() const override { return desc.frictionCombineMode; }
    void setRestitutionCombineMode(NxCombineMode mode) override;
    NxCombineMode getRestitutionCombineMode() const override { return desc.restitutionCombineMode; }

    NxMaterialIndex m_Index;
    NxMaterialDesc desc;
};

// One shape of any kind: its kind's values live side by side.
class RecordingShapeState {
public:
    // Type, pose, flags, group, material, skeleton and skin width have counterparts in the base
    // description and no initializer below, so a constructor that skipped one would leave it
    // without a defined value. Sizes, meshes and scales exist just for some kinds and therefore
    // start with defaults.
    RecordingShapeState(RecordingActor& owner, const NxShapeDesc& desc);
    // Not owned. The actor holds its shapes, so it outlives this reference; being a reference, it
    // also ties the state to one actor for good.
    RecordingActor& actor;
    NxShapeType type;
    // Relative to the actor. No world pose is kept beside it, so there is no second copy to update
    // when the actor moves.
    NxMat34 localPose;
    NxU32 flags;
    NxCollisionGroup group;
    NxMaterialIndex material;
    NxCCDSkeleton* skeleton;
    NxReal skinWidth;
    NxReal radius = 0, height = 0;
    NxVec3 dimensions;
    // The kind's own flag word, kept apart from the general shape flags above because the bits of
    // the two may overlap.
    NxU32 kindFlags = 0;
    // Borrowed, not owned. The mesh getters below dereference these pointers without a test, so
    // the one that belongs to the shape's kind must be set before its getter is called; for the
    // other kinds they may stay null.
    NxConvexMesh* convexMesh = nullptr;
    NxTriangleMesh* triangleMesh = nullptr;
    NxHeightField* heightField = nullptr;
    NxReal heightScale = 1, rowScale = 1, columnScale = 1;
    // What the shape's own queries answer.
    bool raycastAnswer = false;
    NxRaycastHit raycastHit;
    bool overlapAnswer = false;
};

// Puts the shared methods between a kind's interface and its class. With the interface as the
// template's base, the sphere, box and other classes get them without inheriting NxShape twice.
// Methods without a body here must be defined or instantiated for a kind wherever that kind is
// constructed, or the program does not link.
template <class Interface>
class RecordingShapeOf : public Interface {
public:
    // The this-> is needed: userData comes from a base that depends on the template parameter, and
    // a plain name would not be looked up there.
    RecordingShapeOf(RecordingActor& actor, const NxShapeDesc& desc) : state(actor, desc) { this->userData = desc.userData; }
    NxActor& getActor() const override;
    NxShapeType getType() const override { return state.type; }
    void setGroup(NxCollisionGroup group) override;
    NxCollisionGroup getGroup() const override { return state.group; }
    void setMaterial(NxMaterialIndex index) override;
    NxMaterialIndex getMaterial() const override { return state.material; }
    void setFlag(NxShapeFlag flag, bool value) override;
    // Tests bits, not equality: with flags 5, asking for 4 gives true and asking for 2 gives
    // false. A mask of several bits gives true as soon as one of them is set.
    bool getFlag(NxShapeFlag flag) const override { return (state.flags & flag) != 0; }
    NxU32 getFlags() const override { return state.flags; }
    void setLocalPose(const NxMat34& pose) override;
    NxMat34 getLocalPose() const override { return state.localPose; }
    void setGlobalPose(const NxMat34& pose) override;
    NxMat34 getGlobalPose() const override;
    void getWorldBounds(NxBounds3& bounds) const override;
    bool raycast(const NxRay& worldRay, NxReal maxDist, NxU32 hintFlags, NxRaycastHit& hit, bool firstHit) const override;
    bool checkOverlapSphere(const NxSphere& worldSphere) const override;
    void setCCDSkeleton(NxCCDSkeleton* skeleton) override;
    NxCCDSkeleton* getCCDSkeleton() const override { return state.skeleton; }
    NxReal getSkinWidth() const override { return state.skinWidth; }

    // Mutable, so that a const query, or a test holding a const shape, can still change the state
    // and the answers planted in it.
    mutable RecordingShapeState state;
};

// Inherits the constructor taking an actor and the base description, as the other kinds do, so
// they can all be built with the same two arguments.
class RecordingSphereShape : public RecordingShapeOf<NxSphereShape> {
public:
    using RecordingShapeOf::RecordingShapeOf;
    void setRadius(NxReal radius) override;
    NxReal getRadius() const override { return state.radius; }
};

// Sizes are half extents: a box of 2 x 1 x 4 is set and answered as (1, 0.5, 2).
class RecordingBoxShape : public RecordingShapeOf<NxBoxShape> {
public:
    using RecordingShapeOf::RecordingShapeOf;
    void setDimensions(const NxVec3& halfExtents) override;
    NxVec3 getDimensions() const override { return state.dimensions; }
};

// Height is the distance between the centres of the two caps, so the full length is height + 2 *
// radius: 1.4 with radius 0.3 gives 2.0.
class RecordingCapsuleShape : public RecordingShapeOf<NxCapsuleShape> {
public:
    using RecordingShapeOf::RecordingShapeOf;
    void setDimensions(NxReal radius, NxReal height) override;
    void setRadius(NxReal radius) override;
    NxReal getRadius() const override { return state.radius; }
    void setHeight(NxReal height) override;
    NxReal getHeight() const override { return state.height; }
    void setFlags(NxU32 flags) override;
    // Answers the capsule's own word, not state.flags, and does so through an NxShape pointer too,
    // as it overrides the same method. To test a general shape flag call getFlag, which reads the
    // other word.
    NxU32 getFlags() const override { return state.kindFlags; }
};

class RecordingConvexShape : public RecordingShapeOf<NxConvexShape> {
public:
    using RecordingShapeOf::RecordingShapeOf;
    NxConvexMesh& getConvexMesh() override { return *state.convexMesh; }
    bool saveToDesc(NxConvexShapeDesc& desc) const override;
};

class RecordingTriangleMeshShape : public RecordingShapeOf<NxTriangleMeshShape> {
public:
    using RecordingShapeOf::RecordingShapeOf;
    NxTriangleMesh& getTriangleMesh() override { return *state.triangleMesh; }
    bool saveToDesc(NxTriangleMeshShapeDesc& desc) const override;
};

// Has no setters of its own: the field and its three scales are fixed by what the shape was
// created with. The scales start at 1, which leaves samples unscaled.
class RecordingHeightFieldShape : public RecordingShapeOf<NxHeightFieldShape> {
public:
    using RecordingShapeOf::RecordingShapeOf;
    NxHeightField& getHeightField() const override { return *state.heightField; }
    NxReal getHeightScale() const override { return state.heightScale; }
    NxReal getRowScale() const override { return state.rowScale; }
    NxReal getColumnScale() const override { return state.columnScale; }
};

// Two members carry the motion state: pose for where the actor is and body for mass, velocities,
// damping and sleep thresholds. The getters derive their answers from these two, so position,
// orientation and matrix cannot disagree with one another.
class RecordingActor : public NxActor {
public:
    RecordingActor(RecordingScene& scene, const NxActorDesc& desc);
    NxScene& getScene() const override;
    void setGlobalPose(const NxMat34& pose) override;
    void setGlobalPosition(const NxVec3& position) override;
    void setGlobalOrientation(const NxMat33& orientation) override;
    void setGlobalOrientationQuat(const NxQuat& orientation) override;
    NxMat34 getGlobalPose() const override { return pose; }
    NxVec3 getGlobalPosition() const override { return pose.t; }
    NxMat33 getGlobalOrientation() const override { return pose.M; }
    // Worked out from the matrix at every call. As q and -q give the same matrix, the sign handed
    // to the setter cannot be told afterwards; compare rotations, not components.
    NxQuat getGlobalOrientationQuat() const override { return pose.M.toQuat(); }
    void moveGlobalPose(const NxMat34& target) override;
    void moveGlobalPosition(const NxVec3& position) override;
    void moveGlobalOrientation(const NxMat33& orientation) override;
    void moveGlobalOrientationQuat(const NxQuat& orientation) override;
    NxShape* createShape(const NxShapeDesc& desc) override;
    void releaseShape(NxShape& shape) override;
    NxU32 getNbShapes() const override { return static_cast<NxU32>(shapePointers.size()); }
    // Points into shapePointers, so the array is good until a shape is created or released. With
    // no shapes the pointer may be null, so take the count from getNbShapes first.
    NxShape* const* getShapes() const override { return shapePointers.data(); }
    void setGroup(NxActorGroup value) override;
    NxActorGroup getGroup() const override { return group; }
    void raiseActorFlag(NxActorFlag flag) override;
    void clearActorFlag(NxActorFlag flag) override;
    bool readActorFlag(NxActorFlag flag) const override { return (actorFlags & flag) != 0; }
    bool isDynamic() const override { return dynamic; }
    void raiseBodyFlag(NxBodyFlag flag) override;
    void clearBodyFlag(NxBodyFlag flag) override;
    bool readBodyFlag(NxBodyFlag flag) const override { return (body.flags & flag) != 0; }
    bool saveBodyToDesc(NxBodyDesc& desc) override;
    void setCMassOffsetLocalPose(const NxMat34& value) override;
    void setCMassOffsetLocalPosition(const NxVec3& position) override;
    void setCMassOffsetLocalOrientation(const NxMat33& orientation) override;
    NxMat34 getCMassLocalPose() const override { return body.massLocalPose; }
    NxVec3 getCMassLocalPosition() const override { return body.massLocalPose.t; }
    NxMat33 getCMassLocalOrientation() const override { return body.massLocalPose.M; }
    // The mass frame is local to the actor, so its offset goes through the whole pose. With the
    // actor at (0, 3, 0) and an offset of (1, 0, 0), the answer is (1, 3, 0) unrotated and (0, 4,
    // 0) after a quarter turn about Z.
    NxVec3 getCMassGlobalPosition() const override { return pose * body.massLocalPose.t; }
    void setMass(NxReal mass) override;
    NxReal getMass() const override { return body.mass; }
    void setMassSpaceInertiaTensor(const NxVec3& inertia) override;
    NxVec3 getMassSpaceInertiaTensor() const override { return body.massSpaceInertia; }
    bool updateMassFromShapes(NxReal density, NxReal totalMass) override;
    void setLinearDamping(NxReal damping) override;
    NxReal getLinearDamping() const override { return body.linearDamping; }
    void setAngularDamping(NxReal damping) override;
    NxReal getAngularDamping() const override { return body.angularDamping; }
    void setLinearVelocity(const NxVec3& velocity) override;
    NxVec3 getLinearVelocity() const override { return body.linearVelocity; }
    void setAngularVelocity(const NxVec3& velocity) override;
    NxVec3 getAngularVelocity() const override { return body.angularVelocity; }
    void setMaxAngularVelocity(NxReal velocity) override;
    NxReal getMaxAngularVelocity() const override { return body.maxAngularVelocity; }
    NxVec3 getPointVelocity(const NxVec3& worldPoint) const override;
    NxVec3 getLocalPointVelocity(const NxVec3& localPoint) const override;
    void addForce(const NxVec3& force, NxForceMode mode, bool wakeup) override;
    void addLocalForce(const NxVec3& force, NxForceMode mode, bool wakeup) override;
    void addTorque(const NxVec3& torque, NxForceMode mode, bool wakeup) override;
    void addLocalTorque(const NxVec3& torque, NxForceMode mode, bool wakeup) override;
    void addForceAtPos(const NxVec3& force, const NxVec3& position, NxForceMode mode, bool wakeup) override;
    bool isSleeping() const override { return sleeping; }
    void wakeUp(NxReal wakeCounterValue) override;
    void putToSleep() override;
    void setSleepLinearVelocity(NxReal threshold) override;
    NxReal getSleepLinearVelocity() const override { return body.sleepLinearVelocity; }
    void setSleepAngularVelocity(NxReal threshold) override;
    NxReal getSleepAngularVelocity() const override { return body.sleepAngularVelocity; }
    void setSolverIterationCount(NxU32 count) override;
    NxU32 getSolverIterationCount() const override { return body.solverIterationCount; }
    NxU32 linearSweep(const NxVec3& motion, NxU32 flags, void* userData, NxU32 nbShapes, NxSweepQueryHit* shapes,
                      NxUserEntityReport<NxSweepQueryHit>* callback) override;

    RecordingScene& scene;
    bool dynamic;
    // Present for static actors too, so getMass and the velocity getters answer there as well;
    // check isDynamic before giving those numbers a meaning.
    NxBodyDesc body;  // the body description as created, kept up to date by the setters
    NxMat34 pose;
    NxActorGroup group;
    NxU32 actorFlags;
    bool sleeping = false;
    NxReal wakeCounter;
    // Owns the shapes through the base interface, so deleting them relies on NxShape having a
    // virtual destructor.
    std::vector<std::unique_ptr<NxShape>> shapes;
    // The same shapes as raw pointers, because getShapes must hand out a contiguous array of
    // NxShape*, which a vector of unique_ptr cannot provide. Both vectors have to change together,
    // or getNbShapes counts shapes that no longer exist.
    std::vector<NxShape*> shapePointers;
};

class RecordingScene : public NxScene {
public:
    RecordingScene(NxPhysicsSDK& sdk, const NxSceneDesc& desc);
    NxPhysicsSDK& getPhysicsSDK() override { return m_SDK; }
    NxU32 getFlags() const override { return desc.flags; }
    void setGravity(const NxVec3& gravity) override;
    // The parameter hides the member, so this-> is what makes the value reach the caller; without
    // it the parameter would be assigned to itself.
    void getGravity(NxVec3& gravity) const override { gravity = this->gravity; }
    void setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method) override;
    void getTiming(NxReal& maxTimestep, NxU32& maxIter, NxTimeStepMethod& method) const override;
    void simulate(NxReal elapsedTime) override;
    void flushStream() override;
    bool fetchResults(NxSimulationStatus status, bool block, NxU32* errorState) override;
    // Results are ready at once, so a caller that polls in a loop leaves it on the first pass.
    // Like the other methods with a body here, it adds nothing to the record.
    bool checkResults(NxSimulationStatus, bool) override { return true; }
    void flushCaches() override;
    NxActor* createActor(const NxActorDesc& desc) override;
    void releaseActor(NxActor& actor) override;
    NxU32 getNbActors() const override { return static_cast<NxU32>(actorPointers.size()); }
    // Points into actorPointers and is invalidated when actors are created or released. Copy the
    // list before a loop that releases actors.
    NxActor** getActors() override { return actorPointers.data(); }
    NxU32 getNbStaticShapes() const override;
    NxU32 getNbDynamicShapes() const override;
    NxU32 getNbJoints() const override { return static_cast<NxU32>(joints.size()); }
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
    void setUserTriggerReport(NxUserTriggerReport* report) override;
    NxUserTriggerReport* getUserTriggerReport() const override { return triggerReport; }
    void setUserContactReport(NxUserContactReport* report) override;
    NxUserContactReport* getUserContactReport() const override { return contactReport; }
    void setUserNotify(NxUserNotify* notify) override;
    NxUserNotify* getUserNotify() const override { return userNotify; }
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

    NxSceneDesc desc;  // as created
    // Gravity, timing and the report pointers live apart from desc, so that changing them later
    // leaves the creation values there to be compared.
    NxVec3 gravity;
    NxReal maxTimestep;
    NxU32 maxIter;
    NxTimeStepMethod timeStepMethod;
    // These three are borrowed. Whoever sets one keeps it alive for as long as the scene may use
    // it, or sets null before destroying it.
    NxUserTriggerReport* triggerReport;
    NxUserContactReport* contactReport;
    NxUserNotify* userNotify;
    NxGroupCollisionMatrix groupCollision;
    // The map takes (2, 5) and (5, 2) as two different keys, so setter and getter have to put the
    // two groups in the same order for a pair to be found from either side.
    std::map<std::pair<NxActorGroup, NxActorGroup>, NxU32> actorGroupPairFlags;
    // Keyed by address, here and for shapes. An entry that outlived its object would match a new
    // one allocated at the same place.
    std::map<std::pair<const void*, const void*>, NxU32> actorPairFlags;
    std::map<std::pair<const void*, const void*>, NxU32> shapePairFlags;
    std::vector<std::unique_ptr<RecordingActor>> actors;
    // Raw view of actors for getActors, to be kept in step with it just as an actor keeps its two
    // shape vectors.
    std::vector<NxActor*> actorPointers;
    std::vector<std::unique_ptr<RecordingMaterial>> materials;
    // What the queries answer: the hits handed out, in order.
    std::vector<NxRaycastHit> rayHits;
    // Like the ray hits and the overlap shapes, empty until a test fills it. Hits refer to shapes
    // without owning them, so plant shapes that live as long as the query needs them.
    std::vector<NxSweepQueryHit> sweepHits;
    std::vector<NxShape*> overlapShapes;

    // Joints (RecordingJoints.cpp).
    NxJoint* createJoint(const NxJointDesc& desc) override;
    void releaseJoint(NxJoint& joint) override;
    void UnbindJoints(const NxActor& actor);
    // Declared after the actors. Members are destroyed in reverse order, so the joints go first,
    // while the actors they may refer to still exist.
    std::vector<std::unique_ptr<NxJoint>> joints;

private:
    NxPhysicsSDK& m_SDK;
};

class RecordingPhysicsSDK : public NxPhysicsSDK {
public:
    RecordingPhysicsSDK();
    void release() override;
    bool setParameter(NxParameter parameter, NxReal value) override;
    NxReal getParameter(NxParameter parameter) const override;
    NxScene* createScene(const NxSceneDesc& desc) override;
    void releaseScene(NxScene& scene) override;
    NxU32 getNbScenes() const override { return static_cast<NxU32>(scenes.size()); }
    // An index past the end gives null instead of reading outside the vector: with two scenes 0
    // and 1 are valid and 2 answers null.
    NxScene* getScene(NxU32 index) override { return index < scenes.size() ? scenes[index].get() : nullptr; }
    NxTriangleMesh* createTriangleMesh(const NxStream& stream) override;
    void releaseTriangleMesh(NxTriangleMesh& mesh) override;
    NxU32 getNbTriangleMeshes() const override;
    NxConvexMesh* createConvexMesh(const NxStream& stream) override;
    void releaseConvexMesh(NxConvexMesh& mesh) override;
    NxU32 getNbConvexMeshes() const override;
    NxCCDSkeleton* createCCDSkeleton(const NxSimpleTriangleMesh& mesh) override;
    void releaseCCDSkeleton(NxCCDSkeleton& skeleton) override;
    NxHeightField* createHeightField(const NxHeightFieldDesc& desc) override;
    void releaseHeightField(NxHeightField& heightField) override;
    NxU32 getInternalVersion() const override { return NX_PHYSICS_SDK_VERSION; }

    // Keyed by the parameter's number. The const getter cannot use operator[], which would insert
    // a missing entry, so a parameter without one needs its own answer.
    std::map<int, NxReal> parameters;
    std::vector<std::unique_ptr<RecordingScene>> scenes;
    // Meshes and skeletons made here: the Bullet kit's objects, which only hold data.
    NxPhysicsSDK* dataKeeper;
    // Entry i here belongs with entry i of the two lists below, so the three must grow together.
    std::vector<NxSimpleTriangleMesh> skeletonMeshes;
    // Copies of each skeleton's points (x, y, z) and indices, whose buffers the caller owns.
    std::vector<std::vector<NxReal>> skeletonPoints;
    // Flat lists: 4 points take 12 values and 2 triangles 6 indices. When the outer vector grows,
    // the inner ones are moved and their buffers stay put, so a pointer from data() remains good;
    // resizing an inner vector would break it.
    std::vector<std::vector<NxU32>> skeletonIndices;
};
