/*
 * Builds and maintains the Bullet collision shape behind each physics-kit shape. MakeBulletShape
 * picks the wrapper class for a descriptor; the core's constructor copies the descriptor, takes
 * references on shared mesh data and then makes the Bullet shape. Setters on the wrappers write
 * into the core and then tell the owning actor, through ShapeChanged or ShapePoseChanged, so core
 * fields must be up to date before that call. A size change replaces the Bullet shape, while a new
 * pose leaves it as it is. Poses are stored relative to the actor and turned into world space on
 * demand.
 */
#include "External/physicskit/Bullet/BulletShape.h"

#include "External/physicskit/Bullet/BulletActor.h"
#include "External/physicskit/Bullet/BulletConversions.h"
#include "External/physicskit/Bullet/BulletScene.h"
#include "External/physicskit/Bullet/BulletWheel.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

namespace {

// Upper limit for a box's margin; convex hulls set their own, smaller one.
const btScalar kConvexMargin = 0.04f;
const btScalar kPi = 3.14159265f;

// Bullet puts a box's margin inside its half extents; a thin box gets a thinner margin.
std::unique_ptr<btCollisionShape> MakeBox(const NxVec3& halfExtents) {
    btScalar smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    auto box = std::make_unique<btBoxShape>(ToBullet(halfExtents));
    // Half extents of 1, 1 and 0.1 give min(0.04, 0.025) = 0.025; once the smallest half extent
    // reaches 0.16 the limit of 0.04 applies.
    box->setMargin(std::min(kConvexMargin, smallest * 0.25f));
    return box;
}


}  // namespace

// The descriptor's type tag decides which derived descriptor it is cast to, unchecked, so the tag
// must match the real object. Shared data (skeleton, convex mesh, triangle mesh, height field)
// gets a reference here that the destructor gives back.
BulletShapeCore::BulletShapeCore(BulletActor& owner, const NxShapeDesc& desc, NxShape& shape, uint32_t shapeSerial)
    : self(shape),
      actor(owner),
      serial(shapeSerial),
      type(desc.type),
      localPose(desc.localPose),
      flags(desc.shapeFlags),
      group(desc.group),
      material(desc.materialIndex),
      skinWidth(desc.skinWidth),
      density(desc.density) {
    // A default btTransform is uninitialised. The height field case later sets only the origin, so
    // the rotation must already be identity.
    offset.setIdentity();
    skeleton = static_cast<BulletCCDSkeleton*>(desc.ccdSkeleton);
    if (skeleton) skeleton->AddReference();
    switch (desc.type) {
        case NX_SHAPE_SPHERE: radius = static_cast<const NxSphereShapeDesc&>(desc).radius; break;
        case NX_SHAPE_BOX: halfExtents = static_cast<const NxBoxShapeDesc&>(desc).dimensions; break;
        case NX_SHAPE_CAPSULE: {
            const auto& capsule = static_cast<const NxCapsuleShapeDesc&>(desc);
            radius = capsule.radius;
            height = capsule.height;
            capsuleFlags = capsule.flags;
            break;
        }
        case NX_SHAPE_CONVEX: {
            const auto& convex = static_cast<const NxConvexShapeDesc&>(desc);
            convexMesh = static_cast<BulletConvexMesh*>(convex.meshData);
            convexMesh->AddReference();
            meshFlags = convex.meshFlags;
            break;
        }
        case NX_SHAPE_MESH: {
            const auto& mesh = static_cast<const NxTriangleMeshShapeDesc&>(desc);
            triangleMesh = static_cast<BulletTriangleMesh*>(mesh.meshData);
            triangleMesh->AddReference();
            meshFlags = mesh.meshFlags;
            break;
        }
        case NX_SHAPE_HEIGHTFIELD: {
            const auto& field = static_cast<const NxHeightFieldShapeDesc&>(desc);
            heightField = static_cast<BulletHeightField*>(field.heightField);
            heightField->AddReference();
            heightScale = field.heightScale;
            rowScale = field.rowScale;
            columnScale = field.columnScale;
            meshFlags = field.meshFlags;
            break;
        }
        case NX_SHAPE_WHEEL: radius = static_cast<const NxWheelShapeDesc&>(desc).radius; break;
        default: break;
    }
    // Must come last: it reads the sizes and mesh pointers filled in by the switch.
    MakeCollisionShape();
}

// Gives back one reference for each pointer that is set. The skeleton may have been swapped by
// setCCDSkeleton since construction, and the reference dropped is that of the current one.
BulletShapeCore::~BulletShapeCore() {
    if (skeleton) skeleton->RemoveReference();
    if (convexMesh) convexMesh->RemoveReference();
    if (triangleMesh) triangleMesh->RemoveReference();
    if (heightField) heightField->RemoveReference();
}

// Makes a fresh Bullet shape from the core's current fields and destroys any earlier one on
// assignment, so raw pointers to the old shape are dead afterwards. The type must be one of the
// cases above the default, because the result is dereferenced at the end.
void BulletShapeCore::MakeCollisionShape() {
    switch (type) {
        case NX_SHAPE_SPHERE: collisionShape = std::make_unique<btSphereShape>(radius); break;
        case NX_SHAPE_BOX: collisionShape = MakeBox(halfExtents); break;
        case NX_SHAPE_CAPSULE: collisionShape = std::make_unique<btCapsuleShape>(radius, height); break;
        case NX_SHAPE_CONVEX: {
            auto hull = std::make_unique<btConvexHullShape>(&convexMesh->getVertices()->x,
                                                            static_cast<int>(convexMesh->getVertexCount()),
                                                            sizeof(NxVec3));
            // Bullet adds a hull's margin outside its points, unlike a box's, so a small value
            // keeps the contact surface close to the real hull.
            hull->setMargin(0.005f);
            collisionShape = std::move(hull);
            break;
        }
        case NX_SHAPE_MESH:
            // Bullet refers to this vertex and index array rather than copying it; the reference
            // held on triangleMesh keeps it alive for as long as the core needs it.
            collisionShape = std::make_unique<btBvhTriangleMeshShape>(&triangleMesh->GetIndexVertexArray(), true);
            break;
        case NX_SHAPE_HEIGHTFIELD: {
            float low = 0, high = 0;
            // The heights come back already scaled, with their range in low and high, which is why
            // Bullet is given a height scale of 1 below. Bullet keeps the data pointer without
            // copying, so the vector must outlive the shape.
            const std::vector<float>& heights = heightField->ScaledHeights(heightScale, low, high);
            auto field = std::make_unique<btHeightfieldTerrainShape>(
                static_cast<int>(heightField->getNbRows()), static_cast<int>(heightField->getNbColumns()),
                heights.data(), 1.0f, low, high, 1, PHY_FLOAT, false);
            // Height was scaled beforehand, so only the two horizontal axes are scaled here. With
            // 5 rows and a rowScale of 2 the grid spans 8 along x, and the offset below moves it
            // by (5 - 1) * 0.5 * 2 = 4, putting row 0 at x = 0.
            field->setLocalScaling(btVector3(rowScale, 1, columnScale));
            // Bullet centres the grid on its bounds; the kit's grid starts at the shape origin.
            offset.setOrigin(btVector3((heightField->getNbRows() - 1) * 0.5f * rowScale, (low + high) * 0.5f,
                                       (heightField->getNbColumns() - 1) * 0.5f * columnScale));
            collisionShape = std::move(field);
            break;
        }
        // A wheel touches the ground through its ray; its body shape is only a small hub.
        case NX_SHAPE_WHEEL: collisionShape = std::make_unique<btSphereShape>(0.01f); break;
        default: break;
    }
    // The pointer leads from a Bullet shape back to its core and the index carries its material.
    // Both live on the Bullet shape, so they have to be set again each time it is replaced.
    collisionShape->setUserPointer(this);
    collisionShape->setUserIndex(material);
}

// Updates the index on the existing Bullet shape too, so the two copies agree without remaking the
// shape or notifying the actor.
void BulletShapeCore::SetMaterial(NxMaterialIndex index) {
    material = index;
    if (collisionShape) collisionShape->setUserIndex(index);
}

// Call after writing the new sizes. The shape is rebuilt first so that the actor finds the new one
// when it handles the change.
void BulletShapeCore::DimensionsChanged() {
    MakeCollisionShape();
    actor.ShapeChanged(*this);
}

// The offset applies in the shape's own space, so it is multiplied on the right. It is identity
// except for height fields, whose Bullet origin differs from the kit's.
btTransform BulletShapeCore::WorldTransform() const { return ToBullet(GlobalPose()) * offset; }

NxMat34 BulletShapeCore::GlobalPose() const { return actor.getGlobalPose() * localPose; }

void BulletShapeCore::WorldBounds(NxBounds3& bounds) const {
    btVector3 low, high;
    collisionShape->getAabb(WorldTransform(), low, high);
    bounds.min = FromBullet(low);
    bounds.max = FromBullet(high);
}

// Returns the volume, which is the mass at density 1, and the matching diagonal inertia about the
// shape's centre along its own axes. To get real values, scale both by density. Triangle meshes,
// height fields and wheels yield zero for both, so they add no mass.
NxReal BulletShapeCore::UnitMassProperties(NxVec3& inertia) const {
    switch (type) {
        case NX_SHAPE_SPHERE: {
            NxReal volume = 4.0f / 3.0f * kPi * radius * radius * radius;
            NxReal i = 0.4f * radius * radius * volume;
            inertia = NxVec3(i, i, i);
            return volume;
        }
        case NX_SHAPE_CAPSULE: {
            // A cylinder plus two half spheres along Y.
            NxReal cylinder = kPi * radius * radius * height;
            // The two half spheres together make one full ball; height is the length of the
            // straight part alone.
            NxReal ball = 4.0f / 3.0f * kPi * radius * radius * radius;
            NxReal axial = cylinder * radius * radius * 0.5f + ball * 0.4f * radius * radius;
            // A half sphere's centroid lies 3/8 of the radius from its flat face, and that face is
            // height / 2 from the centre. Shifting the axis gives the height² / 4 term and the
            // cross term 2 * (height / 2) * (3/8 * radius) = 0.375 * height * radius.
            NxReal across = cylinder * (3 * radius * radius + height * height) / 12.0f +
                            ball * (0.4f * radius * radius + height * height * 0.25f + 0.375f * height * radius);
            inertia = NxVec3(across, axial, across);
            return cylinder + ball;
        }
        case NX_SHAPE_BOX:
        case NX_SHAPE_CONVEX: {
            // A hull counts as its bounding box.
            NxVec3 half = halfExtents;
            if (type == NX_SHAPE_CONVEX) {
                btVector3 low, high;
                btTransform identity;
                identity.setIdentity();
                collisionShape->getAabb(identity, low, high);
                // Only the box's size is kept: a hull whose points are off its origin still gets
                // inertia about the middle of its box.
                half = FromBullet((high - low) * 0.5f);
            }
            // Half extents of 1, 1, 1 give a volume of 8 and an inertia of (1 + 1) * 8 / 3, about
            // 5.33, on each axis.
            NxReal volume = 8 * half.x * half.y * half.z;
            inertia = NxVec3((half.y * half.y + half.z * half.z) * volume / 3.0f,
                             (half.x * half.x + half.z * half.z) * volume / 3.0f,
                             (half.x * half.x + half.y * half.y) * volume / 3.0f);
            return volume;
        }
        default: inertia = NxVec3(); return 0;
    }
}

template <class Interface>
NxActor& BulletShapeOf<Interface>::getActor() const {
    return m_Core.actor;
}

template <class Interface>
void BulletShapeOf<Interface>::setGroup(NxCollisionGroup group) {
    m_Core.group = group;
    m_Core.actor.ShapeChanged(m_Core);
}

template <class Interface>
void BulletShapeOf<Interface>::setFlag(NxShapeFlag flag, bool value) {
    // Several flags may be combined in one call; the other bits stay as they were.
    m_Core.flags = value ? (m_Core.flags | flag) : (m_Core.flags & ~NxU32(flag));
    m_Core.actor.ShapeChanged(m_Core);
}

template <class Interface>
void BulletShapeOf<Interface>::setLocalPose(const NxMat34& pose) {
    m_Core.localPose = pose;
    m_Core.actor.ShapePoseChanged(m_Core);
}

template <class Interface>
void BulletShapeOf<Interface>::setGlobalPose(const NxMat34& pose) {
    // Solves actor pose * local pose = pose for the local pose. With an unrotated actor at x = 10
    // and a requested x = 12, the shape is stored at x = 2 and from then on moves with the actor.
    m_Core.localPose = m_Core.actor.getGlobalPose().inverseRT() * pose;
    m_Core.actor.ShapePoseChanged(m_Core);
}

template <class Interface>
bool BulletShapeOf<Interface>::raycast(const NxRay& worldRay, NxReal maxDist, NxU32, NxRaycastHit& hit, bool) const {
    // The two unnamed arguments have no effect on the result.
    return m_Core.actor.Scene().ShapeRaycast(m_Core, worldRay, maxDist, hit);
}

template <class Interface>
bool BulletShapeOf<Interface>::checkOverlapSphere(const NxSphere& worldSphere) const {
    return m_Core.actor.Scene().ShapeOverlapsSphere(m_Core, worldSphere);
}

template <class Interface>
void BulletShapeOf<Interface>::setCCDSkeleton(NxCCDSkeleton* skeleton) {
    if (m_Core.skeleton) m_Core.skeleton->RemoveReference();
    m_Core.skeleton = static_cast<BulletCCDSkeleton*>(skeleton);
    if (m_Core.skeleton) m_Core.skeleton->AddReference();
    m_Core.actor.ShapeChanged(m_Core);
}

void BulletSphereShape::setRadius(NxReal radius) {
    m_Core.radius = radius;
    m_Core.DimensionsChanged();
}

void BulletBoxShape::setDimensions(const NxVec3& halfExtents) {
    m_Core.halfExtents = halfExtents;
    m_Core.DimensionsChanged();
}

void BulletCapsuleShape::setDimensions(NxReal radius, NxReal height) {
    m_Core.radius = radius;
    m_Core.height = height;
    m_Core.DimensionsChanged();
}

// Fills the descriptor from the core's present state, with the pose relative to the actor. The
// mesh and skeleton pointers are handed out without adding a reference; a shape created from the
// descriptor takes its own.
bool BulletConvexShape::saveToDesc(NxConvexShapeDesc& desc) const {
    desc.localPose = m_Core.localPose;
    desc.shapeFlags = m_Core.flags;
    desc.group = m_Core.group;
    desc.materialIndex = m_Core.material;
    desc.ccdSkeleton = m_Core.skeleton;
    desc.userData = userData;
    desc.meshData = m_Core.convexMesh;
    desc.meshFlags = m_Core.meshFlags;
    return true;
}

bool BulletTriangleMeshShape::saveToDesc(NxTriangleMeshShapeDesc& desc) const {
    desc.localPose = m_Core.localPose;
    desc.shapeFlags = m_Core.flags;
    desc.group = m_Core.group;
    desc.materialIndex = m_Core.material;
    desc.ccdSkeleton = m_Core.skeleton;
    desc.userData = userData;
    desc.meshData = m_Core.triangleMesh;
    desc.meshFlags = m_Core.meshFlags;
    return true;
}

// The template's members are defined in this source file, so each interface used elsewhere must be
// instantiated here or its calls fail to link. A new shape interface needs a line of its own.
template class BulletShapeOf<NxSphereShape>;
template class BulletShapeOf<NxBoxShape>;
template class BulletShapeOf<NxCapsuleShape>;
template class BulletShapeOf<NxConvexShape>;
template class BulletShapeOf<NxTriangleMeshShape>;
template class BulletShapeOf<NxHeightFieldShape>;
template class BulletShapeOf<NxWheelShape>;

// Casts sideways from the public interface to the kit's base class, and gives null for a shape
// that does not derive from it.
BulletShapeCore* CoreOf(NxShape& shape) {
    BulletShapeBase* base = dynamic_cast<BulletShapeBase*>(&shape);
    return base ? &base->Core() : nullptr;
}

std::unique_ptr<NxShape> MakeBulletShape(BulletActor& actor, const NxShapeDesc& desc, uint32_t serial) {
    switch (desc.type) {
        case NX_SHAPE_SPHERE: return std::make_unique<BulletSphereShape>(actor, desc, serial);
        case NX_SHAPE_BOX: return std::make_unique<BulletBoxShape>(actor, desc, serial);
        case NX_SHAPE_CAPSULE: return std::make_unique<BulletCapsuleShape>(actor, desc, serial);
        case NX_SHAPE_CONVEX: return std::make_unique<BulletConvexShape>(actor, desc, serial);
        case NX_SHAPE_MESH: return std::make_unique<BulletTriangleMeshShape>(actor, desc, serial);
        case NX_SHAPE_HEIGHTFIELD: return std::make_unique<BulletHeightFieldShape>(actor, desc, serial);
        case NX_SHAPE_WHEEL: return std::make_unique<BulletWheelShape>(actor, desc, serial);
        // An unknown type stops here, before a core is constructed, since MakeCollisionShape could
        // not make a shape for it. Callers must be ready for null.
        default: return nullptr;
    }
}
