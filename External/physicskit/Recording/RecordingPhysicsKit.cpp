/*
 * Implements a physics kit whose objects log calls, with their arguments as doubles, into one
 * shared PhysicsCallRecord and keep the values they were given so that getters and queries can
 * answer from them. NxRecordingPhysicsKit hands out the function table; its CreateSDK makes an SDK
 * object, which owns scenes, which own actors and materials, and actors own shapes. Ray, sweep and
 * overlap queries do no geometry: they return answers placed beforehand in the scene or shape
 * state. Cooking, meshes, skeletons and height fields are passed on to the Bullet kit, so that
 * data is real. Owned objects sit in unique_ptr lists, and children refer back to their parent by
 * reference, so a parent must outlive its children.
 */
#include "External/physicskit/Recording/RecordingPhysicsKit.h"

#include <algorithm>

namespace {

std::vector<double> Numbers(const NxVec3& v) { return {v.x, v.y, v.z}; }
// Twelve numbers: the nine matrix entries with the first index outermost, then the translation.
// Code that reads the log finds the position at indices 9, 10 and 11.
std::vector<double> Numbers(const NxMat34& m) {
    return {m.M.m[0][0], m.M.m[0][1], m.M.m[0][2], m.M.m[1][0], m.M.m[1][1], m.M.m[1][2],
            m.M.m[2][0], m.M.m[2][1], m.M.m[2][2], m.t.x,       m.t.y,       m.t.z};
}
std::vector<double> Numbers(const NxVec3& v, double extra) { return {v.x, v.y, v.z, extra}; }

// Variadic because a braced list such as {a, b} is split at its commas by the preprocessor;
// __VA_ARGS__ joins the pieces again. Inside the braces, integers and enums are wrapped in
// double() since converting them implicitly would be a narrowing error, while float values widen
// without a cast. Usable only in member functions, as it passes this.
#define RECORD(...) RecordedPhysics().Add(this, __VA_ARGS__)

// The arguments are stored before the outcome is decided, so a refused creation is still visible
// in the record. With refuseSDK set the caller gets nullptr and NXCE_PHYSX_NOT_FOUND. Otherwise
// the new object belongs to the caller, who ends it through release(), which deletes it. The error
// pointer may be null.
NxPhysicsSDK* CreateSDK(NxU32 version, NxUserAllocator* allocator, NxUserOutputStream* output,
                        const NxPhysicsSDKDesc& desc, NxSDKCreateError* error) {
    PhysicsCallRecord& record = RecordedPhysics();
    // There is no object yet, so kit-level calls are logged under a null object.
    record.Add(nullptr, "NxCreatePhysicsSDK", {double(version)});
    record.sdkVersion = version;
    record.sdkDesc = desc;
    record.sdkHadAllocator = allocator != nullptr;
    record.sdkHadOutputStream = output != nullptr;
    if (error) *error = record.refuseSDK ? NXCE_PHYSX_NOT_FOUND : NXCE_NO_ERROR;
    return record.refuseSDK ? nullptr : new RecordingPhysicsSDK();
}

bool InitCooking(NxUserAllocator* allocator, NxUserOutputStream* output) {
    PhysicsCallRecord& record = RecordedPhysics();
    record.Add(nullptr, "NxInitCooking");
    record.cookingHadAllocator = allocator != nullptr;
    record.cookingHadOutputStream = output != nullptr;
    // The short circuit matters: when refuseCooking is set, the Bullet kit is not initialised at
    // all and the caller sees false. Otherwise its own result is returned.
    return !record.refuseCooking && NxBulletPhysicsKit().initCooking(allocator, output);
}

void CloseCooking() {
    RecordedPhysics().Add(nullptr, "NxCloseCooking");
    NxBulletPhysicsKit().closeCooking();
}

// Logs only the sizes and flags of the mesh; the cooked bytes written to the stream come from the
// Bullet kit, so they can later be read back by createTriangleMesh.
bool CookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream) {
    RecordedPhysics().Add(nullptr, "NxCookTriangleMesh", {double(desc.numVertices), double(desc.numTriangles), double(desc.flags)});
    return NxBulletPhysicsKit().cookTriangleMesh(desc, stream);
}

bool CookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream) {
    RecordedPhysics().Add(nullptr, "NxCookConvexMesh", {double(desc.numVertices), double(desc.flags)});
    return NxBulletPhysicsKit().cookConvexMesh(desc, stream);
}

// Positional initialisation: the order must match the members of NxPhysicsKit.
const NxPhysicsKit kRecordingKit = {CreateSDK, InitCooking, CloseCooking, CookTriangleMesh, CookConvexMesh};

// Removes and destroys the object with the given address, and drops its entry from the parallel
// raw pointer list if there is one. An unknown address changes nothing. Pointer is a separate
// parameter because the raw list may hold the interface type while the owning list holds the
// recording class. Addresses are compared as const void*, so the interface part must lie at the
// start of the recording object.
template <class T, class Pointer = T>
void EraseOwned(std::vector<std::unique_ptr<T>>& owned, std::vector<Pointer*>* pointers, const void* object) {
    auto found = std::find_if(owned.begin(), owned.end(), [&](const std::unique_ptr<T>& item) { return item.get() == object; });
    if (found == owned.end()) return;
    // Must come before the erase from owned, which destroys the object and invalidates found. It
    // relies on both lists holding the same objects, since the result of the search is erased
    // without a check.
    if (pointers) pointers->erase(std::find(pointers->begin(), pointers->end(), found->get()));
    owned.erase(found);
}

// Gives a pair of objects one key whichever way round it is passed: Ordered(x, y) and Ordered(y,
// x) are equal, so flags set for one order are found with the other.
std::pair<const void*, const void*> Ordered(const void* a, const void* b) {
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

}  // namespace

// The object pointer is kept as a bare address. Once that object has been released it serves only
// to tell entries apart and must not be dereferenced.
void PhysicsCallRecord::Add(const void* object, const char* name, std::vector<double> numbers) {
    m_Calls.push_back({object, name, std::move(numbers)});
}

// Returns copies in the order the calls were made, matching the whole name exactly, for instance
// "NxActor::addForce". The result is empty if there was no such call, and it stays valid after
// Clear.
std::vector<RecordedCall> PhysicsCallRecord::Named(const std::string& name) const {
    std::vector<RecordedCall> named;
    for (const RecordedCall& call : m_Calls) {
        if (call.name == name) named.push_back(call);
    }
    return named;
}

// Forgets the calls and what was noted about SDK and cooking start-up. The switches refuseSDK and
// refuseCooking are not touched, so a refusal that was set before stays in force.
void PhysicsCallRecord::Clear() {
    m_Calls.clear();
    sdkVersion = 0;
    sdkDesc = NxPhysicsSDKDesc();
    sdkHadAllocator = sdkHadOutputStream = cookingHadAllocator = cookingHadOutputStream = false;
}

// Built on first use, so it is ready even when called during static initialisation. The same
// record serves every SDK, scene, actor and shape; calls from several SDKs end up mixed in one
// list and are told apart by their object pointer.
PhysicsCallRecord& RecordedPhysics() {
    static PhysicsCallRecord record;
    return record;
}

const NxPhysicsKit& NxRecordingPhysicsKit() { return kRecordingKit; }

// Material.

void RecordingMaterial::loadFromDesc(const NxMaterialDesc& d) {
    // Eleven numbers, with the anisotropy direction at indices 5 to 7. A material made through
    // createMaterial does not pass through here, so this entry appears only for an explicit
    // reload.
    RECORD("NxMaterial::loadFromDesc", {d.dynamicFriction, d.staticFriction, d.restitution, d.dynamicFrictionV,
                                        d.staticFrictionV, d.dirOfAnisotropy.x, d.dirOfAnisotropy.y,
                                        d.dirOfAnisotropy.z, double(d.flags), double(d.frictionCombineMode),
                                        double(d.restitutionCombineMode)});
    desc = d;
}
// Reading back is logged too. This works in a const method because the record is a global object,
// not a member.
void RecordingMaterial::saveToDesc(NxMaterialDesc& d) const {
    RECORD("NxMaterial::saveToDesc");
    d = desc;
}
void RecordingMaterial::setDynamicFriction(NxReal v) { RECORD("NxMaterial::setDynamicFriction", {v}); desc.dynamicFriction = v; }
void RecordingMaterial::setStaticFriction(NxReal v) { RECORD("NxMaterial::setStaticFriction", {v}); desc.staticFriction = v; }
void RecordingMaterial::setRestitution(NxReal v) { RECORD("NxMaterial::setRestitution", {v}); desc.restitution = v; }
void RecordingMaterial::setDynamicFrictionV(NxReal v) { RECORD("NxMaterial::setDynamicFrictionV", {v}); desc.dynamicFrictionV = v; }
void RecordingMaterial::setStaticFrictionV(NxReal v) { RECORD("NxMaterial::setStaticFrictionV", {v}); desc.staticFrictionV = v; }
void RecordingMaterial::setDirOfAnisotropy(const NxVec3& d) { RECORD("NxMaterial::setDirOfAnisotropy", Numbers(d)); desc.dirOfAnisotropy = d; }
void RecordingMaterial::setFlags(NxU32 f) { RECORD("NxMaterial::setFlags", {double(f)}); desc.flags = f; }
void RecordingMaterial::setFrictionCombineMode(NxCombineMode m) { RECORD("NxMaterial::setFrictionCombineMode", {double(m)}); desc.frictionCombineMode = m; }
void RecordingMaterial::setRestitutionCombineMode(NxCombineMode m) { RECORD("NxMaterial::setRestitutionCombineMode", {double(m)}); desc.restitutionCombineMode = m; }

// Shapes.

RecordingShapeState::RecordingShapeState(RecordingActor& owner, const NxShapeDesc& desc)
    : actor(owner),
      type(desc.type),
      localPose(desc.localPose),
      flags(desc.shapeFlags),
      group(desc.group),
      material(desc.materialIndex),
      skeleton(desc.ccdSkeleton),
      skinWidth(desc.skinWidth) {
    switch (desc.type) {
        case NX_SHAPE_SPHERE: radius = static_cast<const NxSphereShapeDesc&>(desc).radius; break;
        case NX_SHAPE_BOX: dimensions = static_cast<const NxBoxShapeDesc&>(desc).dimensions; break;
        case NX_SHAPE_CAPSULE:
            radius = static_cast<const NxCapsuleShapeDesc&>(desc).radius;
            height = static_cast<const NxCapsuleShapeDesc&>(desc).height;
            // kindFlags is shared by several kinds: here it holds the capsule's own flags, and for
            // convex, mesh and height field shapes their meshFlags. It has to be read together
            // with type.
            kindFlags = static_cast<const NxCapsuleShapeDesc&>(desc).flags;
            break;
        case NX_SHAPE_CONVEX:
            convexMesh = static_cast<const NxConvexShapeDesc&>(desc).meshData;
            kindFlags = static_cast<const NxConvexShapeDesc&>(desc).meshFlags;
            break;
        case NX_SHAPE_MESH:
            triangleMesh = static_cast<const NxTriangleMeshShapeDesc&>(desc).meshData;
            kindFlags = static_cast<const NxTriangleMeshShapeDesc&>(desc).meshFlags;
            break;
        case NX_SHAPE_HEIGHTFIELD: {
            const auto& field = static_cast<const NxHeightFieldShapeDesc&>(desc);
            heightField = field.heightField;
            heightScale = field.heightScale;
            rowScale = field.rowScale;
            columnScale = field.columnScale;
            kindFlags = field.meshFlags;
            break;
        }
        default: break;
    }
}

template <class I> NxActor& RecordingShapeOf<I>::getActor() const { return state.actor; }
template <class I> void RecordingShapeOf<I>::setGroup(NxCollisionGroup g) { RECORD("NxShape::setGroup", {double(g)}); state.group = g; }
template <class I> void RecordingShapeOf<I>::setMaterial(NxMaterialIndex m) { RECORD("NxShape::setMaterial", {double(m)}); state.material = m; }
// Changes one flag and leaves the others. With flags 5, clearing flag 4 gives 5 & ~4 = 1, and
// setting it again gives 5. The cast to NxU32 makes the complement an unsigned 32-bit mask.
template <class I> void RecordingShapeOf<I>::setFlag(NxShapeFlag flag, bool value) {
    RECORD("NxShape::setFlag", {double(flag), double(value)});
    state.flags = value ? (state.flags | flag) : (state.flags & ~NxU32(flag));
}
template <class I> void RecordingShapeOf<I>::setLocalPose(const NxMat34& pose) { RECORD("NxShape::setLocalPose", Numbers(pose)); state.localPose = pose; }
// Only the local pose is stored, so the wanted world pose is converted to the actor's frame. With
// an unrotated actor at x = 10, a global x of 12 is kept as local x = 2; getGlobalPose returns 12
// again, and 22 once the actor is moved to x = 20. inverseRT inverts a rotation plus translation,
// so the actor pose must hold no scale.
template <class I> void RecordingShapeOf<I>::setGlobalPose(const NxMat34& pose) {
    RECORD("NxShape::setGlobalPose", Numbers(pose));
    state.localPose = state.actor.pose.inverseRT() * pose;
}
template <class I> NxMat34 RecordingShapeOf<I>::getGlobalPose() const { return state.actor.pose * state.localPose; }
// Builds the box from the centre and half extents: the dimensions for a box, otherwise the radius
// with half the height added along y. A capsule of radius 0.5 and height 2 centred at y = 3 has a
// half height of 0.5 + 1 = 1.5 and so spans y from 1.5 to 4.5.
template <class I> void RecordingShapeOf<I>::getWorldBounds(NxBounds3& bounds) const {
    RECORD("NxShape::getWorldBounds");
    NxVec3 centre = getGlobalPose().t;
    NxVec3 half = state.type == NX_SHAPE_BOX ? state.dimensions : NxVec3(state.radius, state.radius + state.height * 0.5f, state.radius);
    bounds.min = centre - half;
    bounds.max = centre + half;
}
template <class I> bool RecordingShapeOf<I>::raycast(const NxRay& ray, NxReal maxDist, NxU32 hintFlags, NxRaycastHit& hit, bool firstHit) const {
    RECORD("NxShape::raycast", {ray.orig.x, ray.orig.y, ray.orig.z, ray.dir.x, ray.dir.y, ray.dir.z, maxDist, double(hintFlags), double(firstHit)});
    // The answer is set up in advance in the shape state, and the ray has no influence on it. On a
    // miss the caller's hit is left as it was.
    if (state.raycastAnswer) hit = state.raycastHit;
    return state.raycastAnswer;
}
template <class I> bool RecordingShapeOf<I>::checkOverlapSphere(const NxSphere& sphere) const {
    RECORD("NxShape::checkOverlapSphere", Numbers(sphere.center, sphere.radius));
    return state.overlapAnswer;
}
template <class I> void RecordingShapeOf<I>::setCCDSkeleton(NxCCDSkeleton* skeleton) { RECORD("NxShape::setCCDSkeleton"); state.skeleton = skeleton; }

void RecordingSphereShape::setRadius(NxReal r) { RECORD("NxSphereShape::setRadius", {r}); state.radius = r; }
void RecordingBoxShape::setDimensions(const NxVec3& d) { RECORD("NxBoxShape::setDimensions", Numbers(d)); state.dimensions = d; }
void RecordingCapsuleShape::setDimensions(NxReal r, NxReal h) { RECORD("NxCapsuleShape::setDimensions", {r, h}); state.radius = r; state.height = h; }
void RecordingCapsuleShape::setRadius(NxReal r) { RECORD("NxCapsuleShape::setRadius", {r}); state.radius = r; }
void RecordingCapsuleShape::setHeight(NxReal h) { RECORD("NxCapsuleShape::setHeight", {h}); state.height = h; }
void RecordingCapsuleShape::setFlags(NxU32 f) { RECORD("NxCapsuleShape::setFlags", {double(f)}); state.kindFlags = f; }

// Fills the descriptor from the current state, so later setGroup, setFlag or setLocalPose calls
// show up in it. The read itself leaves no entry in the record.
bool RecordingConvexShape::saveToDesc(NxConvexShapeDesc& desc) const {
    desc.localPose = state.localPose;
    desc.shapeFlags = state.flags;
    desc.group = state.group;
    desc.materialIndex = state.material;
    desc.meshData = state.convexMesh;
    desc.meshFlags = state.kindFlags;
    desc.userData = userData;
    return true;
}

bool RecordingTriangleMeshShape::saveToDesc(NxTriangleMeshShapeDesc& desc) const {
    desc.localPose = state.localPose;
    desc.shapeFlags = state.flags;
    desc.group = state.group;
    desc.materialIndex = state.material;
    desc.meshData = state.triangleMesh;
    desc.meshFlags = state.kindFlags;
    desc.userData = userData;
    return true;
}

// The template's member functions are defined in this source file only, so each interface must be
// instantiated here, after those definitions, for other files to link against them. A new shape
// kind needs an entry here, a case in the RecordingShapeState constructor and a case in
// MakeRecordingShape.
template class RecordingShapeOf<NxSphereShape>;
template class RecordingShapeOf<NxBoxShape>;
template class RecordingShapeOf<NxCapsuleShape>;
template class RecordingShapeOf<NxConvexShape>;
template class RecordingShapeOf<NxTriangleMeshShape>;
template class RecordingShapeOf<NxHeightFieldShape>;

// Returns nullptr for a type that has no recording class; both callers test for this before adding
// the shape to their lists.
static std::unique_ptr<NxShape> MakeRecordingShape(RecordingActor& actor, const NxShapeDesc& desc) {
    switch (desc.type) {
        case NX_SHAPE_SPHERE: return std::make_unique<RecordingSphereShape>(actor, desc);
        case NX_SHAPE_BOX: return std::make_unique<RecordingBoxShape>(actor, desc);
        case NX_SHAPE_CAPSULE: return std::make_unique<RecordingCapsuleShape>(actor, desc);
        case NX_SHAPE_CONVEX: return std::make_unique<RecordingConvexShape>(actor, desc);
        case NX_SHAPE_MESH: return std::make_unique<RecordingTriangleMeshShape>(actor, desc);
        case NX_SHAPE_HEIGHTFIELD: return std::make_unique<RecordingHeightFieldShape>(actor, desc);
        default: return nullptr;
    }
}

// Actor.

RecordingActor::RecordingActor(RecordingScene& owner, const NxActorDesc& desc)
    : scene(owner), dynamic(desc.body != nullptr), pose(desc.globalPose), group(desc.group), actorFlags(desc.flags) {
    userData = desc.userData;
    if (desc.body) body = *desc.body;
    wakeCounter = body.wakeUpCounter;
    for (const NxShapeDesc* shapeDesc : desc.shapes) {
        if (auto shape = MakeRecordingShape(*this, *shapeDesc)) {
            // The raw pointer is taken first, because after the move shape is null. The two lists
            // must always be changed together.
            shapePointers.push_back(shape.get());
            shapes.push_back(std::move(shape));
        }
    }
}

NxScene& RecordingActor::getScene() const { return scene; }
void RecordingActor::setGlobalPose(const NxMat34& p) { RECORD("NxActor::setGlobalPose", Numbers(p)); pose = p; }
void RecordingActor::setGlobalPosition(const NxVec3& p) { RECORD("NxActor::setGlobalPosition", Numbers(p)); pose.t = p; }
// The rotation is widened to a full matrix so that the entry has the same twelve-number layout as
// a pose. Only the first nine say anything about the call.
void RecordingActor::setGlobalOrientation(const NxMat33& m) { RECORD("NxActor::setGlobalOrientation", Numbers(NxMat34(m, NxVec3()))); pose.M = m; }
void RecordingActor::setGlobalOrientationQuat(const NxQuat& q) { RECORD("NxActor::setGlobalOrientationQuat", {q.x, q.y, q.z, q.w}); pose.M = NxMat33::fromQuat(q); }
// The move calls are logged but leave pose alone, unlike the setGlobal calls above. Code that
// reads the pose after moveGlobalPose still sees the old one, even after simulate.
void RecordingActor::moveGlobalPose(const NxMat34& p) { RECORD("NxActor::moveGlobalPose", Numbers(p)); }
void RecordingActor::moveGlobalPosition(const NxVec3& p) { RECORD("NxActor::moveGlobalPosition", Numbers(p)); }
void RecordingActor::moveGlobalOrientation(const NxMat33& m) { RECORD("NxActor::moveGlobalOrientation", Numbers(NxMat34(m, NxVec3()))); }
void RecordingActor::moveGlobalOrientationQuat(const NxQuat& q) { RECORD("NxActor::moveGlobalOrientationQuat", {q.x, q.y, q.z, q.w}); }

// Logged before the checks, so a refused request also appears in the record. An invalid descriptor
// or an unsupported type gives nullptr and adds nothing to the actor.
NxShape* RecordingActor::createShape(const NxShapeDesc& desc) {
    RECORD("NxActor::createShape", {double(desc.type), double(desc.shapeFlags), double(desc.group), double(desc.materialIndex)});
    if (!desc.isValid()) return nullptr;
    auto shape = MakeRecordingShape(*this, desc);
    if (!shape) return nullptr;
    shapePointers.push_back(shape.get());
    shapes.push_back(std::move(shape));
    return shapePointers.back();
}

// Destroys the shape, so the caller's reference is dead afterwards. A shape that does not belong
// to this actor is logged but otherwise ignored.
void RecordingActor::releaseShape(NxShape& shape) {
    RECORD("NxActor::releaseShape");
    EraseOwned(shapes, &shapePointers, &shape);
}

void RecordingActor::setGroup(NxActorGroup g) { RECORD("NxActor::setGroup", {double(g)}); group = g; }
void RecordingActor::raiseActorFlag(NxActorFlag f) { RECORD("NxActor::raiseActorFlag", {double(f)}); actorFlags |= f; }
void RecordingActor::clearActorFlag(NxActorFlag f) { RECORD("NxActor::clearActorFlag", {double(f)}); actorFlags &= ~NxU32(f); }
void RecordingActor::raiseBodyFlag(NxBodyFlag f) { RECORD("NxActor::raiseBodyFlag", {double(f)}); body.flags |= f; }
void RecordingActor::clearBodyFlag(NxBodyFlag f) { RECORD("NxActor::clearBodyFlag", {double(f)}); body.flags &= ~NxU32(f); }
// For a static actor this returns false and leaves the descriptor untouched.
bool RecordingActor::saveBodyToDesc(NxBodyDesc& desc) {
    RECORD("NxActor::saveBodyToDesc");
    if (!dynamic) return false;
    desc = body;
    // wakeUp and putToSleep change wakeCounter, not the copy inside body, so the current value
    // must be written over it. An actor created with a counter of 0.4 and then put to sleep saves
    // 0.
    desc.wakeUpCounter = wakeCounter;
    return true;
}
void RecordingActor::setCMassOffsetLocalPose(const NxMat34& p) { RECORD("NxActor::setCMassOffsetLocalPose", Numbers(p)); body.massLocalPose = p; }
void RecordingActor::setCMassOffsetLocalPosition(const NxVec3& p) { RECORD("NxActor::setCMassOffsetLocalPosition", Numbers(p)); body.massLocalPose.t = p; }
void RecordingActor::setCMassOffsetLocalOrientation(const NxMat33& m) { RECORD("NxActor::setCMassOffsetLocalOrientation", Numbers(NxMat34(m, NxVec3()))); body.massLocalPose.M = m; }
void RecordingActor::setMass(NxReal m) { RECORD("NxActor::setMass", {m}); body.mass = m; }
void RecordingActor::setMassSpaceInertiaTensor(const NxVec3& i) { RECORD("NxActor::setMassSpaceInertiaTensor", Numbers(i)); body.massSpaceInertia = i; }
// Nothing is computed from shapes or density. A positive totalMass becomes the mass, so (0, 5)
// sets it to 5, while (2, 0) is only logged and keeps the old mass. The result tells whether the
// actor is dynamic.
bool RecordingActor::updateMassFromShapes(NxReal density, NxReal totalMass) {
    RECORD("NxActor::updateMassFromShapes", {density, totalMass});
    if (totalMass > 0) body.mass = totalMass;
    return dynamic;
}
void RecordingActor::setLinearDamping(NxReal d) { RECORD("NxActor::setLinearDamping", {d}); body.linearDamping = d; }
void RecordingActor::setAngularDamping(NxReal d) { RECORD("NxActor::setAngularDamping", {d}); body.angularDamping = d; }
void RecordingActor::setLinearVelocity(const NxVec3& v) { RECORD("NxActor::setLinearVelocity", Numbers(v)); body.linearVelocity = v; }
void RecordingActor::setAngularVelocity(const NxVec3& v) { RECORD("NxActor::setAngularVelocity", Numbers(v)); body.angularVelocity = v; }
void RecordingActor::setMaxAngularVelocity(NxReal v) { RECORD("NxActor::setMaxAngularVelocity", {v}); body.maxAngularVelocity = v; }
// Linear velocity plus angular velocity crossed with the arm from the centre of mass. With linear
// (1, 0, 0), angular (0, 0, 2) and a point 3 along x from the centre of mass, the cross product is
// (0, 6, 0) and the result (1, 6, 0).
NxVec3 RecordingActor::getPointVelocity(const NxVec3& p) const {
    return body.linearVelocity + body.angularVelocity.cross(p - getCMassGlobalPosition());
}
// Only the point is given in the actor's frame; it is moved to world space first, and the velocity
// that comes back is in world space as well.
NxVec3 RecordingActor::getLocalPointVelocity(const NxVec3& p) const { return getPointVelocity(pose * p); }
// Forces and torques are logged and nothing more: velocities, sleep state and wake counter stay as
// they are, even if w is true. The local variants log the vector as given, without rotating it.
void RecordingActor::addForce(const NxVec3& f, NxForceMode m, bool w) { RECORD("NxActor::addForce", {f.x, f.y, f.z, double(m), double(w)}); }
void RecordingActor::addLocalForce(const NxVec3& f, NxForceMode m, bool w) { RECORD("NxActor::addLocalForce", {f.x, f.y, f.z, double(m), double(w)}); }
void RecordingActor::addTorque(const NxVec3& t, NxForceMode m, bool w) { RECORD("NxActor::addTorque", {t.x, t.y, t.z, double(m), double(w)}); }
void RecordingActor::addLocalTorque(const NxVec3& t, NxForceMode m, bool w) { RECORD("NxActor::addLocalTorque", {t.x, t.y, t.z, double(m), double(w)}); }
void RecordingActor::addForceAtPos(const NxVec3& f, const NxVec3& p, NxForceMode m, bool w) {
    RECORD("NxActor::addForceAtPos", {f.x, f.y, f.z, p.x, p.y, p.z, double(m), double(w)});
}
// Together with putToSleep this keeps sleeping and wakeCounter in step: a sleeping actor has a
// counter of 0.
void RecordingActor::wakeUp(NxReal c) { RECORD("NxActor::wakeUp", {c}); sleeping = false; wakeCounter = c; }
void RecordingActor::putToSleep() { RECORD("NxActor::putToSleep"); sleeping = true; wakeCounter = 0; }
void RecordingActor::setSleepLinearVelocity(NxReal t) { RECORD("NxActor::setSleepLinearVelocity", {t}); body.sleepLinearVelocity = t; }
void RecordingActor::setSleepAngularVelocity(NxReal t) { RECORD("NxActor::setSleepAngularVelocity", {t}); body.sleepAngularVelocity = t; }
void RecordingActor::setSolverIterationCount(NxU32 c) { RECORD("NxActor::setSolverIterationCount", {double(c)}); body.solverIterationCount = c; }
// Answers from the hits stored in the scene, cut to the room the caller offers: six stored hits
// and nbShapes 4 give 4. The hits array must have space for that many entries.
NxU32 RecordingActor::linearSweep(const NxVec3& motion, NxU32 flags, void* data, NxU32 nbShapes, NxSweepQueryHit* hits,
                                  NxUserEntityReport<NxSweepQueryHit>* callback) {
    RECORD("NxActor::linearSweep", {motion.x, motion.y, motion.z, double(flags), double(nbShapes)});
    NxU32 count = std::min<NxU32>(nbShapes, static_cast<NxU32>(scene.sweepHits.size()));
    for (NxU32 i = 0; i < count; ++i) {
        hits[i] = scene.sweepHits[i];
        // Each copied hit carries the data pointer of this call, replacing whatever the stored hit
        // held.
        hits[i].userData = data;
    }
    // The callback gets the hits in one batch and is not called when there are none.
    if (callback && count) callback->onEvent(count, hits);
    return count;
}

// Scene.

RecordingScene::RecordingScene(NxPhysicsSDK& sdk, const NxSceneDesc& sceneDesc)
    : desc(sceneDesc),
      gravity(sceneDesc.gravity),
      maxTimestep(sceneDesc.maxTimestep),
      maxIter(sceneDesc.maxIter),
      timeStepMethod(sceneDesc.timeStepMethod),
      triggerReport(sceneDesc.userTriggerReport),
      contactReport(sceneDesc.userContactReport),
      userNotify(sceneDesc.userNotify),
      m_SDK(sdk) {
    // Index 0 is the default material and exists for the whole life of the scene. createMaterial
    // starts at 1, releaseMaterial skips 0, and getHighestMaterialIndex relies on the list never
    // being empty.
    materials.push_back(std::make_unique<RecordingMaterial>(0, NxMaterialDesc()));
}

void RecordingScene::setGravity(const NxVec3& g) { RECORD("NxScene::setGravity", Numbers(g)); gravity = g; }
void RecordingScene::setTiming(NxReal step, NxU32 iterations, NxTimeStepMethod method) {
    RECORD("NxScene::setTiming", {step, double(iterations), double(method)});
    maxTimestep = step;
    maxIter = iterations;
    timeStepMethod = method;
}
void RecordingScene::getTiming(NxReal& step, NxU32& iterations, NxTimeStepMethod& method) const {
    step = maxTimestep;
    iterations = maxIter;
    method = timeStepMethod;
}
// Poses and velocities of actors are not advanced here; the time step is only logged and passed on
// to the cloths.
void RecordingScene::simulate(NxReal t) {
    RECORD("NxScene::simulate", {t});
    simulateCloths(t);
}
void RecordingScene::flushStream() { RECORD("NxScene::flushStream"); }
// Results count as ready at once, so the call returns true whether or not block is set, and
// reports error state 0 if the caller asks for it.
bool RecordingScene::fetchResults(NxSimulationStatus status, bool block, NxU32* errorState) {
    RECORD("NxScene::fetchResults", {double(status), double(block)});
    if (errorState) *errorState = 0;
    return true;
}
void RecordingScene::flushCaches() { RECORD("NxScene::flushCaches"); }

// The entry holds the number of shapes and 1 or 0 for dynamic or static, and is written even when
// the descriptor turns out invalid and nullptr is returned. The scene owns the actor, and the
// unique_ptr keeps its address fixed while the list grows.
NxActor* RecordingScene::createActor(const NxActorDesc& actorDesc) {
    RECORD("NxScene::createActor", {double(actorDesc.shapes.size()), double(actorDesc.body != nullptr)});
    if (!actorDesc.isValid()) return nullptr;
    actors.push_back(std::make_unique<RecordingActor>(*this, actorDesc));
    actorPointers.push_back(actors.back().get());
    return actors.back().get();
}

void RecordingScene::releaseActor(NxActor& actor) {
    RECORD("NxScene::releaseActor");
    // Has to happen while the actor still exists, since the next line destroys it.
    UnbindJoints(actor);
    EraseOwned(actors, &actorPointers, &actor);
}

// Counts shapes, not actors: a static actor with two shapes and a dynamic one with three give 2
// here and 3 in getNbDynamicShapes.
NxU32 RecordingScene::getNbStaticShapes() const {
    NxU32 count = 0;
    for (const auto& actor : actors) count += actor->dynamic ? 0 : actor->getNbShapes();
    return count;
}

NxU32 RecordingScene::getNbDynamicShapes() const {
    NxU32 count = 0;
    for (const auto& actor : actors) count += actor->dynamic ? actor->getNbShapes() : 0;
    return count;
}

NxMaterial* RecordingScene::createMaterial(const NxMaterialDesc& d) {
    RECORD("NxScene::createMaterial", {d.dynamicFriction, d.staticFriction, d.restitution, double(d.flags)});
    if (!d.isValid()) return nullptr;
    // Looks for the lowest free slot after the default material, and appends one only if there is
    // none. With slots 0 to 3 and slot 2 released, the new material gets index 2. An index can
    // therefore come to mean another material after a release.
    size_t index = 1;
    while (index < materials.size() && materials[index]) ++index;
    if (index == materials.size()) materials.emplace_back();
    materials[index] = std::make_unique<RecordingMaterial>(static_cast<NxMaterialIndex>(index), d);
    return materials[index].get();
}

void RecordingScene::releaseMaterial(NxMaterial& material) {
    RECORD("NxScene::releaseMaterial", {double(material.getMaterialIndex())});
    NxMaterialIndex index = material.getMaterialIndex();
    // The slot is emptied, not erased, so the other materials keep their indices, which shapes
    // store as plain numbers. Releasing the default material is logged but has no effect.
    if (index > 0 && index < materials.size()) materials[index].reset();
}

// Gives nullptr both for an index past the end and for a slot whose material was released.
NxMaterial* RecordingScene::getMaterialFromIndex(NxMaterialIndex index) {
    return index < materials.size() ? materials[index].get() : nullptr;
}

// Released slots remain in the list as null, so its size would count too many.
NxU32 RecordingScene::getNbMaterials() const {
    return static_cast<NxU32>(std::count_if(materials.begin(), materials.end(), [](const auto& m) { return m != nullptr; }));
}

// Walks back over released slots at the end, stopping at 0 at the latest. With materials in slots
// 0 and 1 and slots 2 and 3 empty, the result is 1 and getNbMaterials gives 2.
NxMaterialIndex RecordingScene::getHighestMaterialIndex() const {
    size_t index = materials.size() - 1;
    while (index > 0 && !materials[index]) --index;
    return static_cast<NxMaterialIndex>(index);
}

void RecordingScene::setGroupCollisionFlag(NxCollisionGroup a, NxCollisionGroup b, bool enable) {
    RECORD("NxScene::setGroupCollisionFlag", {double(a), double(b), double(enable)});
    groupCollision.Set(a, b, enable);
}

bool RecordingScene::getGroupCollisionFlag(NxCollisionGroup a, NxCollisionGroup b) const {
    return groupCollision.Get(a, b);
}

void RecordingScene::setActorGroupPairFlags(NxActorGroup a, NxActorGroup b, NxU32 flags) {
    RECORD("NxScene::setActorGroupPairFlags", {double(a), double(b), double(flags)});
    actorGroupPairFlags[{a, b}] = flags;
}

NxU32 RecordingScene::getActorGroupPairFlags(NxActorGroup a, NxActorGroup b) const {
    auto found = actorGroupPairFlags.find({a, b});
    return found == actorGroupPairFlags.end() ? 0 : found->second;
}

// The log entry carries only the flags, not which actors were meant; getActorPairFlags answers
// that.
void RecordingScene::setActorPairFlags(NxActor& a, NxActor& b, NxU32 flags) {
    RECORD("NxScene::setActorPairFlags", {double(flags)});
    actorPairFlags[Ordered(&a, &b)] = flags;
}

// A pair that was never set reads as 0. find is used because operator[] would insert an entry and
// cannot be called in a const method.
NxU32 RecordingScene::getActorPairFlags(NxActor& a, NxActor& b) const {
    auto found = actorPairFlags.find(Ordered(&a, &b));
    return found == actorPairFlags.end() ? 0 : found->second;
}

void RecordingScene::setShapePairFlags(NxShape& a, NxShape& b, NxU32 flags) {
    RECORD("NxScene::setShapePairFlags", {double(flags)});
    shapePairFlags[Ordered(&a, &b)] = flags;
}

NxU32 RecordingScene::getShapePairFlags(NxShape& a, NxShape& b) const {
    auto found = shapePairFlags.find(Ordered(&a, &b));
    return found == shapePairFlags.end() ? 0 : found->second;
}

// The record notes only whether a report was given (1) or removed (0). The object itself stays the
// caller's and must live as long as it is set.
void RecordingScene::setUserTriggerReport(NxUserTriggerReport* r) { RECORD("NxScene::setUserTriggerReport", {double(r != nullptr)}); triggerReport = r; }
void RecordingScene::setUserContactReport(NxUserContactReport* r) { RECORD("NxScene::setUserContactReport", {double(r != nullptr)}); contactReport = r; }
void RecordingScene::setUserNotify(NxUserNotify* n) { RECORD("NxScene::setUserNotify", {double(n != nullptr)}); userNotify = n; }

bool RecordingScene::raycastAnyShape(const NxRay& ray, NxShapesType type, NxU32 groups, NxReal maxDist) const {
    RECORD("NxScene::raycastAnyShape", {ray.orig.x, ray.orig.y, ray.orig.z, ray.dir.x, ray.dir.y, ray.dir.z, double(type), double(groups), maxDist});
    return !rayHits.empty();
}

// The first entry of rayHits counts as the closest; distances are not compared, so whoever fills
// the list must put the nearest hit first. With an empty list the result is nullptr and hit is not
// written.
NxShape* RecordingScene::raycastClosestShape(const NxRay& ray, NxShapesType type, NxRaycastHit& hit, NxU32 groups,
                                             NxReal maxDist, NxU32 hintFlags) const {
    RECORD("NxScene::raycastClosestShape", {ray.orig.x, ray.orig.y, ray.orig.z, ray.dir.x, ray.dir.y, ray.dir.z, double(type), double(groups), maxDist, double(hintFlags)});
    if (rayHits.empty()) return nullptr;
    hit = rayHits.front();
    return hit.shape;
}

// Feeds the stored hits to the report in list order until it returns false. The hit that stopped
// the loop is counted: with three hits and false on the second, the result is 2.
NxU32 RecordingScene::raycastAllShapes(const NxRay& ray, NxUserRaycastReport& report, NxShapesType type, NxU32 groups,
                                       NxReal maxDist, NxU32 hintFlags) const {
    RECORD("NxScene::raycastAllShapes", {ray.orig.x, ray.orig.y, ray.orig.z, ray.dir.x, ray.dir.y, ray.dir.z, double(type), double(groups), maxDist, double(hintFlags)});
    NxU32 count = 0;
    for (const NxRaycastHit& hit : rayHits) {
        ++count;
        if (!report.onHit(hit)) break;
    }
    return count;
}

NxU32 RecordingScene::linearCapsuleSweep(const NxCapsule& capsule, const NxVec3& motion, NxU32 flags, void* data,
                                         NxU32 nbShapes, NxSweepQueryHit* hits,
                                         NxUserEntityReport<NxSweepQueryHit>* callback, NxU32 groups) {
    RECORD("NxScene::linearCapsuleSweep", {capsule.p0.x, capsule.p0.y, capsule.p0.z, capsule.p1.x, capsule.p1.y, capsule.p1.z,
                                           capsule.radius, motion.x, motion.y, motion.z, double(flags), double(nbShapes), double(groups)});
    NxU32 count = std::min<NxU32>(nbShapes, static_cast<NxU32>(sweepHits.size()));
    // Without NX_SF_ALL_HITS a sweep yields at most one hit, the first in the list. Three stored
    // hits and nbShapes 8 give 1 without the flag and 3 with it.
    if (!(flags & NX_SF_ALL_HITS)) count = std::min<NxU32>(count, 1);
    for (NxU32 i = 0; i < count; ++i) {
        hits[i] = sweepHits[i];
        hits[i].userData = data;
    }
    if (callback && count) callback->onEvent(count, hits);
    return count;
}

bool RecordingScene::checkOverlapSphere(const NxSphere& sphere, NxShapesType type, NxU32 groups) {
    RECORD("NxScene::checkOverlapSphere", {sphere.center.x, sphere.center.y, sphere.center.z, sphere.radius, double(type), double(groups)});
    return !overlapShapes.empty();
}

bool RecordingScene::checkOverlapCapsule(const NxCapsule& capsule, NxShapesType type, NxU32 groups) {
    RECORD("NxScene::checkOverlapCapsule", {capsule.p0.x, capsule.p0.y, capsule.p0.z, capsule.p1.x, capsule.p1.y, capsule.p1.z, capsule.radius, double(type), double(groups)});
    return !overlapShapes.empty();
}

// Reports the whole stored list, however small the caller's array is. With five stored shapes and
// nbShapes 3, three are written, the callback receives five and the return value is 5, so a caller
// must not take the result as the number of entries written. The array may be null.
NxU32 RecordingScene::overlapSphereShapes(const NxSphere& sphere, NxShapesType type, NxU32 nbShapes, NxShape** shapes,
                                          NxUserEntityReport<NxShape*>* callback, NxU32 groups, bool accurate) {
    RECORD("NxScene::overlapSphereShapes", {sphere.center.x, sphere.center.y, sphere.center.z, sphere.radius, double(type),
                                            double(nbShapes), double(groups), double(accurate)});
    for (size_t i = 0; shapes && i < overlapShapes.size() && i < nbShapes; ++i) shapes[i] = overlapShapes[i];
    if (callback && !overlapShapes.empty()) {
        // onEvent receives a pointer to a local copy, so the array it is reading stays intact even
        // if the callback alters overlapShapes.
        std::vector<NxShape*> reported = overlapShapes;
        callback->onEvent(static_cast<NxU32>(reported.size()), reported.data());
    }
    return static_cast<NxU32>(overlapShapes.size());
}

// SDK.

RecordingPhysicsSDK::RecordingPhysicsSDK() : dataKeeper(NxBulletPhysicsKit().createPhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, nullptr, NxPhysicsSDKDesc(), nullptr)) {}

// Ends the object's life, so it must have been made with new, as CreateSDK does, and no pointer to
// it may be used afterwards. The entry in the record survives.
void RecordingPhysicsSDK::release() {
    RECORD("NxPhysicsSDK::release");
    // Scenes go first: their shapes keep pointers to meshes and skeletons that were created by
    // dataKeeper.
    scenes.clear();
    dataKeeper->release();
    delete this;
}

// Values are kept here and not passed to dataKeeper. Any parameter is accepted.
bool RecordingPhysicsSDK::setParameter(NxParameter parameter, NxReal value) {
    RECORD("NxPhysicsSDK::setParameter", {double(parameter), value});
    parameters[parameter] = value;
    return true;
}

// Parameters that were never set fall back to the value dataKeeper reports, so callers see the
// Bullet kit's defaults.
NxReal RecordingPhysicsSDK::getParameter(NxParameter parameter) const {
    auto found = parameters.find(parameter);
    return found == parameters.end() ? dataKeeper->getParameter(parameter) : found->second;
}

// The SDK owns the scene and keeps it behind a unique_ptr, because its actors hold a reference to
// it and would be left dangling if it moved when the list grows.
NxScene* RecordingPhysicsSDK::createScene(const NxSceneDesc& desc) {
    RECORD("NxPhysicsSDK::createScene", {desc.gravity.x, desc.gravity.y, desc.gravity.z, desc.maxTimestep,
                                         double(desc.maxIter), double(desc.timeStepMethod), double(desc.flags)});
    scenes.push_back(std::make_unique<RecordingScene>(*this, desc));
    return scenes.back().get();
}

void RecordingPhysicsSDK::releaseScene(NxScene& scene) {
    RECORD("NxPhysicsSDK::releaseScene");
    // The template arguments are spelled out because nullptr gives the compiler nothing to deduce
    // Pointer from. No raw list is kept for scenes. Destroying the scene destroys its actors,
    // shapes and materials too.
    EraseOwned<RecordingScene, RecordingScene>(scenes, nullptr, &scene);
}

// The returned mesh is dataKeeper's own object, not a recording one, so calls made on the mesh are
// not logged. It must be released through this SDK, which hands it back to dataKeeper.
NxTriangleMesh* RecordingPhysicsSDK::createTriangleMesh(const NxStream& stream) {
    RECORD("NxPhysicsSDK::createTriangleMesh");
    return dataKeeper->createTriangleMesh(stream);
}
void RecordingPhysicsSDK::releaseTriangleMesh(NxTriangleMesh& mesh) { RECORD("NxPhysicsSDK::releaseTriangleMesh"); dataKeeper->releaseTriangleMesh(mesh); }
NxU32 RecordingPhysicsSDK::getNbTriangleMeshes() const { return dataKeeper->getNbTriangleMeshes(); }
NxConvexMesh* RecordingPhysicsSDK::createConvexMesh(const NxStream& stream) {
    RECORD("NxPhysicsSDK::createConvexMesh");
    return dataKeeper->createConvexMesh(stream);
}
void RecordingPhysicsSDK::releaseConvexMesh(NxConvexMesh& mesh) { RECORD("NxPhysicsSDK::releaseConvexMesh"); dataKeeper->releaseConvexMesh(mesh); }
NxU32 RecordingPhysicsSDK::getNbConvexMeshes() const { return dataKeeper->getNbConvexMeshes(); }
// Logs the layout, keeps a copy of the geometry for later inspection and lets dataKeeper build the
// skeleton. skeletonMeshes, skeletonPoints and skeletonIndices grow by one entry per call, so the
// same index in each belongs to the same call.
NxCCDSkeleton* RecordingPhysicsSDK::createCCDSkeleton(const NxSimpleTriangleMesh& mesh) {
    RECORD("NxPhysicsSDK::createCCDSkeleton", {double(mesh.numVertices), double(mesh.numTriangles), double(mesh.pointStrideBytes),
                                               double(mesh.triangleStrideBytes), double(mesh.flags)});
    skeletonMeshes.push_back(mesh);
    const auto* points = static_cast<const NxReal*>(mesh.points);
    const auto* indices = static_cast<const NxU32*>(mesh.triangles);
    // The mesh description only points at the caller's buffers, which may be gone later, so the
    // contents are copied. Points are read as consecutive triples of NxReal and triangles as
    // triples of NxU32: 4 vertices give 12 numbers. A null pointer gives an empty range and so an
    // empty entry, which keeps the lists aligned.
    skeletonPoints.emplace_back(points, points + (points ? mesh.numVertices * 3 : 0));
    skeletonIndices.emplace_back(indices, indices + (indices ? mesh.numTriangles * 3 : 0));
    return dataKeeper->createCCDSkeleton(mesh);
}
// The copied geometry is kept after the release, so it can still be compared with the recorded
// calls.
void RecordingPhysicsSDK::releaseCCDSkeleton(NxCCDSkeleton& skeleton) { RECORD("NxPhysicsSDK::releaseCCDSkeleton"); dataKeeper->releaseCCDSkeleton(skeleton); }
// Logs only the row and column counts; the samples go to dataKeeper, which creates and owns the
// field.
NxHeightField* RecordingPhysicsSDK::createHeightField(const NxHeightFieldDesc& desc) {
    RECORD("NxPhysicsSDK::createHeightField", {double(desc.nbRows), double(desc.nbColumns)});
    return dataKeeper->createHeightField(desc);
}
void RecordingPhysicsSDK::releaseHeightField(NxHeightField& field) { RECORD("NxPhysicsSDK::releaseHeightField"); dataKeeper->releaseHeightField(field); }
