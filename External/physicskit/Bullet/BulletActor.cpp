/*
 * Puts one actor into a Bullet world, either as a single rigid body or, without a body
 * description, as one static collision object per shape. Bullet places a body at its centre of
 * mass, so poses are multiplied by the mass-local pose on the way in and by its inverse on the way
 * out. Changes to shapes rebuild the body's collision shape and tell the scene what to refresh.
 * Kinematic targets and smooth forces are kept until BeforeStep, and around each substep
 * BeforeSubstep and AfterSubstep add the continuous sweep, damping and the spin limit.
 */
#include "External/physicskit/Bullet/BulletActor.h"

#include "External/physicskit/Bullet/BulletConversions.h"
#include "External/physicskit/Bullet/BulletPhysicsSDK.h"
#include "External/physicskit/Bullet/BulletScene.h"

#include <algorithm>
#include <cmath>

namespace {

// Kept as the user index, and tells what the user pointer is: a BulletShapeCore for a static
// object, a BulletActor for a body. Test the index before casting the pointer.
const int kStaticObject = 1;
const int kBodyObject = 2;

// Turns freeze flags into Bullet's per-axis factors, 0 for a frozen axis and 1 for a free one:
// with only the y flag set the result is (1, 0, 1).
btVector3 Factors(NxU32 flags, NxU32 x, NxU32 y, NxU32 z) {
    return btVector3((flags & x) ? 0 : 1, (flags & y) ? 0 : 1, (flags & z) ? 0 : 1);
}

}  // namespace

BulletActor::BulletActor(BulletScene& scene, const NxActorDesc& desc, uint32_t serial)
    : m_Scene(scene), m_Serial(serial), m_Group(desc.group), m_ActorFlags(desc.flags), m_StaticPose(desc.globalPose) {
    userData = desc.userData;
    if (desc.body) {
        const NxBodyDesc& body = *desc.body;
        SetMassLocalPose(body.massLocalPose);
        m_Mass = body.mass;
        m_Inertia = body.massSpaceInertia;
        m_BodyFlags = body.flags;
        m_LinearDamping = body.linearDamping;
        m_AngularDamping = body.angularDamping;
        m_MaxAngularVelocity = body.maxAngularVelocity;
        m_SleepLinearVelocity = body.sleepLinearVelocity;
        m_SleepAngularVelocity = body.sleepAngularVelocity;
        m_SolverIterations = std::max<NxU32>(1, body.solverIterationCount);
        m_ContactReportThreshold = body.contactReportThreshold;
        m_Compound = std::make_unique<btCompoundShape>();
        // Mass and inertia of 1 and an empty compound only get the body made. The real values go
        // in below, once the shapes exist and the mass can be worked out from them.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, m_Compound.get(), btVector3(1, 1, 1));
        m_Body = std::make_unique<btRigidBody>(info);
        m_Body->setUserPointer(this);
        m_Body->setUserIndex(kBodyObject);
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        SetBodyTransform(ToBullet(desc.globalPose * m_MassLocalPose), true);
        m_Body->setLinearVelocity(ToBullet(body.linearVelocity));
        m_Body->setAngularVelocity(ToBullet(body.angularVelocity));
    }
    for (const NxShapeDesc* shapeDesc : desc.shapes) {
        std::unique_ptr<NxShape> shape = MakeBulletShape(*this, *shapeDesc, scene.NextSerial());
        // A shape that can't be made is left out here without an error, while createShape reports
        // it.
        if (!shape) continue;
        m_Cores.push_back(::CoreOf(*shape));
        m_ShapePointers.push_back(shape.get());
        m_Shapes.push_back(std::move(shape));
    }
    if (m_Body) {
        RebuildCompound();
        bool noInertia = m_Inertia.x == 0 && m_Inertia.y == 0 && m_Inertia.z == 0;
        // A given mass without inertia keeps its total and uses the shapes' own densities for the
        // spread. Without a mass, the actor's density decides, or the shapes' densities if it is
        // zero, and the sum is taken unscaled: density 2 on a shape of volume 3 gives 6. This also
        // moves the mass frame, replacing the description's.
        if (m_Mass <= 0 || noInertia) updateMassFromShapes(m_Mass > 0 ? 0 : std::max(desc.density, 0.0f), m_Mass);
        // Still without a mass when no shape gave any, as with triggers alone. Bullet takes a mass
        // of zero for a static body, so 1 stands in.
        if (m_Mass <= 0) m_Mass = 1;
        ApplyBodyFlags();
        ApplySleepThresholds();
        ApplyContinuousCollision();
    }
    AddObjectsToWorld();
    if (m_Body && desc.body->wakeUpCounter <= 0) putToSleep();
    else if (m_Body) wakeUp(desc.body->wakeUpCounter);
}

BulletActor::~BulletActor() {
    // Gives back this body's share of the scene's count of swept bodies, which
    // ApplyContinuousCollision keeps up to date by differences.
    if (m_SweptCore) m_Scene.SweptBodiesChanged(-1);
    RemoveObjectsFromWorld();
}

NxScene& BulletActor::getScene() const { return m_Scene; }

void BulletActor::setGroup(NxActorGroup group) {
    m_Group = group;
    m_Scene.ContactInterestChanged();
}

void BulletActor::AddObjectsToWorld() {
    btDiscreteDynamicsWorld& world = m_Scene.World();
    if (m_Body) {
        world.addRigidBody(m_Body.get());
        // Bullet may set the world's gravity on a body as it is added, so the actor's own flags
        // are applied again afterwards.
        ApplyBodyFlags();
        return;
    }
    for (BulletShapeCore* core : m_Cores) {
        if (!core->staticObject) {
            core->staticObject = std::make_unique<btCollisionObject>();
            core->staticObject->setUserPointer(core);
            core->staticObject->setUserIndex(kStaticObject);
        }
        btCollisionObject& object = *core->staticObject;
        object.setCollisionShape(core->collisionShape.get());
        object.setWorldTransform(core->WorldTransform());
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                                 (core->IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        // createShape calls this again on a static actor whose other shapes are already in the
        // world. Those have a broadphase handle and only get their box refreshed, as adding an
        // object twice is an error in Bullet.
        if (object.getBroadphaseHandle() == nullptr) {
            world.addCollisionObject(&object);
        } else {
            world.updateSingleAabb(&object);
        }
    }
    m_Scene.BoundsChanged();
}

void BulletActor::RemoveObjectsFromWorld() {
    btDiscreteDynamicsWorld& world = m_Scene.World();
    if (m_Body) {
        // The scene lets go of the object before Bullet does. The handle is tested because an
        // object without one is not in the world and can't be removed from it.
        m_Scene.ForgetObject(m_Body.get());
        if (m_Body->getBroadphaseHandle()) world.removeRigidBody(m_Body.get());
        return;
    }
    for (BulletShapeCore* core : m_Cores) {
        if (!core->staticObject) continue;
        m_Scene.ForgetObject(core->staticObject.get());
        if (core->staticObject->getBroadphaseHandle()) world.removeCollisionObject(core->staticObject.get());
    }
}

// Cached pair algorithms hold on to the old shapes; they are dropped and made again.
static void ForgetPairs(btDiscreteDynamicsWorld& world, btCollisionObject& object) {
    if (object.getBroadphaseHandle() == nullptr) return;
    // The box is refreshed first, so that the pairs found anew come from the new shape's size.
    world.updateSingleAabb(&object);
    world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(),
                                                                          world.getDispatcher());
}

static bool IsIdentity(const btTransform& transform) {
    const btScalar kTolerance = 1e-6f;
    const btMatrix3x3& basis = transform.getBasis();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (std::fabs(basis[row][column] - (row == column ? 1 : 0)) > kTolerance) return false;
        }
    }
    // Both sides are squared, so the origin may be off by 1e-6 in length: an offset of 0.001 gives
    // 1e-6 against 1e-12 and fails.
    return transform.getOrigin().length2() <= kTolerance * kTolerance;
}

void BulletActor::RebuildCompound() {
    // Children are placed relative to the centre of mass, where Bullet has the body's origin. With
    // the mass at (0, 1, 0) and a box at the same local place, the box lands on the origin and can
    // do without a compound.
    btTransform toBody = ToBullet(m_MassLocalPose.inverseRT());
    // A lone convex shape at the body's origin needs no compound around it: Bullet pairs it
    // directly, without a child algorithm and the child filter on every step.
    if (m_Cores.size() == 1 && m_Cores.front()->IsConvex()) {
        BulletShapeCore& core = *m_Cores.front();
        if (IsIdentity(toBody * ToBullet(core.localPose) * core.offset)) {
            // The body is pointed at its new shape before the old compound is freed, so that it
            // never holds a dangling one. The same order is kept below.
            m_Body->setCollisionShape(core.collisionShape.get());
            m_Compound.reset();
            ForgetPairs(m_Scene.World(), *m_Body);
            m_Scene.BoundsChanged();
            return;
        }
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(m_Cores.size()));
    // Child i of the compound is m_Cores[i]. CoreOfChild relies on this to turn Bullet's child
    // index back into a shape, so no core may be skipped here.
    for (BulletShapeCore* core : m_Cores) {
        compound->addChildShape(toBody * ToBullet(core->localPose) * core->offset, core->collisionShape.get());
    }
    m_Body->setCollisionShape(compound.get());
    m_Compound = std::move(compound);
    ForgetPairs(m_Scene.World(), *m_Body);
    m_Scene.BoundsChanged();
}

void BulletActor::PlaceStaticObjects() {
    for (BulletShapeCore* core : m_Cores) {
        if (!core->staticObject) continue;
        core->staticObject->setWorldTransform(core->WorldTransform());
        if (core->staticObject->getBroadphaseHandle()) m_Scene.World().updateSingleAabb(core->staticObject.get());
    }
    m_Scene.BoundsChanged();
}

// Finds the shape behind a child index from a Bullet contact or query. An index that fits no
// convex shape, such as the -1 of a body without a compound, goes to the first mesh, or to the
// first shape if all are convex. Only an actor without shapes gives null.
BulletShapeCore* BulletActor::CoreOfChild(int childIndex) const {
    if (m_Cores.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(m_Cores.size()) && m_Cores[childIndex]->IsConvex()) {
        return m_Cores[childIndex];
    }
    // Bullet reports a triangle index for mesh children: the first non-convex shape.
    for (BulletShapeCore* core : m_Cores) {
        if (!core->IsConvex()) return core;
    }
    return m_Cores.front();
}

// For changes to a shape's geometry or its trigger state. The collision shape may be a new object,
// so the body or static object has to be given it again, cached pairs dropped and the filter run
// anew.
void BulletActor::ShapeChanged(BulletShapeCore& core) {
    m_Scene.ShapesChanged();
    if (m_Body) {
        RebuildCompound();
        ApplyContinuousCollision();
        m_Scene.RefilterObject(m_Body.get());
        return;
    }
    if (!core.staticObject) return;
    core.staticObject->setCollisionShape(core.collisionShape.get());
    core.staticObject->setWorldTransform(core.WorldTransform());
    // The flag is cleared before it is set again, so that a shape that has stopped being a trigger
    // gets its contact response back.
    int flags = core.staticObject->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    core.staticObject->setCollisionFlags(flags | (core.IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    ForgetPairs(m_Scene.World(), *core.staticObject);
    m_Scene.RefilterObject(core.staticObject.get());
    m_Scene.BoundsChanged();
}

// Only the placing has changed. A static object keeps its shape and pairs and just gets a new
// transform and box, while a body holds the pose inside its compound and has to rebuild it.
void BulletActor::ShapePoseChanged(BulletShapeCore& core) {
    if (m_Body) {
        RebuildCompound();
        return;
    }
    if (!core.staticObject) return;
    core.staticObject->setWorldTransform(core.WorldTransform());
    if (core.staticObject->getBroadphaseHandle()) m_Scene.World().updateSingleAabb(core.staticObject.get());
    m_Scene.BoundsChanged();
}

// Leaves the body's mass, inertia and centre of mass as they were: call updateMassFromShapes
// afterwards if the new shape should weigh in. Returns null, with an error reported, for an
// invalid or unsupported description.
NxShape* BulletActor::createShape(const NxShapeDesc& desc) {
    if (!desc.isValid()) {
        BULLET_KIT_ERROR(m_Scene.SDK(), NXE_INVALID_PARAMETER, "Actor::createShape: the shape description is invalid");
        return nullptr;
    }
    std::unique_ptr<NxShape> shape = MakeBulletShape(*this, desc, m_Scene.NextSerial());
    if (!shape) {
        BULLET_KIT_ERROR(m_Scene.SDK(), NXE_INVALID_PARAMETER, "Actor::createShape: this shape type is not supported");
        return nullptr;
    }
    m_Scene.ShapesChanged();
    NxShape* result = shape.get();
    m_Cores.push_back(::CoreOf(*shape));
    m_ShapePointers.push_back(result);
    m_Shapes.push_back(std::move(shape));
    if (m_Body) {
        RebuildCompound();
        ApplyContinuousCollision();
        m_Scene.RefilterObject(m_Body.get());
    } else {
        AddObjectsToWorld();
    }
    return result;
}

// m_Shapes, m_ShapePointers and m_Cores run in parallel, so the one index found here serves all
// three, and an entry has to leave them together. As with createShape, the mass stays as it is.
void BulletActor::releaseShape(NxShape& shape) {
    auto found = std::find(m_ShapePointers.begin(), m_ShapePointers.end(), &shape);
    if (found == m_ShapePointers.end()) {
        BULLET_KIT_ERROR(m_Scene.SDK(), NXE_INVALID_PARAMETER, "Actor::releaseShape: the shape is not on this actor");
        return;
    }
    size_t index = static_cast<size_t>(found - m_ShapePointers.begin());
    BulletShapeCore* core = m_Cores[index];
    m_Scene.ShapeReleased(*core);
    m_Scene.ShapesChanged();
    if (core->staticObject) {
        m_Scene.ForgetObject(core->staticObject.get());
        if (core->staticObject->getBroadphaseHandle()) m_Scene.World().removeCollisionObject(core->staticObject.get());
    }
    // Holds the shape until the function returns. The body still points at its collision shape
    // until RebuildCompound has replaced it, so erasing it outright would free it too early.
    std::unique_ptr<NxShape> owned = std::move(m_Shapes[index]);
    m_Shapes.erase(m_Shapes.begin() + static_cast<std::ptrdiff_t>(index));
    m_ShapePointers.erase(found);
    m_Cores.erase(m_Cores.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_Body) {
        RebuildCompound();
        ApplyContinuousCollision();
    }
    m_Scene.BoundsChanged();
}

// Takes the pose of the centre of mass, not the actor's. Bullet works out a kinematic body's
// velocity from the gap between its interpolation transform and its world transform. A teleport
// sets both, so the jump gives no speed, while BeforeStep leaves the first behind to get one.
void BulletActor::SetBodyTransform(const btTransform& transform, bool teleport) {
    m_Body->setWorldTransform(transform);
    if (teleport) m_Body->setInterpolationWorldTransform(transform);
    if (m_Body->getBroadphaseHandle()) m_Scene.World().updateSingleAabb(m_Body.get());
    m_Scene.BoundsChanged();
}

void BulletActor::setGlobalPose(const NxMat34& pose) {
    if (!pose.isFinite()) {
        BULLET_KIT_ERROR(m_Scene.SDK(), NXE_INVALID_PARAMETER, "Actor::setGlobalPose: the pose is not finite");
        return;
    }
    if (!m_Body) {
        m_StaticPose = pose;
        PlaceStaticObjects();
        return;
    }
    m_HasTarget = false;
    // With the mass at local (0, 1, 0), an unturned actor set to (5, 0, 0) has its body at (5, 1,
    // 0). getGlobalPose undoes this with the inverse. The target waiting from a move is dropped
    // above, or the next step would pull the body away again.
    SetBodyTransform(ToBullet(pose * m_MassLocalPose), true);
    m_Body->activate(true);
}

void BulletActor::setGlobalPosition(const NxVec3& position) {
    NxMat34 pose = getGlobalPose();
    pose.t = position;
    setGlobalPose(pose);
}

void BulletActor::setGlobalOrientation(const NxMat33& orientation) {
    NxMat34 pose = getGlobalPose();
    pose.M = orientation;
    setGlobalPose(pose);
}

void BulletActor::setGlobalOrientationQuat(const NxQuat& orientation) {
    setGlobalOrientation(NxMat33::fromQuat(orientation));
}

// The one place that writes m_MassLocalPose, so that m_MassAtOrigin can't go stale. The comparison
// is exact, with no tolerance, because getGlobalPose leaves out the product on the strength of it.
void BulletActor::SetMassLocalPose(const NxMat34& pose) {
    m_MassLocalPose = pose;
    const NxMat34 identity;
    m_MassAtOrigin = pose.t.x == 0 && pose.t.y == 0 && pose.t.z == 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) m_MassAtOrigin &= pose.M.m[row][column] == identity.M.m[row][column];
    }
}

NxMat34 BulletActor::getGlobalPose() const {
    if (!m_Body) return m_StaticPose;
    // Most bodies hold their mass at their origin, unturned: the product would change no bit.
    if (m_MassAtOrigin) return FromBullet(m_Body->getWorldTransform());
    return FromBullet(m_Body->getWorldTransform()) * m_MassLocalPose.inverseRT();
}

void BulletActor::moveGlobalPose(const NxMat34& pose) {
    if (!IsKinematic()) {
        BULLET_KIT_ERROR(m_Scene.SDK(), NXE_INVALID_OPERATION, "Actor::moveGlobalPose: the actor must be kinematic");
        return;
    }
    if (!pose.isFinite()) {
        BULLET_KIT_ERROR(m_Scene.SDK(), NXE_INVALID_PARAMETER, "Actor::moveGlobalPose: the pose is not finite");
        return;
    }
    // Only noted here: the body stays where it is until BeforeStep. A second move before the step
    // replaces the first.
    m_Target = ToBullet(pose * m_MassLocalPose);
    m_HasTarget = true;
    AwaitStep();
    m_Body->activate(true);
}

void BulletActor::moveGlobalPosition(const NxVec3& position) {
    // Starts from the target already waiting, if there is one, so that a move of position and a
    // move of orientation before the same step add up instead of the later one undoing the
    // earlier.
    NxMat34 pose = m_HasTarget ? FromBullet(m_Target) * m_MassLocalPose.inverseRT() : getGlobalPose();
    pose.t = position;
    moveGlobalPose(pose);
}

void BulletActor::moveGlobalOrientation(const NxMat33& orientation) {
    NxMat34 pose = m_HasTarget ? FromBullet(m_Target) * m_MassLocalPose.inverseRT() : getGlobalPose();
    pose.M = orientation;
    moveGlobalPose(pose);
}

void BulletActor::moveGlobalOrientationQuat(const NxQuat& orientation) {
    moveGlobalOrientation(NxMat33::fromQuat(orientation));
}

void BulletActor::SetActorFlags(NxU32 flags) {
    m_ActorFlags = flags;
    if (m_Body) {
        m_Scene.RefilterObject(m_Body.get());
        return;
    }
    for (BulletShapeCore* core : m_Cores) m_Scene.RefilterObject(core->staticObject.get());
}

void BulletActor::SetBodyFlags(NxU32 flags) {
    if (!m_Body) {
        BULLET_KIT_ERROR(m_Scene.SDK(), NXE_INVALID_OPERATION, "Actor: body flags need a dynamic actor");
        return;
    }
    bool wasKinematic = IsKinematic();
    m_BodyFlags = flags;
    ApplyBodyFlags();
    // Refiltering is needed only when the body turns kinematic or back, and a target set under the
    // old state no longer applies.
    if (wasKinematic != IsKinematic()) {
        m_Scene.RefilterObject(m_Body.get());
        m_HasTarget = false;
    }
}

void BulletActor::ApplyBodyFlags() {
    if (!m_Body) return;
    // Only the kinematic bit is replaced. The others, such as the custom material callback set in
    // the constructor, have to survive.
    int collisionFlags = m_Body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (m_BodyFlags & NX_BF_KINEMATIC) collisionFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    m_Body->setCollisionFlags(collisionFlags);
    ApplyMassToBody();
    if (m_BodyFlags & NX_BF_KINEMATIC) {
        m_Body->setLinearVelocity(btVector3(0, 0, 0));
        m_Body->setAngularVelocity(btVector3(0, 0, 0));
    }
    int bodyFlags = m_Body->getFlags();
    if (m_BodyFlags & NX_BF_DISABLE_GRAVITY) {
        m_Body->setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        m_Body->setGravity(btVector3(0, 0, 0));
    } else {
        m_Body->setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
        NxVec3 gravity;
        m_Scene.getGravity(gravity);
        m_Body->setGravity(ToBullet(gravity));
    }
    m_Body->setLinearFactor(Factors(m_BodyFlags, NX_BF_FROZEN_POS_X, NX_BF_FROZEN_POS_Y, NX_BF_FROZEN_POS_Z));
    m_Body->setAngularFactor(Factors(m_BodyFlags, NX_BF_FROZEN_ROT_X, NX_BF_FROZEN_ROT_Y, NX_BF_FROZEN_ROT_Z));
}

// A kinematic body gets zero mass, which Bullet treats as immovable, while m_Mass and m_Inertia
// keep the real values for when it turns dynamic again.
void BulletActor::ApplyMassToBody() {
    if (!m_Body) return;
    if (m_BodyFlags & NX_BF_KINEMATIC) {
        m_Body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        m_Body->setMassProps(m_Mass, ToBullet(m_Inertia));
    }
    // setMassProps changes only the inertia in the body's own axes. This carries it over to the
    // world-space tensor that torques use.
    m_Body->updateInertiaTensor();
}

// A negative threshold means the SDK's default, which is stored squared: 0.04 there becomes a
// speed of 0.2. The default is read now, so a later change of it reaches the body only when this
// runs again.
void BulletActor::ApplySleepThresholds() {
    if (!m_Body) return;
    NxReal linear = m_SleepLinearVelocity >= 0
                        ? m_SleepLinearVelocity
                        : std::sqrt(m_Scene.SDK().getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED));
    NxReal angular = m_SleepAngularVelocity >= 0
                         ? m_SleepAngularVelocity
                         : std::sqrt(m_Scene.SDK().getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED));
    m_Body->setSleepingThresholds(linear, angular);
}

// Picks the shape that is swept after each substep: the one with the smallest inner radius among
// those with a skeleton, triggers left out. Radii of 0.5 and 0.2 give 0.2, the distance beyond
// which AfterSubstep sweeps. A radius of 0 means none picked so far.
void BulletActor::ApplyContinuousCollision() {
    if (!m_Body) return;
    const bool wasSwept = m_SweptCore != nullptr;
    m_SweptRadius = 0;
    m_SweptCore = nullptr;
    if (m_Scene.SDK().getParameter(NX_CONTINUOUS_CD) != 0) {
        for (BulletShapeCore* core : m_Cores) {
            if (!core->skeleton || core->skeleton->GetInnerRadius() <= 0 || core->IsTrigger()) continue;
            NxReal inner = core->skeleton->GetInnerRadius();
            if (m_SweptRadius == 0 || inner < m_SweptRadius) {
                m_SweptRadius = inner;
                m_SweptCore = core;
            }
        }
    }
    // The scene is told the difference, 1, 0 or -1, so running this again with the same outcome
    // leaves its count alone.
    m_Scene.SweptBodiesChanged(static_cast<int>(m_SweptCore != nullptr) - static_cast<int>(wasSwept));
}

bool BulletActor::saveBodyToDesc(NxBodyDesc& desc) {
    if (!m_Body) return false;
    desc.massLocalPose = m_MassLocalPose;
    desc.massSpaceInertia = m_Inertia;
    desc.mass = m_Mass;
    desc.linearVelocity = getLinearVelocity();
    desc.angularVelocity = getAngularVelocity();
    // What is left of the time a slow body stays awake: with a deactivation time of 2 and 0.5
    // already spent, 1.5. The floor of 0.01 keeps an awake body above zero, since the constructor
    // puts one with zero to sleep.
    desc.wakeUpCounter = isSleeping() ? 0 : std::max<NxReal>(gDeactivationTime - m_Body->getDeactivationTime(), 0.01f);
    desc.linearDamping = m_LinearDamping;
    desc.angularDamping = m_AngularDamping;
    desc.maxAngularVelocity = m_MaxAngularVelocity;
    desc.CCDMotionThreshold = m_SweptRadius;
    desc.flags = m_BodyFlags;
    desc.sleepLinearVelocity = m_SleepLinearVelocity;
    desc.sleepAngularVelocity = m_SleepAngularVelocity;
    desc.solverIterationCount = m_SolverIterations;
    desc.contactReportThreshold = m_ContactReportThreshold;
    return true;
}

// Moves the centre of mass without moving the actor. The actor's pose is read first, because
// getGlobalPose uses the old mass pose. For an actor at the origin with its mass moved to (0, 1,
// 0), the body goes to (0, 1, 0) and a shape at the actor's origin becomes a child at (0, -1, 0).
void BulletActor::setCMassOffsetLocalPose(const NxMat34& pose) {
    if (!m_Body) return;
    NxMat34 actorPose = getGlobalPose();
    SetMassLocalPose(pose);
    SetBodyTransform(ToBullet(actorPose * pose), true);
    RebuildCompound();
}

void BulletActor::setCMassOffsetLocalPosition(const NxVec3& position) {
    NxMat34 pose = m_MassLocalPose;
    pose.t = position;
    setCMassOffsetLocalPose(pose);
}

void BulletActor::setCMassOffsetLocalOrientation(const NxMat33& orientation) {
    NxMat34 pose = m_MassLocalPose;
    pose.M = orientation;
    setCMassOffsetLocalPose(pose);
}

NxVec3 BulletActor::getCMassGlobalPosition() const {
    if (!m_Body) return m_StaticPose * m_MassLocalPose.t;
    return FromBullet(m_Body->getWorldTransform().getOrigin());
}

void BulletActor::setMass(NxReal mass) {
    // Written as !(mass > 0) so that a NaN is refused too. The inertia is not scaled along with
    // the mass.
    if (!m_Body || !(mass > 0) || !std::isfinite(mass)) return;
    m_Mass = mass;
    ApplyMassToBody();
}

void BulletActor::setMassSpaceInertiaTensor(const NxVec3& inertia) {
    if (!m_Body || !inertia.isFinite()) return;
    m_Inertia = inertia;
    ApplyMassToBody();
}

// Sums the mass, centre and inertia of the shapes that are not triggers, then turns the mass frame
// onto the principal axes. A positive density overrides the shapes' own, and a positive totalMass
// scales the result to that total. If no shape has mass it returns false and changes nothing.
bool BulletActor::updateMassFromShapes(NxReal density, NxReal totalMass) {
    if (!m_Body) return false;
    struct Part {
        NxReal mass;
        NxVec3 centre;
        btMatrix3x3 inertia;
    };
    std::vector<Part> parts;
    NxReal sum = 0;
    for (BulletShapeCore* core : m_Cores) {
        if (core->IsTrigger()) continue;
        NxVec3 unitInertia;
        NxReal volume = core->UnitMassProperties(unitInertia);
        NxReal shapeDensity = density > 0 ? density : core->density;
        NxReal mass = volume * shapeDensity;
        if (!(mass > 0)) continue;
        btMatrix3x3 rotation = ToBullet(core->localPose.M);
        btMatrix3x3 diagonal = btMatrix3x3::getIdentity().scaled(ToBullet(unitInertia * shapeDensity));
        // The inertia is turned from the shape's axes into the actor's, since tensors can be added
        // only in common axes.
        parts.push_back({mass, core->localPose.t, rotation * diagonal * rotation.transpose()});
        sum += mass;
    }
    if (parts.empty() || !(sum > 0)) return false;
    // Parts of mass 1 at x = 0 and 3 at x = 4 sum to 4 with their centre at x = 3. A total of 8
    // gives a scale of 2, which leaves the centre where it is.
    NxReal scale = totalMass > 0 ? totalMass / sum : 1;
    NxVec3 centre;
    for (const Part& part : parts) centre += part.centre * (part.mass / sum);
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const Part& part : parts) {
        btVector3 r = ToBullet(part.centre - centre);
        // The parallel axis theorem: a part off the common centre adds its mass times the squared
        // distance about the axes across the offset. For the two parts above that is 1 * 9 + 3 * 1
        // = 12 about y and z, 24 after scaling, and nothing about x.
        btMatrix3x3 shift(r.dot(r) - r.x() * r.x(), -r.x() * r.y(), -r.x() * r.z(), -r.y() * r.x(),
                          r.dot(r) - r.y() * r.y(), -r.y() * r.z(), -r.z() * r.x(), -r.z() * r.y(),
                          r.dot(r) - r.z() * r.z());
        for (int i = 0; i < 3; ++i) {
            tensor[i] += (part.inertia[i] + shift[i] * part.mass) * scale;
        }
    }
    // Rounding leaves tiny products off the diagonal of a tensor that is diagonal, as a turned
    // cube's is; diagonalizing them would turn the mass frame at random, and the body would need
    // a compound shape and a different solve for nothing.
    const btScalar noise = 1e-6f * (std::fabs(tensor[0][0]) + std::fabs(tensor[1][1]) + std::fabs(tensor[2][2]));
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i != j && std::fabs(tensor[i][j]) <= noise) tensor[i][j] = 0;
        }
    }
    btMatrix3x3 axes;
    // Leaves the principal moments on the tensor's diagonal and the rotation to their axes in
    // axes. The two belong together: m_Inertia is right only in the frame set below.
    tensor.diagonalize(axes, 1e-6f, 32);
    m_Mass = sum * scale;
    m_Inertia = NxVec3(tensor[0][0], tensor[1][1], tensor[2][2]);
    ApplyMassToBody();
    setCMassOffsetLocalPose(NxMat34(FromBullet(axes), centre));
    return true;
}

void BulletActor::setLinearVelocity(const NxVec3& velocity) {
    if (!m_Body || !velocity.isFinite()) return;
    m_Body->setLinearVelocity(ToBullet(velocity));
    // A velocity of zero does not wake a sleeping body.
    if (velocity.magnitude() > 0) m_Body->activate(true);
}

NxVec3 BulletActor::getLinearVelocity() const { return m_Body ? FromBullet(m_Body->getLinearVelocity()) : NxVec3(); }

void BulletActor::setAngularVelocity(const NxVec3& velocity) {
    if (!m_Body || !velocity.isFinite()) return;
    m_Body->setAngularVelocity(ToBullet(velocity));
    if (velocity.magnitude() > 0) m_Body->activate(true);
}

NxVec3 BulletActor::getAngularVelocity() const {
    return m_Body ? FromBullet(m_Body->getAngularVelocity()) : NxVec3();
}

NxReal BulletActor::getMaxAngularVelocity() const {
    return m_MaxAngularVelocity >= 0 ? m_MaxAngularVelocity : m_Scene.SDK().getParameter(NX_MAX_ANGULAR_VELOCITY);
}

NxVec3 BulletActor::getPointVelocity(const NxVec3& worldPoint) const {
    if (!m_Body) return NxVec3();
    // Bullet's "local" point is an offset from the centre of mass in world axes, so the point is
    // shifted but not turned.
    return FromBullet(m_Body->getVelocityInLocalPoint(ToBullet(worldPoint) - m_Body->getWorldTransform().getOrigin()));
}

NxVec3 BulletActor::getLocalPointVelocity(const NxVec3& localPoint) const {
    return getPointVelocity(getGlobalPose() * localPoint);
}

// Each mode ends up as a force, an impulse or a velocity. The smooth modes are gathered as
// impulses and handed out by BeforeStep, the velocity change multiplied by the mass to become one.
// Velocity set directly takes the linear factor by hand, so that frozen axes stay still.
void BulletActor::AddLinear(const NxVec3& force, NxForceMode mode, bool wakeup) {
    if (!AcceptsForces() || !force.isFinite()) return;
    btVector3 f = ToBullet(force);
    switch (mode) {
        case NX_FORCE: m_Body->applyCentralForce(f); break;
        case NX_IMPULSE: m_Body->applyCentralImpulse(f); break;
        case NX_VELOCITY_CHANGE: m_Body->setLinearVelocity(m_Body->getLinearVelocity() + f * m_Body->getLinearFactor()); break;
        case NX_SMOOTH_IMPULSE: m_SmoothForce += f; AwaitStep(); break;
        case NX_SMOOTH_VELOCITY_CHANGE: m_SmoothForce += f * m_Mass; AwaitStep(); break;
        case NX_ACCELERATION: m_Body->applyCentralForce(f * m_Mass); break;
    }
    if (wakeup) m_Body->activate(true);
}

void BulletActor::AddAngular(const NxVec3& torque, NxForceMode mode, bool wakeup) {
    if (!AcceptsForces() || !torque.isFinite()) return;
    btVector3 t = ToBullet(torque);
    const btMatrix3x3& basis = m_Body->getWorldTransform().getBasis();
    // The inertia tensor in world axes. It turns a wanted change of spin into the torque or
    // angular impulse that makes it.
    btMatrix3x3 inertia = basis.scaled(ToBullet(m_Inertia)) * basis.transpose();
    switch (mode) {
        case NX_FORCE: m_Body->applyTorque(t); break;
        case NX_IMPULSE: m_Body->applyTorqueImpulse(t); break;
        case NX_VELOCITY_CHANGE: m_Body->setAngularVelocity(m_Body->getAngularVelocity() + t * m_Body->getAngularFactor()); break;
        case NX_SMOOTH_IMPULSE: m_SmoothTorque += t; AwaitStep(); break;
        case NX_SMOOTH_VELOCITY_CHANGE: m_SmoothTorque += inertia * t; AwaitStep(); break;
        case NX_ACCELERATION: m_Body->applyTorque(inertia * t); break;
    }
    if (wakeup) m_Body->activate(true);
}

void BulletActor::addForce(const NxVec3& force, NxForceMode mode, bool wakeup) { AddLinear(force, mode, wakeup); }

void BulletActor::addLocalForce(const NxVec3& force, NxForceMode mode, bool wakeup) {
    AddLinear(ToWorld(force), mode, wakeup);
}

void BulletActor::addTorque(const NxVec3& torque, NxForceMode mode, bool wakeup) { AddAngular(torque, mode, wakeup); }

void BulletActor::addLocalTorque(const NxVec3& torque, NxForceMode mode, bool wakeup) {
    AddAngular(ToWorld(torque), mode, wakeup);
}

void BulletActor::addForceAtPos(const NxVec3& force, const NxVec3& position, NxForceMode mode, bool wakeup) {
    if (!AcceptsForces() || !position.isFinite()) return;
    AddLinear(force, mode, wakeup);
    // The lever arm runs from the centre of mass, not from the actor's origin: a force of (0, 10,
    // 0) applied 2 along x adds a torque of (0, 0, 20).
    AddAngular((position - getCMassGlobalPosition()).cross(force), mode, wakeup);
}

bool BulletActor::isSleeping() const { return m_Body && m_Body->getActivationState() == ISLAND_SLEEPING; }

void BulletActor::wakeUp(NxReal wakeCounterValue) {
    if (!m_Body) return;
    // activate sets the deactivation time back to zero, so it has to come before the line that
    // sets it. With a deactivation time of 2, a counter of 0.5 starts it at 1.5, leaving a slow
    // body half a second awake.
    m_Body->activate(true);
    // Bullet puts a body to sleep once it has been slow for the deactivation time.
    m_Body->setDeactivationTime(std::max<btScalar>(0, gDeactivationTime - wakeCounterValue));
}

void BulletActor::putToSleep() {
    if (!m_Body) return;
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
    m_Body->setActivationState(ISLAND_SLEEPING);
}

void BulletActor::setSleepLinearVelocity(NxReal threshold) {
    m_SleepLinearVelocity = threshold;
    ApplySleepThresholds();
}

void BulletActor::setSleepAngularVelocity(NxReal threshold) {
    m_SleepAngularVelocity = threshold;
    ApplySleepThresholds();
}

NxU32 BulletActor::linearSweep(const NxVec3& motion, NxU32 flags, void* sweepUserData, NxU32 nbShapes,
                               NxSweepQueryHit* shapes, NxUserEntityReport<NxSweepQueryHit>* callback) {
    std::vector<std::pair<const btConvexShape*, btTransform>> sweepers;
    for (BulletShapeCore* core : m_Cores) {
        // Bullet sweeps only convex shapes, and the cast below relies on this test. An actor of
        // meshes alone passes an empty list on.
        if (core->IsConvex() && !core->IsTrigger()) {
            sweepers.emplace_back(static_cast<const btConvexShape*>(core->collisionShape.get()), core->WorldTransform());
        }
    }
    return m_Scene.SweepShapes(sweepers, motion, flags, 0xFFFFFFFF, this, sweepUserData, nbShapes, shapes, callback);
}

void BulletActor::AwaitStep() {
    // However many forces and moves come in between steps, the actor is put on the scene's list
    // once. BeforeStep clears the flag, so that the next request lists it again.
    if (m_AwaitsStep) return;
    m_AwaitsStep = true;
    m_Scene.NeedsWorkBeforeStep(*this);
}

void BulletActor::BeforeStep(NxReal elapsedTime) {
    m_AwaitsStep = false;
    if (!m_Body) return;
    if (m_HasTarget) {
        // Bullet gives a kinematic body the velocity that takes it from its last pose here.
        SetBodyTransform(m_Target, elapsedTime <= 0);
        m_HasTarget = false;
    }
    if (elapsedTime > 0 && (m_SmoothForce.length2() > 0 || m_SmoothTorque.length2() > 0)) {
        // Dividing by the time makes the force add up to the impulse over the step: an impulse of
        // 6 in a step of 0.5 is a force of 12. The sums are cleared below, so that they are not
        // applied twice.
        m_Body->applyCentralForce(m_SmoothForce / elapsedTime);
        m_Body->applyTorque(m_SmoothTorque / elapsedTime);
    }
    m_SmoothForce.setZero();
    m_SmoothTorque.setZero();
}

void BulletActor::BeforeSubstep() {
    // Only the continuous sweep after the substep asks where it began.
    if (m_Body && m_SweptCore) m_SubstepStart = m_Body->getWorldTransform().getOrigin();
}

// Runs after Bullet has moved the body: first the sweep, which may pull it back and cut its speed,
// then damping, then the spin limit, so that the limit holds for what the next substep starts
// with.
void BulletActor::AfterSubstep(NxReal timeStep) {
    if (!AcceptsForces() || !m_Body->isActive()) return;
    btVector3 end = m_Body->getWorldTransform().getOrigin();
    btScalar fraction;
    btVector3 normal;
    // Only a body that moved further than the inner radius can have passed through something thin.
    // With a radius of 0.2, a move of 0.3 is swept (0.09 against 0.04) and one of 0.15 is not.
    if (m_SweptCore && (end - m_SubstepStart).length2() > m_SweptRadius * m_SweptRadius &&
        m_Scene.SweepContinuous(*m_SweptCore, m_SubstepStart, end, m_SweptRadius, fraction, normal)) {
        btTransform stopped = m_Body->getWorldTransform();
        stopped.setOrigin(m_SubstepStart.lerp(end, fraction));
        SetBodyTransform(stopped, true);
        btVector3 velocity = m_Body->getLinearVelocity();
        // Takes out only the part of the velocity that goes into the surface: (3, -5, 0) against a
        // normal of (0, 1, 0) becomes (3, 0, 0). A body already moving away keeps its speed.
        m_Body->setLinearVelocity(velocity - normal * std::min<btScalar>(0, velocity.dot(normal)));
    }
    btVector3 linear = m_Body->getLinearVelocity();
    btVector3 angular = m_Body->getAngularVelocity();
    // Dividing by one changes no bit: undamped bodies skip it.
    if (m_LinearDamping != 0) linear /= 1 + timeStep * m_LinearDamping;
    // Dividing, instead of multiplying by 1 - timeStep * damping, can't turn the velocity round
    // however strong the damping: 0.6 over 1/60 s divides by 1.01.
    if (m_AngularDamping != 0) angular /= 1 + timeStep * m_AngularDamping;
    NxReal maxAngular = getMaxAngularVelocity();
    if (maxAngular >= 0) {
        btScalar speed = angular.length();
        // Shortens the spin and keeps its axis: a speed of 14 with a limit of 7 is halved. The
        // speed is above a limit of at least zero here, so the division is never by zero.
        if (speed > maxAngular) angular *= maxAngular / speed;
    }
    m_Body->setLinearVelocity(linear);
    m_Body->setAngularVelocity(angular);
}

void BulletActor::AfterStep() {}
